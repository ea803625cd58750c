#pragma once
// The Moon from a truncated trigonometric lunar series (mean elements linear in time, six
// periodic terms in longitude and four in latitude): position, rise, set and transit, phase
// and mean age.
#include "almanac/almanac_values.h"
#include "almanac/sun.h"
#include "textio/device.h"

namespace heliovel {

// MoonPosition: at day count t (dayNumber's scale, days), from the solar constants and the
// obliquity; writes the mean arguments, the ecliptic longitude and latitude, and the right
// ascension and declination (radians, as the body positioned last).
void MoonPosition(AlmanacValues& a, double t);

// MoonEvent: with moonEventKind -1 (rise), 1 (set) or 0 (transit) and moonEventClock = pi,
// iterates on the event's clock angle (radians) from dayNumber, the zone and the working
// site; leaves it in moonEventClock, or moonEventKind 1000 when the event is not found in 5
// positions.
void MoonEvent(AlmanacValues& a);

// MoonPhaseAndAge: the Moon's mean arguments and ecliptic longitude at dayNumber against
// sunTrueLongitude (its latitude and equatorial place, which the phase does not use, are left
// as they were); writes moonPhase (a fraction) and moonMeanAge (days), both cut to hundredths.
void MoonPhaseAndAge(AlmanacValues& a);

// A Moon event's line part: found, and its zone clock time (hours, minutes) rounded by the
// half minute.
struct MoonEventTime {
  bool found;
  ClockTime time;
};

// What the Moon block prints: rise, set and transit, phase (a fraction) and mean age (days).
struct MoonFigures {
  MoonEventTime rise, set, transit;
  double phase;
  double meanAge;
};

// ComputeMoonBlock: the rise, set and transit searches (MoonEvent), in this order, then
// MoonPhaseAndAge; leaves the Moon as the body positioned last.
MoonFigures ComputeMoonBlock(AlmanacValues& a);
// PrintMoonBlock: the "MOON" heading, rise and set line, transit line, phase and age line of
// m, with a break check before each part after the heading.
void PrintMoonBlock(Screen& out, const MoonFigures& m);
// MoonBlock: ComputeMoonBlock, then PrintMoonBlock.
void MoonBlock(Screen& out, AlmanacValues& a);

}  // namespace heliovel
