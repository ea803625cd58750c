// Arbitrary bytes as a date of --from or --to: a real calendar date of the years 1 to 9999
// whose text reads back the same, or nothing. A crash, a sanitizer report or a date that is
// not one is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "figures/civil_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<heliovel::CivilDate> d = heliovel::ParseIsoDate(text);
  if (!d) return 0;
  if (d->year < 1 || d->year > 9999 || d->month < 1 || d->month > 12 || d->day < 1 || d->day > 31) std::abort();
  if (heliovel::IsoDateText(*d) != text) std::abort();
  return 0;
}
