#include "truesky/sky_hours.h"

#include <cmath>

namespace heliovel {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kMsPerHour = 3600000;

// DayAndFraction: milliseconds of UTC from Julian date 0 as a whole day and the fraction of
// the day (every millisecond exact).
void DayAndFraction(std::int64_t milliseconds, double& day, double& fraction) {
  std::int64_t whole = milliseconds / kMsPerDay;
  std::int64_t ms = milliseconds % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --whole;
  }
  day = static_cast<double>(whole);
  fraction = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

}  // namespace

TrueSkyHours::TrueSkyHours(TrueSkyBodies bodies, std::size_t mostKept) : track_(bodies), mostKept_(mostKept) {}

TrueSkyHour TrueSkyHours::HourAt(double utcJd) {
  // Julian dates of the years 1 to 9999 in ms stay well inside 2^53: the count is exact.
  if (!std::isfinite(utcJd) || std::fabs(utcJd) > 1e8) {
    const TrueSkyInstant none = track_.InstantAt(utcJd, 0);
    return {none, none};
  }
  const auto milliseconds = static_cast<std::int64_t>(std::llround(utcJd * kMsPerDay));
  // Forgotten before, never between, the two look-ups: the first's reference stays good.
  if (instants_.size() + 2 > mostKept_) instants_.clear();
  const TrueSkyInstant& start = Instant(milliseconds);
  return {start, Instant(milliseconds + kMsPerHour)};
}

const TrueSkyInstant& TrueSkyHours::Instant(std::int64_t milliseconds) {
  auto at = instants_.find(milliseconds);
  if (at != instants_.end()) return at->second;
  double day = 0, fraction = 0;
  DayAndFraction(milliseconds, day, fraction);
  ++computed_;
  return instants_.emplace(milliseconds, track_.InstantAt(day, fraction)).first->second;
}

TrueSkyMotion TrueSkyHours::MotionAt(double utcJd) {
  if (!std::isfinite(utcJd) || std::fabs(utcJd) > 1e8) return track_.MotionAt(utcJd, 0);
  const auto milliseconds = static_cast<std::int64_t>(std::llround(utcJd * kMsPerDay));
  auto at = motions_.find(milliseconds);
  if (at != motions_.end()) return at->second;
  if (motions_.size() + 1 > mostKept_) motions_.clear();
  double day = 0, fraction = 0;
  DayAndFraction(milliseconds, day, fraction);
  return motions_.emplace(milliseconds, track_.MotionAt(day, fraction)).first->second;
}

}  // namespace heliovel
