// Arbitrary bytes as the value of --site (and each of its fields alone): a site or a one-line
// refusal, and a site read is inside the ranges the refusals name. A crash, a sanitizer report
// or a broken promise is a finding. Named sites come from the sites file of the fuzz folder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "sites/site_spec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  heliovel::fuzz::UseFuzzSitesFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const heliovel::SiteSpec s = heliovel::ParseSiteOption(text);
    if (!(s.site.latitudeDeg >= -90 && s.site.latitudeDeg <= 90)) std::abort();
    if (!(s.site.longitudeDeg >= -180 && s.site.longitudeDeg <= 360)) std::abort();
    if (!std::isfinite(s.site.elevationFeet)) std::abort();
  } catch (const heliovel::SiteSpecError& e) {
    heliovel::fuzz::RequireOneLineOf(e.message, text);
  }
  for (auto read : {heliovel::ReadLatitudeField, heliovel::ReadLongitudeField, heliovel::ReadElevationField}) {
    const heliovel::SiteField f = read(text);
    if (f.ok() && !std::isfinite(f.value)) std::abort();
    if (!f.ok()) heliovel::fuzz::RequireOneLine(f.reason);
  }
  return 0;
}
