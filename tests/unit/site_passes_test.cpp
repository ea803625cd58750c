// The classic hour pass at southern and eastern sites, which the dialogue cannot enter: every
// figure a number, the zone clock at the site's standard meridian, a southern site's figures
// those of its northern mirror, and an east longitude the same place as 360 minus it west.
#include "figures/site_passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "figures/civil_date.h"
#include "sites/local_time.h"
#include "sites/site_spec.h"

namespace heliovel {
namespace {

ObserverSite SiteOf(const char* text) { return ParseSiteCoordinates(text).site; }

std::vector<double> Values(const HourFigures& f) {
  return {f.currentDay,       f.zoneMeridianDeg,   f.sunDistanceAu,       f.sunDeclinationDeg, f.geocentricVelocityKmh,
          f.hourly.d1,        f.hourly.d2,         f.hourly.acceleration, f.hourly.s1,         f.hourly.s2,
          f.hourly.corrected, f.dopplerVelocityKmh};
}

TEST(ClassicSites, ZoneMeridianAndFiniteFiguresEverywhere) {
  struct Case {
    const char* site;
    double winterMeridian;  // degrees west; the daylight-saving window takes 15 off
  };
  const Case cases[] = {{"46,124", 120},   {"33.87S,151.21E", -150}, {"52.52N,13.40E", -15}, {"0N,0E", 0},
                        {"0S,7.5E", 0},    {"0N,7.5W", 15},          {"90S,180E", -180},     {"89.9N,179.9E", -180},
                        {"60S,100W", 105}, {"-45,-67.5", -60},       {"1N,360", 360},        {"1S,200", 195}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    SitePasses run(SiteOf(c.site));
    for (const CivilDate date : {CivilDate{1995, 1, 4}, CivilDate{1995, 7, 4}}) {
      const bool summer = date.month == 7;
      for (const HourFigures& f : run.RunDay(date)) {
        EXPECT_EQ(f.zoneMeridianDeg, c.winterMeridian - (summer ? 15 : 0));
        for (const double v : Values(f)) ASSERT_TRUE(std::isfinite(v)) << IsoDateText(date);
      }
    }
  }
}

TEST(ClassicSites, SouthernSiteHasItsNorthernMirrorsFigures) {
  // Latitude enters the hour pass only through the site's distance from the Earth's axis.
  SitePasses south(SiteOf("33.87S,151.21E,58m"));
  SitePasses north(SiteOf("33.87N,151.21E,58m"));
  for (CivilDate d{1995, 6, 28}; d <= CivilDate{1995, 7, 3}; d = AddDays(d, 1)) {
    const auto s = south.RunDay(d);
    const auto n = north.RunDay(d);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(Values(s[k]), Values(n[k])) << IsoDateText(d) << " pass " << k + 1;
  }
}

TEST(ClassicSites, EastLongitudeIsTheSamePlaceAsItsWestComplement) {
  // 160 E and 200 W are one place: the same figures at the same instant. The clock of 200 W
  // (195 W, UTC-13) names that instant a day before the clock of 160 E (165 E, UTC+11) does,
  // which is why an east longitude is kept negative rather than turned into 200.
  SitePasses west(SiteOf("46,200"));
  SitePasses east(SiteOf("46,160E"));
  const CivilDate first{1994, 12, 29};
  west.RunDay(AddDays(first, -1));
  east.RunDay(first);
  for (CivilDate d = first; d <= CivilDate{1995, 1, 3}; d = AddDays(d, 1)) {
    const auto w = west.RunDay(d);
    const auto e = east.RunDay(AddDays(d, 1));
    for (int k = 0; k < 24; ++k) {
      SCOPED_TRACE(IsoDateText(d) + " pass " + std::to_string(k + 1));
      const CivilDate n = AddDays(d, 1);
      ASSERT_EQ(ZoneClockInstant(d.year, d.month, d.day, k, w[k].zoneMeridianDeg),
                ZoneClockInstant(n.year, n.month, n.day, k, e[k].zoneMeridianDeg));
      // Only the day count's rounding differs.
      EXPECT_NEAR(w[k].sunDistanceAu, e[k].sunDistanceAu, 1e-15);
      EXPECT_NEAR(w[k].dopplerVelocityKmh, e[k].dopplerVelocityKmh, 1e-6);
      EXPECT_EQ(w[k].sunDeclinationDeg, e[k].sunDeclinationDeg);
    }
  }
}

}  // namespace
}  // namespace heliovel
