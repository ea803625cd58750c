// The figure `now --rig` tunes by is the one the row of its hour prints: the Sun's and the
// Moon's topocentric changes of the window's pass, the echo twice the Moon's, or with two sites
// the sum of theirs, bit for bit.
#ifdef HELIOVEL_HAVE_TRUESKY

#include "commands/track_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figures/window.h"
#include "support/printout_support.h"
#include "truesky/sky_time.h"

namespace heliovel {
namespace {

using heliovel_test::Site;

TEST(TrackedKmh, IsTheFigureOfTheRowOfItsHour) {
  // Two sites on the same zone clock (120 W, 105 W in daylight time), a summer day.
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(34.05, 118.25, 300)};
  const CivilDate day{1995, 7, 4};
  const WindowFigures first = ComputeWindow({sites[0]}, day, day, 10, true, true);
  const WindowFigures second = ComputeWindow({sites[1]}, day, day, 10, true, true);
  for (std::size_t i = 0; i < 24; ++i) {
    ASSERT_EQ(first.passes[0][i].zoneMeridianDeg, second.passes[0][i].zoneMeridianDeg);
    const double utcJd =
        ZoneClockToUtcJd(day.year, day.month, day.day, static_cast<double>(i), first.passes[0][i].zoneMeridianDeg);
    // Half past the hour's start, in seconds since 1970.
    const long long at = std::llround((utcJd - 2440587.5) * 86400) + 1800;
    const double moon = first.moon[0][i].topocentricKmh;
    EXPECT_EQ(TrackedKmh(TrackFigure::kSun, {sites[0]}, at), first.trueSky[0][i].topocentricKmh) << "pass " << i;
    EXPECT_EQ(TrackedKmh(TrackFigure::kMoon, {sites[0]}, at), moon) << "pass " << i;
    EXPECT_EQ(TrackedKmh(TrackFigure::kEcho, {sites[0]}, at), 2 * moon) << "pass " << i;
    EXPECT_EQ(TrackedKmh(TrackFigure::kEcho, sites, at), moon + second.moon[0][i].topocentricKmh) << "pass " << i;
  }
}

}  // namespace
}  // namespace heliovel

#endif  // HELIOVEL_HAVE_TRUESKY
