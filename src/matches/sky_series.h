#pragma once
// The true sky's and the Moon's velocities as functions of time: at any UTC second t, each
// site's topocentric change of the range over the hour from t (km/h), as the scan's rows give
// it for whole hours (the same path: TrueSkyHours, the bits of the rows). The site-independent
// part of an instant is computed once for every site and kept for the evaluation an hour later,
// which needs it again.
#include <cstddef>
#include <vector>

#include "figures/kinds.h"
#include "matches/velocity_series.h"
#include "truesky/sky_hours.h"
#include "truesky/sky_instant.h"

namespace heliovel {

// SkyDifferenceRateBound: an upper bound (km/h per hour) of how fast the difference of the
// two sites' hourly range changes can change, from the part of the sites' places that turns
// with the Earth (the distance between their projections on the equator) and, for the Moon,
// the terms of the second order in the Earth's radius over the Moon's distance. kind is
// kTrueSky or kMoon; the sites' latitude (degrees), longitude (degrees west) and elevation
// (feet).
double SkyDifferenceRateBound(const TrueSkySite& a, const TrueSkySite& b, MatchKind kind);

// SkyDifferenceCurvatureBound: the same for the rate's own rate (km/h per hour squared).
double SkyDifferenceCurvatureBound(const TrueSkySite& a, const TrueSkySite& b, MatchKind kind);

// UtcSecondsToJd: the UTC instant (seconds from 1970) as an ERFA two-part Julian date.
void UtcSecondsToJd(long long utcSeconds, double& jd1, double& jd2);

class SkySeries : public VelocitySeries {
 public:
  // kind: kTrueSky (the Earth-Sun range) or kMoon (the site's distance to the Moon). Only in a
  // program built with ERFA.
  SkySeries(const std::vector<TrueSkySite>& sites, MatchKind kind);

  std::size_t Sites() const override { return sites_.size(); }
  bool At(long long utcSeconds, double* out) override;
  double CurvatureBound(std::size_t i, std::size_t j, long long, long long) override {
    return curvature_[i * sites_.size() + j];
  }
  bool Interpolated() const override { return false; }
#ifdef HELIOVEL_HAVE_TRUESKY
  // Evaluations: how many instants were computed (each site's distance at them is cheap).
  std::size_t Evaluations() const { return hours_.InstantCount(); }
#endif

 private:
  double Distance(std::size_t s, const TrueSkyInstant& instant) const;

  std::vector<TrueSkySite> sites_;
  MatchKind kind_;
  std::vector<double> curvature_;  // [i * sites + j]
#ifdef HELIOVEL_HAVE_TRUESKY
  // The latest instants: evaluations move forward in time, an hour ahead at the most.
  static constexpr std::size_t kKeptInstants = 64;
  TrueSkyHours hours_{kind_ == MatchKind::kMoon ? TrueSkyBodies::kSunAndMoon : TrueSkyBodies::kSun, kKeptInstants};
#endif
};

}  // namespace heliovel
