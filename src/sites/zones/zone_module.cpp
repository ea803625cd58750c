// The time zone module (heliovel-zones.so): zone_module.h's table over the date library.
#include "sites/zones/zone_module.h"

#include <date/tz.h>

#include <chrono>
#include <cstdio>
#include <exception>

namespace {

// CopyText: text into out (size bytes), cut to fit and ended by a NUL.
void CopyText(const char* text, char* out, size_t size) {
  if (size == 0) return;
  std::snprintf(out, size, "%s", text);
}

const void* Locate(const char* name, int* failure, char* error, size_t errorSize) noexcept {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
  }
  // locate_zone says "... could not be located" for an unknown name, or why the database
  // failed; only the latter is worth passing on.
  try {
    (void)date::get_tzdb();
  } catch (const std::exception& db) {
    *failure = 2;
    CopyText(db.what(), error, errorSize);
    return nullptr;
  } catch (...) {
    *failure = 2;
    CopyText("unknown failure", error, errorSize);
    return nullptr;
  }
  *failure = 1;
  CopyText("", error, errorSize);
  return nullptr;
}

void OffsetAt(const void* zone, long long unixSeconds, HeliovelZoneOffset* offset) noexcept {
  const auto* z = static_cast<const date::time_zone*>(zone);
  const date::sys_info info = z->get_info(date::sys_seconds(std::chrono::seconds(unixSeconds)));
  offset->offsetSeconds = info.offset.count();
  offset->daylightSaving = info.save != std::chrono::minutes(0) ? 1 : 0;
  CopyText(info.abbrev.c_str(), offset->abbreviation, sizeof offset->abbreviation);
}

const HeliovelZoneTable kTable = {Locate, OffsetAt};

}  // namespace

extern "C" __attribute__((visibility("default"))) const HeliovelZoneTable* heliovel_zone_table_1(void) {
  return &kTable;
}
