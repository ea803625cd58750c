#include "doppler/hour_pass.h"

#include <cmath>

#include "almanac/calendar.h"
#include "almanac/sun.h"

namespace heliovel {

HourFigures ComputeHourPass(HourPassState& s) {
  AlmanacValues& a = s.almanac;
  SunPassSetup(a, s.site.latitudeDeg, s.site.longitudeDeg);
  CalendarCompute(a, s.dayRun);
  SunPosition(a);
  SunDeclinationRounding(a);
  const int k = static_cast<int>(s.dayRun.hourCounter);
  HourFigures f;
  f.currentDay = s.dayRun.currentDay;
  // The meridian is a whole number of 15 degrees times degToRad: dividing back is exact
  // to within an ulp, and rounding gives the degrees themselves.
  f.zoneMeridianDeg = std::nearbyint(a.zoneMeridian / a.degToRad);
  f.sunDistanceAu = a.sunDistance;
  f.sunDeclinationDeg = a.sunDeclinationDegrees;
  f.hourly = AdvanceHourlyVelocity(s.doppler, a.sunDistance, s.site.rotationRadiusKm, k);
  f.geocentricVelocityKmh = s.doppler.geocentricVelocityKmh;
  f.dopplerVelocityKmh = AdvanceDopplerAnswer(s.doppler, s.doppler.correctedDistanceKm,
                                              s.doppler.correctedDistanceLaterKm, a.sunDeclinationDegrees);
  return f;
}

}  // namespace heliovel
