#include "truesky/sky_hours.h"

#include <cmath>

namespace heliovel {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kMsPerHour = 3600000;

}  // namespace

TrueSkyHours::TrueSkyHours(TrueSkyBodies bodies) : track_(bodies) {}

TrueSkyHour TrueSkyHours::HourAt(double utcJd) {
  // Julian dates of the years 1 to 9999 in ms stay well inside 2^53: the count is exact.
  if (!std::isfinite(utcJd) || std::fabs(utcJd) > 1e8) {
    const TrueSkyInstant none = track_.InstantAt(utcJd, 0);
    return {none, none};
  }
  const auto milliseconds = static_cast<std::int64_t>(std::llround(utcJd * kMsPerDay));
  return {Instant(milliseconds), Instant(milliseconds + kMsPerHour)};
}

const TrueSkyInstant& TrueSkyHours::Instant(std::int64_t milliseconds) {
  auto at = instants_.find(milliseconds);
  if (at != instants_.end()) return at->second;
  // The whole day and the ms of the day apart: the fraction keeps every ms exact.
  std::int64_t day = milliseconds / kMsPerDay;
  std::int64_t ms = milliseconds % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --day;
  }
  const TrueSkyInstant sky =
      track_.InstantAt(static_cast<double>(day), static_cast<double>(ms) / static_cast<double>(kMsPerDay));
  return instants_.emplace(milliseconds, sky).first->second;
}

}  // namespace heliovel
