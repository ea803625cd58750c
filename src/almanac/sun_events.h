#pragma once
// Sunrise, sunset, transit and twilights.
#include "almanac/sun.h"

namespace heliovel {

// RiseSetTest: c, the cosine of the hour angle at which the body positioned last has the
// given altitude sine at the working latitude (radians), and H0 = arccos c (radians) when
// |c| <= 1.
struct RiseSet {
  double c;
  double h0;
};
RiseSet RiseSetTest(const AlmanacValues& a, double altitudeSine);

// SunEventPair: the morning and evening zone clock times (hours, minutes) at which the Sun
// positioned last has the given altitude sine, corrected for the drift of the declination and
// rounded by the half minute; happened is false when |c| >= 1.
struct EventPair {
  bool happened;
  ClockTime morning;
  ClockTime evening;
};
EventPair SunEventPair(const AlmanacValues& a, double altitudeSine);

// The times the Sun events' lines print: rise and set, transit (when the Sun crosses the
// meridian within the sky), the nautical twilight's evening and the astronomical twilight.
struct SunEventTimes {
  EventPair riseSet;
  bool transitHappened;
  ClockTime transit;
  EventPair nautical;  // its morning is not computed
  EventPair astronomical;
};

// ComputeSunEvents: the event times of the Sun positioned last (SunPosition) at the working
// latitude; reads a only.
SunEventTimes ComputeSunEvents(const AlmanacValues& a);
// PrintSunEvents: the rise and set, transit, nautical twilight and astronomical twilight
// lines of t, with a break check before each line after the first.
void PrintSunEvents(Screen& out, const SunEventTimes& t);
// SunEvents: ComputeSunEvents, then PrintSunEvents.
void SunEvents(Screen& out, const AlmanacValues& a);

}  // namespace heliovel
