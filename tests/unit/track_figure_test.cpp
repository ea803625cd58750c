// The figure `now --rig` tunes by is the rate at the instant sent: the Sun's and the Moon's
// topocentric rates, as the direct computation gives them within the fits' error, the echo
// twice the Moon's, or with two sites the sum of theirs, bit for bit with their own rates.
#ifdef HELIOVEL_HAVE_TRUESKY

#include "commands/track_figure.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/printout_support.h"
#include "truesky/sky_hours.h"
#include "truesky/sky_rate.h"

namespace heliovel {
namespace {

using heliovel_test::Site;

TEST(TrackedKmh, IsTheRateAtTheInstant) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(-33.87, -151.21, 300)};
  const TrueSkySite first{46, 124, 0}, second{-33.87, -151.21, 300};
  // 1995-07-04 00:00 UTC, then every 97 minutes and 13 s, across a day.
  for (long long at = 804816000; at < 804816000 + 86400; at += 5833) {
    const double jd = NowInstantJd(at);
    const TrueSkyChange sun = TrueSkyRateAt(first, 2440587.5, static_cast<double>(at) / 86400);
    const MoonSkyChange moon = MoonSkyRateAt(first, 2440587.5, static_cast<double>(at) / 86400);
    EXPECT_NEAR(TrackedKmh(TrackFigure::kSun, {sites[0]}, at), sun.topocentricKmh, 1e-4) << at;
    EXPECT_NEAR(TrackedKmh(TrackFigure::kMoon, {sites[0]}, at), moon.topocentricKmh, 1e-4) << at;
    // The echo from the same fast path's rates, to the bit.
    TrueSkyHours hours(TrueSkyBodies::kSunAndMoon);
    const TrueSkyMotion motion = hours.MotionAt(jd);
    const double one = MoonSkyRateAt(first, motion).topocentricKmh;
    const double two = MoonSkyRateAt(second, motion).topocentricKmh;
    EXPECT_EQ(TrackedKmh(TrackFigure::kMoon, {sites[0]}, at), one) << at;
    EXPECT_EQ(TrackedKmh(TrackFigure::kEcho, {sites[0]}, at), 2 * one) << at;
    EXPECT_EQ(TrackedKmh(TrackFigure::kEcho, sites, at), one + two) << at;
  }
}

}  // namespace
}  // namespace heliovel

#endif  // HELIOVEL_HAVE_TRUESKY
