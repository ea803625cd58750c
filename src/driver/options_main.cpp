// heliovel-options: what the build and the tests take from heliovel's tables of options.
//   heliovel-options completion FILE   writes the bash completion to FILE
//   heliovel-options heads             lists, a line each, COMMAND TAB HEAD for every option
//                                      ("scan\t--year Y"; COMMAND "heliovel" for the
//                                      program's own), in the tables' order
#include <cstdio>
#include <string>

#include "commands/printout_options.h"
#include "driver/completion_script.h"
#include "driver/options.h"

namespace {

// Heads: the lines of `heads`.
std::string Heads() {
  using namespace heliovel;
  std::string text;
  auto list = [&text](const std::string& command, const std::vector<OptionSpec>& options) {
    for (const OptionSpec& o : options) {
      const std::string value = ValueText(o);
      text += command + "\t" + o.name + (value.empty() ? "" : " " + value) + "\n";
    }
  };
  list("heliovel", ProgramOptions());
  for (const std::string& command : PrintoutCommands()) {
    list(command, OptionsOf(PrintoutOptions(), PrintoutCommandBit(command)));
  }
  return text;
}

bool Write(std::FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace heliovel;
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "heads" && argc == 2) return Write(stdout, Heads()) ? 0 : 1;
  if (mode == "completion" && argc == 3) {
    std::FILE* file = std::fopen(argv[2], "w");
    if (file == nullptr) return 1;
    const bool written = Write(file, BashCompletion(ProgramOptions(), PrintoutOptions(), PrintoutCommands()));
    return std::fclose(file) == 0 && written ? 0 : 1;
  }
  std::fprintf(stderr, "usage: heliovel-options completion FILE | heads\n");
  return 2;
}
