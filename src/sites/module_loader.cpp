#include "sites/module_loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// The running program's own ELF header, which the linker places at the start of its image.
extern "C" const Elf64_Ehdr __ehdr_start;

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

// Read: the whole regular file at path, up to 256 MiB.
std::optional<std::string> Read(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> out;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= (off_t{256} << 20)) {
    std::string data(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t have = 0;
    while (have < data.size()) {
      const ssize_t n = read(fd, data.data() + have, data.size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }
    if (have == data.size()) out = std::move(data);
  }
  close(fd);
  return out;
}

// Inside: bytes [offset, offset + size) lie inside a file of fileSize bytes.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

// BuildIdOf: the hex GNU build ID of the ELF file image, when it is a shared object of the
// same class, byte order, version and machine as the running program (its OS ABI may differ) and every program header,
// segment, section header and section lies inside it; nothing otherwise.
std::optional<std::string> BuildIdOf(const std::string& image) {
  const std::uint64_t size = image.size();
  Elf64_Ehdr eh{};
  if (size < sizeof eh) return std::nullopt;
  std::memcpy(&eh, image.data(), sizeof eh);
  const auto* own = reinterpret_cast<const unsigned char*>(&__ehdr_start);
  if (std::memcmp(eh.e_ident, own, EI_OSABI) != 0 || eh.e_type != ET_DYN || eh.e_machine != __ehdr_start.e_machine ||
      eh.e_phentsize != sizeof(Elf64_Phdr) || (eh.e_shnum != 0 && eh.e_shentsize != sizeof(Elf64_Shdr)) ||
      !Inside(eh.e_phoff, std::uint64_t{eh.e_phnum} * sizeof(Elf64_Phdr), size) ||
      !Inside(eh.e_shoff, std::uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr), size))
    return std::nullopt;
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh{};
    std::memcpy(&sh, image.data() + eh.e_shoff + i * sizeof sh, sizeof sh);
    if (sh.sh_type != SHT_NOBITS && !Inside(sh.sh_offset, sh.sh_size, size)) return std::nullopt;
  }
  std::optional<std::string> id;
  for (unsigned i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph{};
    std::memcpy(&ph, image.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
    if (!Inside(ph.p_offset, ph.p_filesz, size)) return std::nullopt;
    if (ph.p_type != PT_NOTE) continue;
    for (std::uint64_t at = ph.p_offset; at + sizeof(Elf64_Nhdr) <= ph.p_offset + ph.p_filesz;) {
      Elf64_Nhdr nh{};
      std::memcpy(&nh, image.data() + at, sizeof nh);
      const std::uint64_t name = at + sizeof nh, desc = name + ((nh.n_namesz + 3ULL) & ~3ULL);
      const std::uint64_t next = desc + ((nh.n_descsz + 3ULL) & ~3ULL);
      if (next > ph.p_offset + ph.p_filesz) break;
      if (nh.n_type == NT_GNU_BUILD_ID && nh.n_namesz == 4 && image.compare(name, 4, "GNU", 4) == 0) {
        static const char kHex[] = "0123456789abcdef";
        id.emplace();
        for (std::uint64_t b = 0; b < nh.n_descsz; ++b) {
          const auto byte = static_cast<unsigned char>(image[desc + b]);
          id->push_back(kHex[byte >> 4]);
          id->push_back(kHex[byte & 15]);
        }
      }
      at = next;
    }
  }
  return id;
}

}  // namespace

void* LoadModuleEntry(const ProgramModule& m, const char* entry, std::string& error) {
  error = "the " + std::string(m.what) + " " + m.inBuild + " was not found beside the program";
  for (const std::string& path : Candidates(m)) {
    if (access(path.c_str(), F_OK) != 0) continue;
    const std::optional<std::string> image = Read(path);
    const std::optional<std::string> id = image ? BuildIdOf(*image) : std::nullopt;
    if (!id || *id != m.buildId) {
      error = "the " + std::string(m.what) + " " + path + " is damaged or from another build of heliovel";
      return nullptr;
    }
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
