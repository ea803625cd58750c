/*
 * Turns the Sun's distance, pass by pass, into a separation velocity, an acceleration and a
 * Doppler velocity, and prints them. AdvanceHourlyVelocity subtracts the distance kept in
 * DopplerState from this pass's, then corrects both for the observer's place on the turning Earth;
 * AdvanceDopplerAnswer scales the difference of the corrected distances by a cosine of
 * declination. Both leave values in the state for the next pass, so the passes must run once each
 * and in order, with the printing after the computing.
 */
#include "doppler/velocity.h"

#include <array>
#include <cmath>

#include "almanac/calendar.h"
#include "textio/break_check.h"

namespace heliovel {
namespace {

// Pass 24 also looks up the label one hour later, k + 1 = 25, hence the 25th entry.
constexpr std::array<std::string_view, 25> kHourLabels = {
    "00:00", "01:00", "02:00", "03:00", "04:00", "05:00", "06:00", "07:00", "08:00", "09:00", "10:00", "11:00", "12:00",
    "13:00", "14:00", "15:00", "16:00", "17:00", "18:00", "19:00", "20:00", "21:00", "22:00", "23:00", ""};

// The velocity is a change over one pass, an hour; the acceleration turns km/h per hour into
// m/s^2 (1000 m to the km, 3600^2 s^2 to the square hour).
constexpr double kHoursPerPass = 1;
constexpr double kMetresPerKm = 1000;
constexpr double kSquareSecondsPerSquareHour = 12960000;

constexpr int kHourAngles = 25;

// The cosine of hour angle k's radians, std::cos(HourAngleDeg(k) / kDegreesPerRadian): the 25
// of them are taken once per program.
double HourAngleCosine(int k) {
  static const std::array<double, kHourAngles> kCosines = [] {
    std::array<double, kHourAngles> c{};
    for (int i = 1; i <= kHourAngles; ++i) {
      c[static_cast<std::size_t>(i - 1)] = std::cos(HourAngleDeg(i) / kDegreesPerRadian);
    }
    return c;
  }();
  // An index outside 1 to 25 would leave the table, so the cosine is computed directly: pass 25
  // would ask for k + 1 = 26, which is 375 degrees.
  if (k >= 1 && k <= kHourAngles) return kCosines[static_cast<std::size_t>(k - 1)];
  return std::cos(HourAngleDeg(k) / kDegreesPerRadian);
}

// Law of cosines, terms in this order: r^2, D^2, 2rD, times the cosine of the hour angle, D^2
// minus it, r^2 plus that, then the power 0.5.
double CorrectedDistance(double r, double d, double hourAngleCosine) {
  const double r2 = r * r;
  const double d2 = d * d;
  const double twoRD = 2 * r * d;
  const double term = twoRD * hourAngleCosine;
  // With r = 3, d = 5 and a cosine of 1 this is 25 - 30 = -5, and the result is the root of 4, 2
  // or d - r; a cosine of -1 gives 8, d + r.
  const double inner = d2 - term;
  return std::pow(r2 + inner, 0.5);
}

}  // namespace

double HourAngleDeg(int k) { return 15.0 * (k - 1); }
std::string_view HourLabel(int k) { return kHourLabels[static_cast<std::size_t>(k - 1)]; }

HourlyFigures AdvanceHourlyVelocity(DopplerState& state, double sunDistanceAu, double rotationRadiusKm, int k) {
  HourlyFigures f{};
  f.firstPass = state.previousSunDistanceAu == 0;
  // A stored distance of 0 means that no pass has run yet; left at 0, it would make the first
  // velocity the whole Earth-Sun distance.
  if (f.firstPass) state.previousSunDistanceAu = 1;
  f.d1 = kKmPerAu * sunDistanceAu;
  f.d2 = kKmPerAu * state.previousSunDistanceAu;
  // Saved before the next line overwrites it. From 100 to 87.04 km/h the acceleration is 12.96 *
  // 1000 / 12960000 = 0.001 m/s^2, positive for a falling velocity because the new one is
  // subtracted from the old.
  const double u = state.geocentricVelocityKmh;
  state.geocentricVelocityKmh = f.d1 - f.d2;
  double a = (u - state.geocentricVelocityKmh) / kHoursPerPass;
  a = a * kMetresPerKm / kSquareSecondsPerSquareHour;
  f.acceleration = a;
  f.s1 = CorrectedDistance(rotationRadiusKm, f.d1, HourAngleCosine(k));
  f.s2 = CorrectedDistance(rotationRadiusKm, f.d2, HourAngleCosine(k + 1));
  state.correctedDistanceKm = f.s1;
  state.correctedDistanceLaterKm = f.s2;
  f.corrected = f.s1 - f.s2;
  // Must stay after d2, which needs the distance of the pass before.
  state.previousSunDistanceAu = sunDistanceAu;
  return f;
}

double AdvanceDopplerAnswer(DopplerState& state, double s1, double s2, double sunDeclinationDegrees) {
  // This is the declination kept by the previous call: sunDeclinationDegrees takes effect one pass
  // later, so it is stored only after x is taken.
  const double x = state.previousDeclinationDeg / kDegreesPerRadian;
  // The rounded declination stays the same for hours at a time: its cosine with it.
  const double cosX = CosineOf(state.previousDeclinationCosine, x);
  state.dopplerVelocityKmh = cosX * s1 - cosX * s2;
  state.previousDeclinationDeg = sunDeclinationDegrees;
  return state.dopplerVelocityKmh;
}

void PrintHourlyVelocity(Screen& out, const HourPassState& s, const HourlyFigures& f) {
  // hourCounter must be 1 to 24, because the later line looks up k + 1 and HourLabel does not
  // check its index.
  const int k = static_cast<int>(s.dayRun.hourCounter);
  if (f.firstPass) {
    out.EndLine();
    out.EndLine();
  }
  out.EndLine();
  out.EndLine();
  out.PrintTab(6);
  out.PrintText(WeekdayName(s.almanac.weekdayIndex));
  out.PrintNumber(s.dayRun.currentDay);
  out.PrintText("    ");
  out.PrintText(MonthName(s.dayRun.currentMonth));
  out.PrintNumber(s.dayRun.currentYear);
  out.EndLine();
  out.EndLine();
  out.PrintText(" Geocentric Earth-Sun Distance (Km) =");
  out.PrintNumber(f.d1);
  out.EndLine();
  out.PrintText("        (1 Hour Later)              =");
  out.PrintNumber(f.d2);
  out.EndLine();
  out.PrintText(" Geocentric Orbital Separation Vel  =");
  out.PrintNumber(s.doppler.geocentricVelocityKmh);
  out.PrintText(" Km/Hr.");
  out.EndLine();
  out.PrintText(" Geocentric Earth accleration       =");
  out.PrintNumber(f.acceleration);
  out.PrintText(" meters/sec^2");
  out.EndLine();

  BreakCheck();
  out.EndLine();
  out.PrintText("Earth-Sun Distance corrected for:");
  out.EndLine();
  out.PrintText("Time, and Lat. Long.   = ");
  out.PrintNumber(f.s1);
  out.PrintText("  HourAngle ");
  out.PrintNumber(HourAngleDeg(k));
  out.PrintText(" Time:");
  out.PrintText(HourLabel(k));
  out.EndLine();
  out.PrintText("    (1 Hour Later)     = ");
  out.PrintNumber(f.s2);
  out.PrintText("  HourAngle ");
  out.PrintNumber(HourAngleDeg(k + 1));
  out.PrintText(" Time:");
  out.PrintText(HourLabel(k + 1));
  out.EndLine();
  out.PrintText("Corrected Earth-Sun Separation Vel. =");
  out.PrintNumber(f.corrected);
  out.PrintText(" Km/Hr");
  out.EndLine();
}

void PrintDopplerAnswer(Screen& out, const DopplerState& state) {
  BreakCheck();
  out.EndLine();
  out.PrintText("Earth-Sun Doppler Vel corrected for:       (answer)");
  out.EndLine();
  out.PrintText("Solar time, earth tilt, and Lat. Long. = ");
  out.PrintNumber(state.dopplerVelocityKmh);
  out.PrintText(" Km/Hr");
  out.EndLine();
}

}  // namespace heliovel
