#include "sites/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace heliovel {
namespace {

// The places of m: relative to the folder of the program that runs.
std::vector<std::string> Candidates(const ProgramModule& m) {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  std::string dir(exe, static_cast<std::size_t>(n));
  dir.erase(dir.find_last_of('/') + 1);
  return {dir + m.fromBin, dir + m.inBuild};
}

}  // namespace

void* LoadModuleEntry(const ProgramModule& m, const char* entry, std::string& error) {
  error = "the " + std::string(m.what) + " " + m.inBuild + " was not found beside the program";
  for (const std::string& path : Candidates(m)) {
    if (access(path.c_str(), F_OK) != 0) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      error = "the " + std::string(m.what) + " could not be loaded: " + std::string(why ? why : path);
      return nullptr;
    }
    void* symbol = dlsym(module, entry);
    if (symbol == nullptr) error = "the " + std::string(m.what) + " " + path + " is from another build of heliovel";
    return symbol;
  }
  return nullptr;
}

}  // namespace heliovel
