#include "almanac/sun_events.h"

#include <cmath>

#include "textio/break_check.h"

namespace heliovel {
namespace {

const double kRiseSetSine = double(-0.014539f);     // 50' below the horizon
const double kNauticalSine = double(-0.20791f);     // -12 degrees
const double kAstronomicalSine = double(-0.30902f); // -18 degrees
const double kDriftFactor = double(0.00274f);       // ecliptic longitude per radian of hour angle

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
  const SineCosineMemo& phi = SineCosineOf(a.latitudeSineCosine, a.latitude);
  const SineCosineMemo& delta = SineCosineOf(a.declinationSineCosine, a.bodyDeclination);
  const double c = (altitudeSine - phi.sine * delta.sine) / (phi.cosine * delta.cosine);
  double h0 = 0;
  if (std::fabs(c) <= 1) h0 = QuadrantArctan(std::sqrt(1 - c * c), c);
  return {c, h0};
}

namespace {

// SunEventPair's times; the morning one only when withMorning (the nautical twilight prints
// only its evening).
EventPair EventTimes(const AlmanacValues& a, double altitudeSine, bool withMorning) {
  const RiseSet rs = RiseSetTest(a, altitudeSine);
  if (!(std::fabs(rs.c) < 1)) return {false, {}, {}};
  const double h0 = rs.h0;
  const SineCosineMemo& phi = SineCosineOf(a.latitudeSineCosine, a.latitude);
  const double cosDelta = CosineOf(a.declinationCosine, a.bodyDeclination);
  const double correction = kDriftFactor * h0 * SineOf(a.obliquitySine, a.obliquity) *
                            CosineOf(a.trueLongitudeCosine, a.sunTrueLongitude) * phi.sine /
                            (std::sin(h0) * phi.cosine * (cosDelta * cosDelta * cosDelta));
  ClockTime morning{};
  if (withMorning) morning = SplitClockAngle(a, HourAngleToClock(a, -h0) + correction + a.halfMinuteAngle);
  const double te = HourAngleToClock(a, h0);
  const ClockTime evening = SplitClockAngle(a, te + correction + a.halfMinuteAngle);
  return {true, morning, evening};
}

}  // namespace

EventPair SunEventPair(const AlmanacValues& a, double altitudeSine) { return EventTimes(a, altitudeSine, true); }

void SunEvents(Screen& out, const AlmanacValues& a) {
  const EventPair riseSet = SunEventPair(a, kRiseSetSine);
  out.PrintText("RISE");
  if (riseSet.happened) PrintTime(out, riseSet.morning); else PrintNoTime(out);
  out.PrintText("   SET");
  if (riseSet.happened) PrintTime(out, riseSet.evening); else PrintNoTime(out);
  out.EndLine();

  BreakCheck();
  out.PrintTab(12);
  out.PrintText("TRANSIT");
  // Written as "not within" so that a declination that is no longer a number has no transit.
  if (!(std::fabs(a.latitude - a.bodyDeclination) <= a.pi / 2)) {
    PrintNoTime(out);
  } else {
    PrintTime(out, SplitClockAngle(a, HourAngleToClock(a, 0)));
  }
  out.EndLine();

  BreakCheck();
  const EventPair nautical = EventTimes(a, kNauticalSine, false);
  if (nautical.happened) {
    PrintTime(out, nautical.evening);
    out.EndLine();
  }

  BreakCheck();
  out.EndLine();
  out.PrintTab(12);
  out.PrintText("ASTRONOMICAL TWILIGHT");
  out.EndLine();
  const EventPair astronomical = SunEventPair(a, kAstronomicalSine);
  out.PrintText("STARTS ");
  if (astronomical.happened) PrintTime(out, astronomical.morning); else PrintNoTime(out);
  out.PrintText("  ENDS");
  if (astronomical.happened) PrintTime(out, astronomical.evening); else PrintNoTime(out);
  out.EndLine();
}

}  // namespace heliovel
