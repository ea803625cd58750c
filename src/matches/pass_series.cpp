/*
 * Samples each site's velocities once onto an hourly grid, then answers any second from those
 * arrays. ClassicSamples fills one PassSamples per site, and the constructor takes them over
 * together with the instant their grid starts at, which must be the one they were sampled from. At
 * and SiteCurvature both choose their passes through Stencil, so the curvature belongs to the very
 * curve that At evaluates.
 */
#include "matches/pass_series.h"

#include <algorithm>
#include <cmath>

#include "figures/civil_date.h"
#include "figures/utc_rows.h"

namespace heliovel {
namespace {

constexpr long long kHour = 3600;

}  // namespace

PassSamples ClassicSamples(const ObserverSite& site, long long gridStart, std::size_t count) {
  PassSamples out;
  out.kmh.assign(count, 0);
  out.present.assign(count, 0);
  out.zoneMeridianDeg.assign(count, 0);
  InstantWalk walk(site, gridStart);
  RowPass row;
  for (std::size_t k = 0; k < count; ++k) {
    const HourFigures* f = walk.At(gridStart + static_cast<long long>(k) * kHour, row);
    // An hour without a pass keeps present at 0, and the zeros left in its other arrays are no
    // figures: test present before reading them.
    if (f == nullptr) continue;
    out.kmh[k] = f->dopplerVelocityKmh;
    out.present[k] = 1;
    out.zoneMeridianDeg[k] = f->zoneMeridianDeg;
  }
  return out;
}

PassSeries::PassSeries(std::vector<PassSamples> sites, long long gridStart)
    : sites_(std::move(sites)), gridStart_(gridStart) {}

bool PassSeries::Present(std::size_t s, long long k) const {
  const PassSamples& p = sites_[s];
  return k >= 0 && k < static_cast<long long>(p.present.size()) && p.present[static_cast<std::size_t>(k)] != 0;
}

bool PassSeries::Stencil(std::size_t s, long long k, long long& first, int& points) const {
  if (!Present(s, k) || !Present(s, k + 1)) return false;
  // With all four passes there, first is k - 1 and points 4; with pass k - 1 missing, first is k
  // and points 3.
  first = Present(s, k - 1) ? k - 1 : k;
  const long long last = Present(s, k + 2) ? k + 2 : k + 1;
  points = static_cast<int>(last - first + 1);
  return true;
}

bool PassSeries::At(long long utcSeconds, double* out) {
  const long long since = utcSeconds - gridStart_;
  const long long k = FloorDiv(since, kHour);
  const long long into = since - k * kHour;
  for (std::size_t s = 0; s < sites_.size(); ++s) {
    const std::vector<double>& y = sites_[s].kmh;
    // On a pass the value needs no neighbours, so the last pass before a gap still counts.
    if (into == 0) {
      if (!Present(s, k)) return false;
      out[s] = y[static_cast<std::size_t>(k)];
      continue;
    }
    long long first = 0;
    int points = 0;
    if (!Stencil(s, k, first, points)) return false;
    // Lagrange's form on the stencil's instants, in hours from pass k.
    const double u = static_cast<double>(into) / kHour;
    double sum = 0;
    for (int a = 0; a < points; ++a) {
      const double ua = static_cast<double>(first + a - k);
      double weight = 1;
      for (int b = 0; b < points; ++b) {
        if (b == a) continue;
        const double ub = static_cast<double>(first + b - k);
        // Halfway between passes (u = 0.5) four points weigh -1/16, 9/16, 9/16 and -1/16.
        weight *= (u - ub) / (ua - ub);
      }
      sum += weight * y[static_cast<std::size_t>(first + a)];
    }
    out[s] = sum;
  }
  return true;
}

double PassSeries::SiteCurvature(std::size_t s, long long k) const {
  long long first = 0;
  int points = 0;
  if (!Stencil(s, k, first, points) || points < 3) return 0;
  // The curve's second derivative is linear on the interval (constant for a parabola): its
  // largest size is at an end, where it is a second difference of the passes (per hour^2).
  const std::vector<double>& y = sites_[s].kmh;
  auto second = [&y](long long m) {
    const std::size_t i = static_cast<std::size_t>(m);
    return std::fabs(y[i - 1] - 2 * y[i] + y[i + 1]);
  };
  if (points == 3) return second(first + 1);
  return std::max(second(first + 1), second(first + 2));
}

double PassSeries::CurvatureBound(std::size_t i, std::size_t j, long long t0, long long t1) {
  double bound = 0;
  const long long k0 = FloorDiv(t0 - gridStart_, kHour);
  // The second before t1 is taken because a t1 on a pass still belongs to the hour that ends
  // there.
  const long long k1 = FloorDiv(t1 - 1 - gridStart_, kHour);
  for (long long k = k0; k <= std::max(k0, k1); ++k) {
    // The two curves may bend in opposite directions, so their difference can bend by the sum.
    bound = std::max(bound, SiteCurvature(i, k) + SiteCurvature(j, k));
  }
  return bound;
}

}  // namespace heliovel
