// The classic Doppler curve at a southern and an eastern site follows the true sky's hourly
// change as it does at the default site (46 N, 124 W).
//
// Each row is a classic hour pass, on its site's zone clock (zone meridian and daylight-saving
// shift); the true sky is taken over the same zone-clock hour, its instant from
// ZoneClockToUtcJd, as the printouts' --true-sky column takes it. The classic model turns the
// site by 15 degrees per zone-clock hour from midnight, so its daily swing runs ahead of or
// behind the real one by the clock's offset from local solar time, delta = longitude minus zone
// meridian (at most 7.5 degrees, 22.5 with the daylight-saving hour). Two sinusoids of spread
// sigma that far apart differ by sigma * 2 sin(delta / 2) rms; the rest, the classic Sun's
// distance and the Moon's pull on the Earth (about 40 km/h), is allowed 60 km/h more.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "figures/civil_date.h"
#include "figures/site_passes.h"
#include "sites/site_spec.h"
#include "truesky/true_sky.h"

namespace heliovel {
namespace {

// One classic pass: its zone-clock date and hour, the answer, and the zone meridian (degrees
// west, daylight-saving shift included).
struct ClassicRow {
  CivilDate date;
  int hour;  // zone clock hour, 0 to 23
  double dopplerKmh;
  double zoneMeridianDeg;
};

// ClassicMonth: every hour pass of a month at site, the run begun the day before as the
// printouts begin it. The one place that knows the hour-pass API.
std::vector<ClassicRow> ClassicMonth(const ObserverSite& site, int year, int month) {
  SitePasses run(site);
  CivilDate date{year, month, 1};
  run.RunDay(AddDays(date, -1));
  std::vector<ClassicRow> rows;
  for (; date.month == month; date = AddDays(date, 1)) {
    const auto day = run.RunDay(date);
    for (int k = 1; k <= 24; ++k) {
      const HourFigures& f = day[static_cast<std::size_t>(k - 1)];
      rows.push_back({date, k - 1, f.dopplerVelocityKmh, f.zoneMeridianDeg});
    }
  }
  return rows;
}

struct Comparison {
  double rmsDifference;  // classic minus true, km/h
  double correlation;
  double trueSpread;   // standard deviation of the true change, km/h
  double expectedRms;  // what the clock's offset from solar time explains, plus 60 km/h
  double largestOffsetDeg;
};

Comparison CompareMonth(const ObserverSite& site, int year, int month) {
  const TrueSkySite sky{site.latitudeDeg, site.longitudeDeg, site.elevationFeet};
  std::vector<double> classic, truth, offsetDeg;
  for (const ClassicRow& r : ClassicMonth(site, year, month)) {
    const double utc = ZoneClockToUtcJd(r.date.year, r.date.month, r.date.day, r.hour, r.zoneMeridianDeg);
    classic.push_back(r.dopplerKmh);
    truth.push_back(TrueSkyHourChange(sky, utc, 0).topocentricKmh);
    offsetDeg.push_back(site.longitudeDeg - r.zoneMeridianDeg);
  }
  const double n = double(classic.size());
  double mc = 0, mt = 0;
  for (std::size_t i = 0; i < classic.size(); ++i) {
    mc += classic[i] / n;
    mt += truth[i] / n;
  }
  double sxy = 0, sxx = 0, syy = 0, sdd = 0, sExplained = 0, largest = 0;
  for (std::size_t i = 0; i < classic.size(); ++i) {
    sxy += (classic[i] - mc) * (truth[i] - mt);
    sxx += (classic[i] - mc) * (classic[i] - mc);
    syy += (truth[i] - mt) * (truth[i] - mt);
    sdd += (classic[i] - truth[i]) * (classic[i] - truth[i]);
    const double s = 2 * std::sin(offsetDeg[i] / 2 * std::numbers::pi / 180);
    sExplained += s * s;
    largest = std::fmax(largest, std::fabs(offsetDeg[i]));
  }
  const double spread = std::sqrt(syy / n);
  return {std::sqrt(sdd / n), sxy / std::sqrt(sxx * syy), spread, spread * std::sqrt(sExplained / n) + 60, largest};
}

ObserverSite SiteOf(const char* text) { return ParseSiteCoordinates(text).site; }

TEST(ClassicVersusTrueSkyAtSites, DopplerCurveFollowsTheTrueHourlyChange) {
  const char* sites[] = {"46,124,0", "33.87S,151.21E,58m", "52.52N,13.40E,34m"};
  // January has no classic daylight-saving hour; in July every site has it, the southern one
  // in its winter.
  for (const int month : {1, 7}) {
    for (const char* text : sites) {
      SCOPED_TRACE(std::string(text) + " month " + std::to_string(month) + " of 1995");
      const Comparison c = CompareMonth(SiteOf(text), 1995, month);
      ASSERT_TRUE(std::isfinite(c.rmsDifference) && std::isfinite(c.correlation));
      EXPECT_LE(c.largestOffsetDeg, month == 1 ? 7.5 : 22.5);
      // The daily swing is there, of the true size, in step with the true one.
      EXPECT_GT(c.trueSpread, 600);
      EXPECT_GT(c.correlation, month == 1 ? 0.99 : 0.94);
      EXPECT_LE(c.rmsDifference, c.expectedRms) << "correlation " << c.correlation;
      // Not a bound so loose that anything passes: at least a third of it is used.
      EXPECT_GT(c.rmsDifference, c.expectedRms / 3);
    }
  }
}

}  // namespace
}  // namespace heliovel
