#pragma once
// The time zone module's boundary (heliovel-zones.so): the system's time zone database read
// through Howard Hinnant's date library, whose shared library (and the shared C++ runtime it
// brings) the program maps only when a site names a zone. Plain C across the boundary: no
// exception, no C++ library type and nothing the module allocates passes over.
#include <stddef.h>

extern "C" {

// The offset of a zone's clocks at one instant.
struct HeliovelZoneOffset {
  long long offsetSeconds;  // civil time minus UTC, daylight saving included (s)
  int daylightSaving;       // 1 while a daylight-saving offset is in force, else 0
  char abbreviation[16];    // "CEST", or "+0530"; ended by a NUL, cut to fit
};

// What the module does. locate: the zone called name (NUL-ended), as an opaque handle that
// lives as long as the program; null when there is none, with failure 1 (no such zone) or 2
// (the database could not be read, its reason in error, errorSize bytes ended by a NUL).
// offsetAt: the offset of zone at unixSeconds (seconds since 1970-01-01 00:00 UTC, leap
// seconds not counted) into *offset.
struct HeliovelZoneTable {
  const void* (*locate)(const char* name, int* failure, char* error, size_t errorSize);
  void (*offsetAt)(const void* zone, long long unixSeconds, HeliovelZoneOffset* offset);
};

// The module's entry point gives its table; looked up by this name, whose number changes
// whenever the table does, so that a module of another build is refused instead of misread.
#define HELIOVEL_ZONE_MODULE_ENTRY "heliovel_zone_table_1"
typedef const HeliovelZoneTable* (*HeliovelZoneModuleEntry)(void);

}  // extern "C"
