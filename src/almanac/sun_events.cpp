/*
 * Finds when the Sun crosses given altitudes and the meridian, then prints those times.
 * ComputeSunEvents works from one Sun position already in AlmanacValues: RiseSetTest gives the
 * hour angle, EventTimes converts and corrects it, and SunEventTimes carries the results to
 * PrintSunEvents. The working latitude must be in radians by then. Although the values are passed
 * as const, their sine and cosine memos may be refilled, so threads must not share one object
 * without a lock.
 */
#include "almanac/sun_events.h"

#include <cmath>

#include "textio/break_check.h"

namespace heliovel {
namespace {

const double kRiseSetSine = double(-0.014539f);      // 50' below the horizon
const double kNauticalSine = double(-0.20791f);      // -12 degrees
const double kAstronomicalSine = double(-0.30902f);  // -18 degrees
// The Sun's 0.0172 radian a day spread over the 2pi of one turn.
const double kDriftFactor = double(0.00274f);        // ecliptic longitude per radian of hour angle

void PrintTime(Screen& out, const ClockTime& t) {
  out.PrintNumber(t.hours);
  out.PrintNumber(t.minutes);
  out.PrintText(kTimeLabel);
}

void PrintNoTime(Screen& out) {
  out.PrintText(kNoEventMark);
  out.PrintText(kNoEventMark);
  out.PrintText(kTimeLabel);
}

}  // namespace

RiseSet RiseSetTest(const AlmanacValues& a, double altitudeSine) {
  // phi and delta refer to two separate memos; with a shared one, the second call would overwrite
  // the first result.
  const SineCosineMemo& phi = SineCosineOf(a.latitudeSineCosine, a.latitude);
  const SineCosineMemo& delta = SineCosineOf(a.declinationSineCosine, a.bodyDeclination);
  const double c = (altitudeSine - phi.sine * delta.sine) / (phi.cosine * delta.cosine);
  double h0 = 0;
  // The root is not negative, so the angle lies from 0 to pi: c = 0 gives pi/2, six hours from
  // transit.
  if (std::fabs(c) <= 1) h0 = QuadrantArctan(std::sqrt(1 - c * c), c);
  return {c, h0};
}

namespace {

// SunEventPair's times; the morning one only when withMorning (the nautical twilight prints
// only its evening).
EventPair EventTimes(const AlmanacValues& a, double altitudeSine, bool withMorning) {
  const RiseSet rs = RiseSetTest(a, altitudeSine);
  // Stricter than the test in RiseSetTest: at c = 1 or -1 the sine of h0 vanishes and the
  // correction would divide by it. Written with a negation so that NaN also counts as no event.
  if (!(std::fabs(rs.c) < 1)) return {false, {}, {}};
  const double h0 = rs.h0;
  const SineCosineMemo& phi = SineCosineOf(a.latitudeSineCosine, a.latitude);
  const double cosDelta = CosineOf(a.declinationCosine, a.bodyDeclination);
  const double correction = kDriftFactor * h0 * SineOf(a.obliquitySine, a.obliquity) *
                            CosineOf(a.trueLongitudeCosine, a.sunTrueLongitude) * phi.sine /
                            (std::sin(h0) * phi.cosine * (cosDelta * cosDelta * cosDelta));
  ClockTime morning{};
  // The correction has one sign for both events: at a northern latitude with the Sun moving north,
  // rise and set both come later. The half minute turns the later cut to whole minutes into
  // rounding.
  if (withMorning) morning = SplitClockAngle(a, HourAngleToClock(a, -h0) + correction + a.halfMinuteAngle);
  const double te = HourAngleToClock(a, h0);
  const ClockTime evening = SplitClockAngle(a, te + correction + a.halfMinuteAngle);
  return {true, morning, evening};
}

}  // namespace

EventPair SunEventPair(const AlmanacValues& a, double altitudeSine) { return EventTimes(a, altitudeSine, true); }

SunEventTimes ComputeSunEvents(const AlmanacValues& a) {
  SunEventTimes t{};
  t.riseSet = SunEventPair(a, kRiseSetSine);
  // Written as "not within" so that a declination that is no longer a number has no transit.
  t.transitHappened = std::fabs(a.latitude - a.bodyDeclination) <= a.pi / 2;
  // Hour angle 0 needs no drift correction; the half minute is not added either, so the minute is
  // cut.
  if (t.transitHappened) t.transit = SplitClockAngle(a, HourAngleToClock(a, 0));
  t.nautical = EventTimes(a, kNauticalSine, false);
  t.astronomical = SunEventPair(a, kAstronomicalSine);
  return t;
}

void PrintSunEvents(Screen& out, const SunEventTimes& t) {
  out.PrintText("RISE");
  if (t.riseSet.happened)
    PrintTime(out, t.riseSet.morning);
  else
    PrintNoTime(out);
  out.PrintText("   SET");
  if (t.riseSet.happened)
    PrintTime(out, t.riseSet.evening);
  else
    PrintNoTime(out);
  out.EndLine();

  BreakCheck();
  out.PrintTab(12);
  out.PrintText("TRANSIT");
  if (t.transitHappened)
    PrintTime(out, t.transit);
  else
    PrintNoTime(out);
  out.EndLine();

  BreakCheck();
  // Unlike the other events, a missing nautical twilight drops its whole line instead of printing
  // marks.
  if (t.nautical.happened) {
    PrintTime(out, t.nautical.evening);
    out.EndLine();
  }

  BreakCheck();
  out.EndLine();
  out.PrintTab(12);
  out.PrintText("ASTRONOMICAL TWILIGHT");
  out.EndLine();
  out.PrintText("STARTS ");
  if (t.astronomical.happened)
    PrintTime(out, t.astronomical.morning);
  else
    PrintNoTime(out);
  out.PrintText("  ENDS");
  if (t.astronomical.happened)
    PrintTime(out, t.astronomical.evening);
  else
    PrintNoTime(out);
  out.EndLine();
}

void SunEvents(Screen& out, const AlmanacValues& a) { PrintSunEvents(out, ComputeSunEvents(a)); }

}  // namespace heliovel
