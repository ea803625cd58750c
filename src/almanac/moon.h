#pragma once
// The Moon from a compact lunar theory: position, rise, set and transit, phase and mean age.
#include "driver/program_state.h"

namespace heliovel {

// MoonPosition: the mean arguments, ecliptic longitude and latitude, and right ascension and
// declination (radians, as the body positioned last) at day count t (dayNumber's scale).
void MoonPosition(AlmanacValues& a, double t);

// MoonEvent: with moonEventKind -1 (rise), 1 (set) or 0 (transit) and moonEventClock = pi,
// iterates on the event's clock angle; leaves it in moonEventClock, or moonEventKind 1000
// when the event is not found in 5 positions.
void MoonEvent(AlmanacValues& a);

// MoonPhaseAndAge: the Moon's mean arguments and ecliptic longitude at dayNumber (its
// latitude and equatorial place, which the phase does not use, are left as they were);
// moonPhase and moonMeanAge cut to hundredths.
void MoonPhaseAndAge(AlmanacValues& a);

// MoonBlock: the "MOON" heading, rise and set line, transit line, phase and age line.
void MoonBlock(ProgramState& s);

}  // namespace heliovel
