// classic_vs_true_sky: how far the classic geocentric separation velocity lies from the true
// geocentric change, at 46 N, 124 W, elevation 0, over every hour pass of January 1995.
//
// The classic figures come from the program's own hour pass (ComputeHourPass) pass by pass: velocity = 149597870
// R(pass) - 149597870 R(previous pass). The true change is taken over the same hour: from the previous pass's instant
// (its UT is julianDay + longitudeNoonOffset, local mean noon plus the pass's hour; dayNumber adds its clock drift, a
// Delta T, on top) to one hour later. So only the model differs, not the clock. The difference is fitted with a
// constant plus a sine of the synodic month, the period of the Earth's offset from the Earth-Moon barycentre along the
// Sun line.
//
// classic_vs_true_sky --check: also fails unless the figures show that monthly term (maximum
// and fitted amplitude between 35 and 50 km/h, little left after the fit).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "almanac/day_run.h"
#include "doppler/hour_pass.h"
#include "truesky/true_sky.h"

namespace {

constexpr double kSynodicMonthDays = 29.530589;
constexpr double kPi = 3.14159265358979323846;

struct PassInstant {
  double classicDistanceKm;  // 149597870 R of the pass
  double utJd;               // the pass's instant, UT
};

// ClassicPass: the classic Sun distance and the UT instant of hour pass k of a day run
// starting on startDay of month/year at the site.
PassInstant ClassicPass(heliovel::HourPassState& s, double year, double month, double startDay, int k) {
  heliovel::StartDayRunAt(s.dayRun, startDay, month, year);
  heliovel::BeginHourPass(s.dayRun, k);
  const heliovel::HourFigures f = heliovel::ComputeHourPass(s);
  return {heliovel::kKmPerAu * f.sunDistanceAu, s.almanac.julianDay + s.almanac.longitudeNoonOffset};
}

// Least squares of d(t) = c + a sin(wt) + b cos(wt); returns {c, amplitude, rms residual}.
struct MonthlyFit {
  double mean, amplitude, residualRms;
};
MonthlyFit FitMonthlyTerm(const std::vector<double>& days, const std::vector<double>& d) {
  double m[3][4] = {};
  for (std::size_t i = 0; i < d.size(); ++i) {
    const double w = 2 * kPi * days[i] / kSynodicMonthDays;
    const double f[3] = {1, std::sin(w), std::cos(w)};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += f[r] * f[c];
      m[r][3] += f[r] * d[i];
    }
  }
  for (int p = 0; p < 3; ++p) {  // Gauss-Jordan; the normal matrix is positive definite
    for (int r = 0; r < 3; ++r) {
      if (r == p) continue;
      const double q = m[r][p] / m[p][p];
      for (int c = 0; c < 4; ++c) m[r][c] -= q * m[p][c];
    }
  }
  const double c0 = m[0][3] / m[0][0], a = m[1][3] / m[1][1], b = m[2][3] / m[2][2];
  double sumSq = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const double w = 2 * kPi * days[i] / kSynodicMonthDays;
    const double e = d[i] - (c0 + a * std::sin(w) + b * std::cos(w));
    sumSq += e * e;
  }
  return {c0, std::hypot(a, b), std::sqrt(sumSq / double(d.size()))};
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 2 && std::strcmp(argv[1], "--check") == 0;
  if (argc > 1 && !check) {
    std::fprintf(stderr, "usage: classic_vs_true_sky [--check]\n");
    return 2;
  }
  heliovel::HourPassState s;
  s.site.latitudeDeg = 46;
  s.site.longitudeDeg = 124;
  s.site.elevationFeet = 0;
  const heliovel::TrueSkySite site{46, 124, 0};

  // The pass before the first of January is the last pass of 31 December 1994.
  PassInstant previous = ClassicPass(s, 1994, 12, 31, 24);
  std::vector<double> days, velocityDiff;
  double sumDiff = 0, sumAbsDiff = 0, maxAbsDiff = 0, maxAbsDistanceDiff = 0;
  double maxAt = 0;
  std::printf("January 1995, 46 N 124 W, elevation 0: classic minus true geocentric change, km/h\n");
  std::printf("day   mean     min      max     (classic - true distance, km: mean)\n");
  for (int day = 1; day <= 31; ++day) {
    double dayMin = INFINITY, dayMax = -INFINITY, daySum = 0, dayDistance = 0;
    for (int k = 1; k <= 24; ++k) {
      const PassInstant now = ClassicPass(s, 1995, 1, day, k);
      const double classicVelocity = now.classicDistanceKm - previous.classicDistanceKm;
      const double trueVelocity = heliovel::TrueSkyHourChange(site, previous.utJd, 0).geocentricKmh;
      const double diff = classicVelocity - trueVelocity;
      const double distanceDiff = now.classicDistanceKm - heliovel::TrueSkyDistancesAt(site, now.utJd, 0).geocentricKm;
      days.push_back(now.utJd - 2449718.5);
      velocityDiff.push_back(diff);
      sumDiff += diff;
      sumAbsDiff += std::fabs(diff);
      if (std::fabs(diff) > maxAbsDiff) {
        maxAbsDiff = std::fabs(diff);
        maxAt = day + (k - 1) / 24.0;
      }
      maxAbsDistanceDiff = std::fmax(maxAbsDistanceDiff, std::fabs(distanceDiff));
      dayMin = std::fmin(dayMin, diff);
      dayMax = std::fmax(dayMax, diff);
      daySum += diff;
      dayDistance += distanceDiff;
      previous = now;
    }
    std::printf("%3d %7.2f  %7.2f  %7.2f   %8.0f\n", day, daySum / 24, dayMin, dayMax, dayDistance / 24);
  }
  const double n = double(velocityDiff.size());
  const MonthlyFit fit = FitMonthlyTerm(days, velocityDiff);
  std::printf("passes: %.0f\n", n);
  std::printf("mean difference: %.2f km/h; mean of its size: %.2f km/h\n", sumDiff / n, sumAbsDiff / n);
  std::printf("maximum size: %.2f km/h (day %.4f)\n", maxAbsDiff, maxAt);
  std::printf("monthly term (synodic month fit): amplitude %.2f km/h, offset %.2f km/h, rms left %.2f km/h\n",
              fit.amplitude, fit.mean, fit.residualRms);
  std::printf("largest distance difference: %.0f km\n", maxAbsDistanceDiff);
  if (!check) return 0;
  const bool ok = maxAbsDiff > 35 && maxAbsDiff < 50 && fit.amplitude > 35 && fit.amplitude < 50 &&
                  fit.residualRms < 0.25 * fit.amplitude;
  std::printf("%s\n", ok ? "monthly term shown" : "FAILED: the difference does not show the monthly term");
  return ok ? 0 : 1;
}
