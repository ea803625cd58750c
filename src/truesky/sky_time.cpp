#include "truesky/sky_time.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace heliovel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Polynomial c0 + c1 t + c2 t^2 + ... by Horner's rule.
double Polynomial(double t, std::initializer_list<double> coefficients) {
  double sum = 0;
  for (auto c = coefficients.end(); c != coefficients.begin();) {
    --c;
    sum = sum * t + *c;
  }
  return sum;
}

// The long-term parabola of Delta T (seconds), u in centuries from 1820.
double LongTermDeltaT(double y) {
  const double u = (y - 1820) / 100;
  return -20 + 32 * u * u;
}

}  // namespace

double DeltaTSeconds(double y) {
  if (!std::isfinite(y)) return kNaN;
  if (y < -500) return LongTermDeltaT(y);
  if (y < 500) {
    return Polynomial(y / 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521});
  }
  if (y < 1600) {
    return Polynomial((y - 1000) / 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073});
  }
  if (y < 1700) return Polynomial(y - 1600, {120, -0.9808, -0.01532, 1.0 / 7129});
  if (y < 1800) return Polynomial(y - 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000});
  if (y < 1860) {
    return Polynomial(
        y - 1800, {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875});
  }
  if (y < 1900) return Polynomial(y - 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174});
  if (y < 1920) return Polynomial(y - 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
  if (y < 1941) return Polynomial(y - 1920, {21.20, 0.84493, -0.076100, 0.0020936});
  if (y < 1961) return Polynomial(y - 1950, {29.07, 0.407, -1.0 / 233, 1.0 / 2547});
  if (y < 1986) return Polynomial(y - 1975, {45.45, 1.067, -1.0 / 260, -1.0 / 718});
  if (y < 2005) {
    return Polynomial(y - 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
  }
  if (y < 2050) return Polynomial(y - 2000, {62.92, 0.32217, 0.005589});
  if (y < 2150) return LongTermDeltaT(y) - 0.5628 * (2150 - y);
  return LongTermDeltaT(y);
}

double ZoneClockToUtcJd(int year, int month, double day, double zoneHour, double zoneMeridianDegWest) {
  double djm0 = 0;
  double djm = 0;
  // The first of the month, then the days counted on from it: eraCal2jd checks the day
  // against the month, and a day past the month's end is a date the program uses.
  if (eraCal2jd(year, month, 1, &djm0, &djm) != 0) return kNaN;
  const double utcHour = zoneHour + zoneMeridianDegWest / 15;
  return djm0 + djm + (day - 1) + utcHour / 24;
}

TrueSkyTimes TrueSkyTimesOfUtc(double utcJd1, double utcJd2) {
  TrueSkyTimes t = TrueSkyTimesOfUtc(utcJd1, utcJd2, 0.0);
  // At the geocentre (u = v = 0) the time-of-day terms of eraDtdb vanish, so ut is 0.
  t.tdbJd2 = t.ttJd2 + eraDtdb(t.ttJd1, t.ttJd2, 0.0, 0.0, 0.0, 0.0) / ERFA_DAYSEC;
  return t;
}

TrueSkyTimes TrueSkyTimesOfUtc(double utcJd1, double utcJd2, double tdbMinusTtSeconds) {
  TrueSkyTimes t{};
  t.ut1Jd1 = utcJd1;
  t.ut1Jd2 = utcJd2;
  // Delta T is evaluated at the decimal year of UT1, Julian years from J2000.0.
  const double decimalYear = 2000 + ((utcJd1 - ERFA_DJ00) + utcJd2) / ERFA_DJY;
  t.ttJd1 = t.ut1Jd1;
  t.ttJd2 = t.ut1Jd2 + DeltaTSeconds(decimalYear) / ERFA_DAYSEC;
  t.tdbJd1 = t.ttJd1;
  t.tdbJd2 = t.ttJd2 + tdbMinusTtSeconds / ERFA_DAYSEC;
  return t;
}

}  // namespace heliovel
