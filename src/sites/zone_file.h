#pragma once
// The end of a zone's TZif file (RFC 8536): its last listed transition and its closing rule,
// the part of the file that the date library does not read.
#include <optional>
#include <string>

namespace heliovel {

struct ZoneFileEnd {
  std::optional<long long> lastTransition;  // seconds since 1970-01-01 00:00 UTC; none listed: empty
  std::string rule;                         // the POSIX TZ text after the data ("" where there is none)
};

// ReadZoneFileEnd: the end of the TZif file at path (a regular file, read whole, at most a
// few MB). Nothing when the file cannot be read or is not a TZif file of version 2 or later.
std::optional<ZoneFileEnd> ReadZoneFileEnd(const std::string& path);

}  // namespace heliovel
