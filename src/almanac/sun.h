#pragma once
// The Sun's place from a compact solar theory, and the angle helpers of every event time.
#include "driver/program_state.h"

namespace heliovel {

// SunPassSetup: working latitude and longitude (degrees) from the site, then the solar
// constants in their order.
void SunPassSetup(ProgramState& s);

// SunPosition: from dayNumber, the Sun's mean and true longitude, distance (AU), declination
// and right ascension (radians; the latter two as the body positioned last).
void SunPosition(ProgramState& s);

// SunDeclinationRounding: sunDeclinationDegrees, the declination in degrees cut to
// hundredths with ties toward plus infinity.
void SunDeclinationRounding(ProgramState& s);

// PrintSunPositionLine: the "DECL"/"DIST" line of the Sun computed last.
void PrintSunPositionLine(ProgramState& s);
// SunPositionLine: SunPosition, the rounded declination and PrintSunPositionLine.
void SunPositionLine(ProgramState& s);

// QuadrantArctan: the direction of the point (x, y), radians in [0, 2pi).
double QuadrantArctan(double y, double x);

// HourAngleToClock: the zone clock angle (radians, [0, 2pi)) at which the body positioned
// last has hour angle h (radians, negative before its transit).
double HourAngleToClock(const AlmanacValues& a, double hourAngle);

// SplitClockAngle: a clock angle as whole hours and minutes, with no reduction into a day.
struct ClockTime {
  double hours;
  double minutes;
};
ClockTime SplitClockAngle(const AlmanacValues& a, double clockAngle);

}  // namespace heliovel
