#pragma once
// The hourly Earth-Sun section: geocentric distance, its change over the hour, the distances
// corrected for the observer's rotation, and the answer, the Doppler velocity.
#include <string_view>

#include "doppler/hour_pass_state.h"
#include "textio/device.h"

namespace heliovel {

// HourAngleDeg, HourLabel: the hour angle (degrees) and clock label of hour pass k = 1..25
// (entry 25: 360 and "").
double HourAngleDeg(int k);
std::string_view HourLabel(int k);

// The figures of one hour pass (km, km/h, m/s^2).
struct HourlyFigures {
  bool firstPass;       // the first pass since the program started
  double d1;            // geocentric distance now
  double d2;            // the previous pass's distance (1 AU at the first pass)
  double acceleration;  // previous velocity minus the new one, in m/s^2
  double s1;            // corrected distance at hour angle k
  double s2;            // corrected distance of d2 at hour angle k + 1
  double corrected;     // s1 - s2
};

// AdvanceHourlyVelocity: the velocity steps of pass k for a Sun distance (AU) and rotation
// radius (km). Reads and writes state's previous distance (AU), geocentric velocity (km/h),
// S1 and S2 (km); gives the pass's figures.
HourlyFigures AdvanceHourlyVelocity(DopplerState& state, double sunDistanceAu, double rotationRadiusKm, int k);

// AdvanceDopplerAnswer: the answer (km/h) from S1 and S2 (km) and state's previous
// declination; writes it to state.dopplerVelocityKmh, then keeps this pass's declination
// (degrees) for the next.
double AdvanceDopplerAnswer(DopplerState& state, double s1, double s2, double sunDeclinationDegrees);

// PrintHourlyVelocity: the hourly section's lines for the figures of pass s.dayRun.hourCounter
// (the date from s.dayRun, the weekday from s.almanac, the velocity from s.doppler).
void PrintHourlyVelocity(Screen& out, const HourPassState& s, const HourlyFigures& f);
// PrintDopplerAnswer: the answer's lines, state.dopplerVelocityKmh (km/h).
void PrintDopplerAnswer(Screen& out, const DopplerState& state);

}  // namespace heliovel
