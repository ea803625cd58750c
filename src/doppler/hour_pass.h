#pragma once
// The computing half of the hour pass: the date, the Sun and the Doppler figures, without a
// line of output. The interactive pass prints from it; the printouts run it alone.
#include "doppler/hour_pass_state.h"
#include "doppler/velocity.h"

namespace heliovel {

// What one hour pass computes for the Doppler answer (AU, degrees, km, km/h, m/s^2).
struct HourFigures {
  double currentDay = 0;             // day of the month with the pass's hour fraction
  double zoneMeridianDeg = 0;        // whole degrees west, with the daylight-saving shift
  double sunDistanceAu = 0;          // R of the pass
  double sunDeclinationDeg = 0;      // rounded to hundredths, as the report prints it
  double geocentricVelocityKmh = 0;  // D1 - D2
  HourlyFigures hourly{};            // D1, D2, acceleration, S1, S2, corrected velocity
  double dopplerVelocityKmh = 0;     // the answer
};

// ComputeHourPass: reads the date and hourCounter in s.dayRun (BeginHourPass) and the site in
// s.site (degrees, with its geometry in km); runs, in this order, SunPassSetup,
// CalendarCompute, SunPosition, SunDeclinationRounding, AdvanceHourlyVelocity and
// AdvanceDopplerAnswer. Writes s.almanac (the values the Sun events and the Moon block start
// from) and advances s.doppler from pass to pass.
HourFigures ComputeHourPass(HourPassState& s);

}  // namespace heliovel
