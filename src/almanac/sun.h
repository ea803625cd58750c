#pragma once
// The Sun's place from a low-precision mean-element solar theory (mean longitude and mean
// anomaly linear in time, a two-term equation of the centre, a fixed eccentricity and
// obliquity), and the angle helpers of every event time.
#include "almanac/almanac_values.h"
#include "textio/device.h"

namespace heliovel {

// SunPassSetup: writes a's working latitude and longitude (degrees, north and west positive,
// as given), then the solar constants in their order: pi, obliquity (radians), the mean
// longitude and mean anomaly at the epoch (radians) and their rates (radians per day), the
// orbit's eccentricity and the half-minute clock angle (radians).
void SunPassSetup(AlmanacValues& a, double latitudeDeg, double longitudeDeg);

// SunPosition: reads dayNumber (days) and the solar constants; writes the Sun's mean and true
// longitude (radians), distance (AU), declination and right ascension (radians; the latter
// two as the body positioned last).
void SunPosition(AlmanacValues& a);

// SunDeclinationRounding: reads bodyDeclination (radians) and degToRad; writes
// sunDeclinationDegrees, the declination in degrees cut to hundredths with ties toward plus
// infinity.
void SunDeclinationRounding(AlmanacValues& a);

// PrintSunPositionLine: the "DECL"/"DIST" line of sunDeclinationDegrees and sunDistance.
void PrintSunPositionLine(Screen& out, const AlmanacValues& a);

// QuadrantArctan: the direction of the point (x, y), radians in [0, 2pi).
double QuadrantArctan(double y, double x);

// HourAngleToClock: the zone clock angle (radians, [0, 2pi)) at which the body positioned
// last has hour angle h (radians, negative before its transit).
double HourAngleToClock(const AlmanacValues& a, double hourAngle);

// SplitClockAngle: a clock angle (radians) as whole hours and minutes, with no reduction into
// a day.
struct ClockTime {
  double hours;
  double minutes;
};
ClockTime SplitClockAngle(const AlmanacValues& a, double clockAngle);

}  // namespace heliovel
