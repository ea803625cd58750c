// Arbitrary bytes as the command line of a printout (`heliovel scan`, `overview`, `now`): the
// words after the first byte, split at NUL bytes, read by the printouts' own option handling
// (ParsePrintoutRequest) and nothing run. A request, or a one-line refusal; a request's
// values are inside the ranges the refusals name. A crash, a sanitizer report or a broken
// promise is a finding. Named sites come from the sites file of the fuzz folder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/request.h"
#include "fuzz_support.h"
#include "sites/site_spec.h"

// The fuzz build has no ERFA: the options that need it are read as in a build with it.
bool heliovel::TrueSkyAvailable() { return true; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  heliovel::fuzz::UseFuzzSitesFolder();
  if (size == 0) return 0;
  static const char* const kCommands[] = {"scan", "overview", "now"};
  std::vector<std::string> args = {kCommands[data[0] % 3]};
  std::string word;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > 1) args.push_back(word);
  const std::string all(reinterpret_cast<const char*>(data), size);
  try {
    const heliovel::PrintoutRequest r = heliovel::ParsePrintoutRequest(args);
    if (r.help) return 0;
    if (r.sites.empty() || r.sites.size() != r.siteSpecs.size()) std::abort();
    for (const auto& site : r.sites) {
      if (!(site.latitudeDeg >= -90 && site.latitudeDeg <= 90 && site.longitudeDeg >= -180 &&
            site.longitudeDeg <= 360 && std::isfinite(site.elevationFeet)))
        std::abort();
    }
    if (!(r.matchKmh >= 0) || !std::isfinite(r.matchKmh)) std::abort();
    if (r.freqMhz && !(*r.freqMhz > 0 && *r.freqMhz <= 1e9)) std::abort();
  } catch (const heliovel::RequestError& e) {
    heliovel::fuzz::RequireOneLineOf(e.message, all);
  }
  return 0;
}
