#pragma once
// Bit-for-bit comparisons of computed figures: two computations of one figure that must agree
// in every bit, not within a tolerance (a -0 against a 0 differs, a NaN matches its own bits).
#include <bit>
#include <cstdint>

#include "doppler/hour_pass.h"

namespace heliovel_test {

// SameBits: a and b have the same bits.
inline bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// SameBits: every figure of the two passes has the same bits, and both are first passes or
// neither is.
inline bool SameBits(const heliovel::HourFigures& a, const heliovel::HourFigures& b) {
  const double x[] = {a.currentDay,        a.zoneMeridianDeg,       a.sunDistanceAu,
                      a.sunDeclinationDeg, a.geocentricVelocityKmh, a.hourly.d1,
                      a.hourly.d2,         a.hourly.acceleration,   a.hourly.s1,
                      a.hourly.s2,         a.hourly.corrected,      a.dopplerVelocityKmh};
  const double y[] = {b.currentDay,        b.zoneMeridianDeg,       b.sunDistanceAu,
                      b.sunDeclinationDeg, b.geocentricVelocityKmh, b.hourly.d1,
                      b.hourly.d2,         b.hourly.acceleration,   b.hourly.s1,
                      b.hourly.s2,         b.hourly.corrected,      b.dopplerVelocityKmh};
  for (int i = 0; i < static_cast<int>(sizeof x / sizeof x[0]); ++i) {
    if (!SameBits(x[i], y[i])) return false;
  }
  return a.hourly.firstPass == b.hourly.firstPass;
}

}  // namespace heliovel_test
