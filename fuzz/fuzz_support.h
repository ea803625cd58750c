#pragma once
// What the fuzz targets share: the promise of one-line refusals, and a sites file of their own.
#include <cstdlib>
#include <string>

namespace heliovel::fuzz {

// RequireOneLine: a refusal is one line of text, never empty.
inline void RequireOneLine(const std::string& message) {
  if (message.empty() || message.find('\n') != std::string::npos) std::abort();
}

// RequireOneLineOf: a refusal of input is never empty, and one line unless it quotes line
// ends of the input itself (the refusals show the words they refuse as given).
inline void RequireOneLineOf(const std::string& message, const std::string& input) {
  if (input.find('\n') != std::string::npos) {
    if (message.empty()) std::abort();
    return;
  }
  RequireOneLine(message);
}

// UseFuzzSitesFolder: named sites are looked up in fuzz/sites/heliovel/sites.toml (the folder
// named by HELIOVEL_FUZZ_SITES at build time), never in the user's own configuration.
inline void UseFuzzSitesFolder() {
  static const bool set = setenv("XDG_CONFIG_HOME", HELIOVEL_FUZZ_SITES, 1) == 0;
  (void)set;
}

}  // namespace heliovel::fuzz
