#pragma once
// The classic Doppler velocities as functions of time: they exist only at each site's passes
// (whole UTC hours), so between two passes each site's series is the cubic through the four
// passes around them, on the site's own pass instants. An hour that a site's classic clock
// skips leaves a gap that no interpolation bridges; near it the curve takes the passes that
// are there (a parabola through three, a line through two).
#include <cstddef>
#include <vector>

#include "doppler/observer_site.h"
#include "matches/velocity_series.h"

namespace heliovel {

// One site's passes on an hourly grid: [k] the pass at gridStart + 3600 k, or none.
struct PassSamples {
  std::vector<double> kmh;
  std::vector<char> present;
  std::vector<double> zoneMeridianDeg;  // [k] its zone clock's meridian (degrees west), where present
};

// ClassicSamples: site's Doppler velocities (km/h) and zone meridians at the count whole UTC
// hours from gridStart (seconds from 1970, a whole hour), from its unbroken run of passes
// begun before them; where its zone clock skips an hour it has none, where it repeats one
// the first pass is taken (as the scan pairs them).
PassSamples ClassicSamples(const ObserverSite& site, long long gridStart, std::size_t count);

class PassSeries : public VelocitySeries {
 public:
  // sites: [site] its samples, all on the grid from gridStart (seconds from 1970).
  PassSeries(std::vector<PassSamples> sites, long long gridStart);

  std::size_t Sites() const override { return sites_.size(); }
  // At: the passes' values at a grid instant, the interpolated curve between; false outside
  // the grid or where a site's passes leave a gap.
  bool At(long long utcSeconds, double* out) override;
  // CurvatureBound: the largest second derivative of the two sites' curves between t0 and
  // t1, which lie within one hour of the grid.
  double CurvatureBound(std::size_t i, std::size_t j, long long t0, long long t1) override;
  bool Interpolated() const override { return true; }

  long long gridStart() const { return gridStart_; }
  std::size_t GridCount() const { return sites_.empty() ? 0 : sites_[0].kmh.size(); }

 private:
  // The stencil of site s between grid instants k and k + 1: its first point and how many.
  bool Stencil(std::size_t s, long long k, long long& first, int& points) const;
  bool Present(std::size_t s, long long k) const;
  double SiteCurvature(std::size_t s, long long k) const;

  std::vector<PassSamples> sites_;
  long long gridStart_;
};

}  // namespace heliovel
