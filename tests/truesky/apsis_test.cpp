// The real apsides: the published instants, the extreme itself, and the choice of the apsis
// of a year that holds none. (Several more years against astropy: apsis_with_astropy.py.)
#include "truesky/apsis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "truesky/true_sky.h"

namespace heliovel {
namespace {

constexpr double kMinute = 1.0 / 1440;

struct ApsisCase {
  int year;
  TrueSkyApsisKind kind;
  double publishedUtcJd;  // the published instant, to the minute
};

// 1995-01-04 11:06 UT perihelion, 2026-07-06 17:31 UT aphelion.
const ApsisCase kPublished[] = {
    {1995, TrueSkyApsisKind::kPerihelion, 2449721.5 + (11 + 6.0 / 60) / 24},
    {2026, TrueSkyApsisKind::kAphelion, 2461227.5 + (17 + 31.0 / 60) / 24},
};

TEST(TrueSkyApsis, WithinMinutesOfThePublishedInstants) {
  for (const ApsisCase& c : kPublished) {
    const TrueSkyApsis a = FindTrueSkyApsis(c.year, c.kind);
    EXPECT_TRUE(a.insideYear) << c.year;
    EXPECT_NEAR(a.utcJd1 + a.utcJd2, c.publishedUtcJd, 15 * kMinute) << c.year;
  }
}

TEST(TrueSkyApsis, IsTheExtremeOfTheDistance) {
  for (const ApsisCase& c : kPublished) {
    const TrueSkyApsis a = FindTrueSkyApsis(c.year, c.kind);
    const double sign = c.kind == TrueSkyApsisKind::kPerihelion ? 1 : -1;
    EXPECT_EQ(a.geocentricKm, TrueSkySunGeocentricKm(a.utcJd1, a.utcJd2));
    for (double step : {-kMinute, kMinute, -1.0, 1.0}) {
      EXPECT_GT(sign * TrueSkySunGeocentricKm(a.utcJd1, a.utcJd2 + step), sign * a.geocentricKm)
          << c.year << " " << step;
    }
  }
  EXPECT_NEAR(FindTrueSkyApsis(1995, TrueSkyApsisKind::kPerihelion).geocentricKm, 147.1e6, 0.05e6);
  EXPECT_NEAR(FindTrueSkyApsis(2026, TrueSkyApsisKind::kAphelion).geocentricKm, 152.09e6, 0.05e6);
}

TEST(TrueSkyApsis, AYearWithoutOneTakesTheNearest) {
  // Perihelia on 1838-12-3x, 1839-12-31 about noon and 1841-01-01 about 21h: leap year 1840
  // holds none and takes the one half a day before it begins, the one 1839 gives too, rather
  // than the one 21 hours after its end.
  const TrueSkyApsis y1839 = FindTrueSkyApsis(1839, TrueSkyApsisKind::kPerihelion);
  const TrueSkyApsis y1840 = FindTrueSkyApsis(1840, TrueSkyApsisKind::kPerihelion);
  const TrueSkyApsis y1841 = FindTrueSkyApsis(1841, TrueSkyApsisKind::kPerihelion);
  EXPECT_TRUE(y1839.insideYear);
  EXPECT_FALSE(y1840.insideYear);
  EXPECT_TRUE(y1841.insideYear);
  EXPECT_GT(y1840.utcJd2, -1);
  EXPECT_LT(y1840.utcJd2, 0);
  EXPECT_NEAR(y1840.utcJd1 + y1840.utcJd2, y1839.utcJd1 + y1839.utcJd2, 1e-6);
  EXPECT_NEAR((y1841.utcJd1 + y1841.utcJd2) - (y1840.utcJd1 + y1840.utcJd2), 365.26, 5);
}

TEST(TrueSkyApsis, AYearThatErfaRefusesIsNaN) {
  const TrueSkyApsis a = FindTrueSkyApsis(-5000, TrueSkyApsisKind::kAphelion);
  EXPECT_TRUE(std::isnan(a.utcJd1 + a.utcJd2));
  EXPECT_FALSE(a.insideYear);
}

}  // namespace
}  // namespace heliovel
