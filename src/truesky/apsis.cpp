#include "truesky/apsis.h"

#include <erfa.h>

#include <cmath>
#include <limits>
#include <vector>

#include "truesky/true_sky.h"

namespace heliovel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Days scanned before and after the year, so that an apsis just outside it is still seen.
constexpr int kMarginDays = 8;
constexpr double kSecondInDays = 1.0 / 86400;

// The distance, turned so that the apsis sought is always its minimum.
double Signed(TrueSkyApsisKind kind, double km) { return kind == TrueSkyApsisKind::kPerihelion ? km : -km; }

// GoldenSectionMinimum: the day offset in [low, high] from jd1 where the signed distance is
// least, to within one second; the distance is unimodal over the two days searched.
double GoldenSectionMinimum(TrueSkyApsisKind kind, double jd1, double low, double high) {
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  auto f = [&](double offset) { return Signed(kind, TrueSkySunGeocentricKm(jd1, offset)); };
  double a = high - ratio * (high - low);
  double b = low + ratio * (high - low);
  double fa = f(a);
  double fb = f(b);
  while (high - low > kSecondInDays) {
    if (fa <= fb) {
      high = b;
      b = a;
      fb = fa;
      a = high - ratio * (high - low);
      fa = f(a);
    } else {
      low = a;
      a = b;
      fa = fb;
      b = low + ratio * (high - low);
      fb = f(b);
    }
  }
  return (low + high) / 2;
}

}  // namespace

TrueSkyApsis FindTrueSkyApsis(int year, TrueSkyApsisKind kind) {
  double start1 = 0, start2 = 0, end1 = 0, end2 = 0;
  if (eraCal2jd(year, 1, 1, &start1, &start2) != 0 || eraCal2jd(year + 1, 1, 1, &end1, &end2) != 0) {
    return {kNaN, kNaN, kNaN, false};
  }
  // jd1 is the year's first 0h UTC; offsets in days from it keep the fraction's precision.
  const double jd1 = start1 + start2;
  const int yearDays = static_cast<int>((end1 + end2) - jd1);
  const int first = -kMarginDays;
  const int last = yearDays + kMarginDays;
  std::vector<double> daily;
  daily.reserve(static_cast<std::size_t>(last - first + 1));
  for (int d = first; d <= last; ++d) daily.push_back(Signed(kind, TrueSkySunGeocentricKm(jd1, d)));

  // Each day lower than the day before and not higher than the next brackets one apsis
  // between its two neighbours: away from the apsides the distance changes by tens of
  // thousands of km a day, far more than the Moon's pull can turn.
  bool found = false;
  TrueSkyApsis nearest{kNaN, kNaN, kNaN, false};
  double nearestGap = std::numeric_limits<double>::infinity();
  for (int i = 1; i + 1 < static_cast<int>(daily.size()); ++i) {
    if (!(daily[i] < daily[i - 1] && daily[i] <= daily[i + 1])) continue;
    const double day = first + i;
    const double offset = GoldenSectionMinimum(kind, jd1, day - 1, day + 1);
    const TrueSkyApsis apsis{jd1, offset, TrueSkySunGeocentricKm(jd1, offset), offset >= 0 && offset < yearDays};
    if (apsis.insideYear) return apsis;
    const double gap = offset < 0 ? -offset : offset - yearDays;
    if (gap < nearestGap) {
      nearestGap = gap;
      nearest = apsis;
      found = true;
    }
  }
  return found ? nearest : TrueSkyApsis{kNaN, kNaN, kNaN, false};
}

}  // namespace heliovel
