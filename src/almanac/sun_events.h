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

// SunEvents: the rise and set, transit, nautical twilight and astronomical twilight lines of
// the Sun positioned last (SunPosition) at the working latitude; reads a only.
void SunEvents(Screen& out, const AlmanacValues& a);

}  // namespace heliovel
