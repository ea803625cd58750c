#include "almanac/moon.h"

#include <cmath>

#include "almanac/sun.h"
#include "almanac/sun_events.h"
#include "textio/break_check.h"

namespace heliovel {
namespace {

const double kMicroRadian = double(1e-6f);
const double kMoonAltitudeSine = double(0.0019441f);
const double kTolerance = double(0.0001f);  // radians of clock angle
const double kStepFactor = double(1.035f);
const double kSynodicHundredths = double(2953.06f);
constexpr double kNotFound = 1000;
constexpr int kIterationLimit = 5;

void EventPart(Screen& out, const AlmanacValues& a) {
  if (a.moonEventKind == kNotFound) {
    out.PrintText(kNoEventMark);
    out.PrintText(kNoEventMark);
  } else {
    const ClockTime t = SplitClockAngle(a, a.moonEventClock + a.halfMinuteAngle);
    out.PrintNumber(t.hours);
    out.PrintNumber(t.minutes);
  }
  out.PrintText(kTimeLabel);
}

void FindEvent(AlmanacValues& a, double kind) {
  a.moonEventKind = kind;
  a.moonEventClock = a.pi;
  MoonEvent(a);
}

}  // namespace

void MoonPosition(AlmanacValues& a, double t) {
  const double mp = 0.228027146 * t + 1.5473615;
  const double m = a.sunMeanAnomalyRate * t + a.sunMeanAnomalyAtEpoch;
  const double lp = 0.229971502 * t + 1.3640104;
  const double d = 0.212768711 * t + 2.7634272;
  const double f = 0.230895721 * t + 4.9960811;
  a.moonMeanAnomaly = mp;
  a.moonMeanLongitude = lp;
  a.moonElongation = d;
  a.moonArgumentOfLatitude = f;

  double sum = 109760 * std::sin(mp) - 22236 * std::sin(mp - 2 * d);
  sum = 11490 * std::sin(2 * d) + sum + 3728 * std::sin(2 * mp);
  sum = sum - 3232 * std::sin(m) - 1996 * std::sin(2 * f);
  const double lambda = kMicroRadian * sum + lp;
  a.moonLongitude = lambda;

  double b = 89503 * std::sin(f) + 4897 * std::sin(mp + f);
  b = 4847 * std::sin(mp - f) - 3023 * std::sin(f - 2 * d) + b;
  const double beta = kMicroRadian * b;
  a.moonLatitude = beta;

  const double eps = a.obliquity;
  const double y = std::cos(beta) * std::sin(lambda) * std::cos(eps) - std::sin(beta) * std::sin(eps);
  const double x = std::cos(beta) * std::cos(lambda);
  const double alpha = QuadrantArctan(y, x);
  a.bodyRightAscension = alpha;
  const double sinDelta = std::cos(beta) * std::sin(lambda) * std::sin(eps) + std::sin(beta) * std::cos(eps);
  const double cosDelta = std::cos(beta) * std::cos(lambda) / std::cos(alpha);
  double delta = QuadrantArctan(sinDelta, cosDelta);
  if (delta > a.pi) delta = delta - a.twoPi;
  a.bodyDeclination = delta;
}

void MoonEvent(AlmanacValues& a) {
  const double kind = a.moonEventKind;
  double tau = a.moonEventClock;
  for (int r = 1; r <= kIterationLimit; ++r) {
    const double previous = tau;
    const double t = (a.dayNumber - a.longitudeNoonOffset) + (a.zoneMeridian + tau) / a.twoPi;
    MoonPosition(a, t);
    if (std::fabs(a.latitude - a.bodyDeclination) > a.pi / 2) break;
    double h0 = 0;
    if (kind != 0) {
      const RiseSet rs = RiseSetTest(a, kMoonAltitudeSine);
      if (!(std::fabs(rs.c) <= 1)) break;
      h0 = rs.h0;
    }
    const double h = kind * h0;
    tau = HourAngleToClock(a, h);
    if (std::fabs(tau - previous) < kTolerance) {
      a.moonEventClock = tau;
      return;
    }
    tau = (tau - previous) * kStepFactor + previous;
    while (tau < 0) tau = tau + a.twoPi;
  }
  a.moonEventClock = tau;
  a.moonEventKind = kNotFound;
}

void MoonPhaseAndAge(AlmanacValues& a) {
  MoonPosition(a, a.dayNumber);
  const double e = a.moonLongitude - a.sunTrueLongitude;
  a.moonPhase = std::floor((std::cos(a.pi - e) + 1) * 50) / 100;
  const double dr = QuadrantArctan(std::sin(a.moonElongation), std::cos(a.moonElongation));
  a.moonMeanAge = std::floor(dr * kSynodicHundredths / a.twoPi) / 100;
}

void MoonBlock(Screen& out, AlmanacValues& a) {  out.PrintTab(19);
  out.PrintText("MOON");
  out.EndLine();

  BreakCheck();
  out.PrintText("RISE");
  FindEvent(a, -1);
  EventPart(out, a);
  BreakCheck();
  out.PrintText("  SET");
  FindEvent(a, 1);
  EventPart(out, a);
  out.EndLine();

  BreakCheck();
  out.PrintTab(8);
  out.PrintText("TRANSIT");
  FindEvent(a, 0);
  EventPart(out, a);
  out.EndLine();

  BreakCheck();
  MoonPhaseAndAge(a);
  out.PrintText("PHASE");
  out.PrintNumber(a.moonPhase);
  out.PrintText("   MEAN AGE");
  out.PrintNumber(a.moonMeanAge);
  out.PrintText("DAYS");
  out.EndLine();
}

}  // namespace heliovel
