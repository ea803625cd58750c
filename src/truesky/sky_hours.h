#pragma once
// The hours of printed rows, each instant computed once: the end of one hour is the start of
// the next (and any other row's instant shared), every instant from a TrueSkyTrack. Instants
// are taken to the nearest millisecond of UTC, so that an hour's end (its start plus exactly
// 3,600,000 ms) and the next row's start, reckoned apart, are the same instant; the rows'
// instants are whole seconds, so nothing moves but the rounding of their Julian dates.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "truesky/sky_instant.h"
#include "truesky/sky_rate.h"
#include "truesky/sky_track.h"

namespace heliovel {

class TrueSkyHours {
 public:
  // mostKept: the instants (and motions) kept at the most; past it those kept are forgotten,
  // for a caller that goes on in time order (a forgotten instant asked again is computed
  // again, to the same bits). Without it, all of them: a run of days' few thousand.
  explicit TrueSkyHours(TrueSkyBodies bodies = TrueSkyBodies::kSun, std::size_t mostKept = SIZE_MAX);

  // HourAt: the sky at the UTC instant utcJd (days, to the nearest millisecond) and one hour
  // later; the same bits for the same instant whatever was asked before, all NaN for a
  // utcJd that is not finite.
  TrueSkyHour HourAt(double utcJd);

  // MotionAt: the places and velocities at the UTC instant utcJd (days, to the nearest
  // millisecond), for the rates at an instant (sky_rate.h), each instant's computed once; the
  // same bits for the same instant whatever was asked before, all NaN for a utcJd that is not
  // finite.
  TrueSkyMotion MotionAt(double utcJd);

  // InstantCount: how many instants were computed (for the hours).
  std::size_t InstantCount() const { return computed_; }

 private:
  // Instant: the sky at `milliseconds` of UTC from Julian date 0.
  const TrueSkyInstant& Instant(std::int64_t milliseconds);

  TrueSkyTrack track_;
  std::size_t mostKept_;
  std::size_t computed_ = 0;
  std::unordered_map<std::int64_t, TrueSkyInstant> instants_;
  std::unordered_map<std::int64_t, TrueSkyMotion> motions_;
};

}  // namespace heliovel
