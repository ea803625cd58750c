// Arbitrary bytes as a sites file: its sites, or a one-line refusal that names the file. The
// TOML reader is given only what the shape check lets through. A crash, a stack overflow, a
// sanitizer report or a broken promise is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "sites/site_spec.h"
#include "sites/sites_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = "/fuzz/sites.toml";
  try {
    for (const heliovel::SiteSpec& s : heliovel::SitesOfText(text, path)) {
      if (!heliovel::IsSiteName(s.name)) std::abort();
      if (!(s.site.latitudeDeg >= -90 && s.site.latitudeDeg <= 90)) std::abort();
      if (!(s.site.longitudeDeg >= -180 && s.site.longitudeDeg <= 360)) std::abort();
      if (!std::isfinite(s.site.elevationFeet)) std::abort();
    }
  } catch (const heliovel::SiteSpecError& e) {
    heliovel::fuzz::RequireOneLine(e.message);
    if (e.message.rfind(path + ":", 0) != 0) std::abort();
  }
  return 0;
}
