#pragma once
// The velocities that MATCH compares as functions of time: every site's value (km/h) at any
// UTC second, with a bound on how fast the difference of two sites can bend, which is what
// makes a search on a coarse grid safe.
#include <cstddef>

namespace heliovel {

class VelocitySeries {
 public:
  virtual ~VelocitySeries() = default;
  // Sites: how many values At gives.
  virtual std::size_t Sites() const = 0;
  // At: every site's velocity (km/h) at utcSeconds (seconds from 1970, UTC) into out[Sites()];
  // false where some site has no value there (a gap of its passes).
  virtual bool At(long long utcSeconds, double* out) = 0;
  // CurvatureBound: an upper bound of |d''|, km/h per hour squared, of the difference of
  // sites i and j between t0 and t1 (UTC seconds, both with values).
  virtual double CurvatureBound(std::size_t i, std::size_t j, long long t0, long long t1) = 0;
  // Interpolated: the values between grid instants are interpolated, not computed.
  virtual bool Interpolated() const = 0;
};

}  // namespace heliovel
