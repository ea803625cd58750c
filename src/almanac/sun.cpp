/*
 * Places the Sun for one day number and turns hour angles into clock times. SunPassSetup loads the
 * constants, SunPosition derives longitude, distance, declination and right ascension from them,
 * and the results stay in the shared AlmanacValues. HourAngleToClock reads the right ascension and
 * mean longitude left there, so SunPosition must run first for the same day. twoPi and degToRad
 * are read here but not set by SunPassSetup.
 */
#include "almanac/sun.h"

#include <cmath>

namespace heliovel {

void SunPassSetup(AlmanacValues& a, double latitudeDeg, double longitudeDeg) {
  a.latitude = latitudeDeg;
  a.longitude = longitudeDeg;
  a.pi = kAlmanacPi;
  a.obliquity = double(0.409095f);
  a.sunMeanLongitudeAtEpoch = 4.88376619;
  a.sunMeanLongitudeRate = 0.017202791;
  a.sunMeanAnomalyAtEpoch = 6.23471229;
  a.sunMeanAnomalyRate = 0.01720197;
  a.orbitEccentricity = double(0.016728f);
  a.halfMinuteAngle = double(0.00218f);
}

void SunPosition(AlmanacValues& a) {
  const double d = a.dayNumber;
  const double e = a.orbitEccentricity;
  const double m = a.sunMeanAnomalyRate * d + a.sunMeanAnomalyAtEpoch;
  double l = a.sunMeanLongitudeRate * d + a.sunMeanLongitudeAtEpoch;
  l = QuadrantArctan(std::sin(l), std::cos(l));
  a.sunMeanLongitude = l;
  // The equation of the centre, at most about 0.034 radian, is added to the anomaly for the
  // distance and to the longitude for the direction. The true longitude is not reduced again, so
  // it may fall slightly outside one turn.
  const double c = (2 * e) * SineOf(a.sunMeanAnomalySine, m) + (e * e * 1.25) * std::sin(2 * m);
  const double v = m + c;
  a.sunTrueLongitude = l + c;
  a.sunDistance = (1 - e * e) / (e * std::cos(v) + 1);
  const SineCosineMemo& eps = SineCosineOf(a.obliquitySineCosine, a.obliquity);
  const double sinDecl = std::sin(a.sunTrueLongitude) * eps.sine;
  double decl = QuadrantArctan(sinDecl, std::sqrt(1 - sinDecl * sinDecl));
  // QuadrantArctan has no negative results: a declination of -0.4 arrives as 5.883 and becomes
  // -0.4 again here.
  if (decl > a.pi) decl = decl - a.twoPi;
  a.bodyDeclination = decl;
  a.bodyRightAscension = QuadrantArctan(std::sin(a.sunTrueLongitude) * eps.cosine, std::cos(a.sunTrueLongitude));
}

void SunDeclinationRounding(AlmanacValues& a) {
  a.sunDeclinationDegrees = std::floor(a.bodyDeclination * 100 / a.degToRad + 0.5) / 100;
}

void PrintSunPositionLine(Screen& out, const AlmanacValues& a) {
  out.PrintTab(5);
  out.PrintText("DECL ");
  out.PrintNumber(a.sunDeclinationDegrees);
  out.PrintText("DIST");
  out.PrintNumber(a.sunDistance);
  out.EndLine();
}

double QuadrantArctan(double y, double x) {
  const double pi = kAlmanacPi;
  double a;
  if (x == 0) {
    a = pi / 2;
    if (y < 0) a = -(pi / 2);
  } else {
    a = std::atan(y / x);
  }
  // The point (-1, -1) gives pi/4 from atan and 5pi/4 after this step.
  if (x < 0) a = a + pi;
  if (a < 0) a = a + 2 * pi;
  return a;
}

double HourAngleToClock(const AlmanacValues& a, double hourAngle) {
  // Hour angle plus right ascension is sidereal time; taking off the mean longitude and half a
  // turn leaves mean time counted from midnight.
  const double t = (hourAngle + a.bodyRightAscension) + (a.longitude - a.zoneMeridian - a.sunMeanLongitude - a.pi);
  return QuadrantArctan(std::sin(t), std::cos(t));
}

ClockTime SplitClockAngle(const AlmanacValues& a, double clockAngle) {
  const double hoursReal = clockAngle * 24 / a.twoPi;
  const double hours = std::floor(hoursReal);
  return {hours, std::floor((hoursReal - hours) * 60)};
}

}  // namespace heliovel
