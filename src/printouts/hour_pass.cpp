#include "printouts/hour_pass.h"

#include <cmath>

#include "almanac/calendar.h"
#include "almanac/sun.h"
#include "doppler/site.h"

namespace heliovel {

HourFigures ComputeHourPass(ProgramState& s) {
  SunPassSetup(s);
  CalendarCompute(s);
  SunPosition(s);
  SunDeclinationRounding(s);
  const AlmanacValues& a = s.almanac;
  const int k = static_cast<int>(s.driver.hourCounter);
  HourFigures f;
  f.currentDay = s.driver.currentDay;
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

SitePasses::SitePasses(const ObserverSite& site)
    : console_(std::make_unique<Console>(std::make_unique<StringLineReader>(""), "/dev/null")),
      state_(*console_) {
  state_.site.latitudeDeg = site.latitudeDeg;
  state_.site.longitudeDeg = site.longitudeDeg;
  state_.site.elevationFeet = site.elevationFeet;
  SiteGeometry(state_.site);
}

std::array<HourFigures, 24> SitePasses::RunDay(const CivilDate& date) {
  DriverState& d = state_.driver;
  // What the date step leaves when the user answers this date.
  d.currentDay = date.day;
  d.currentMonth = date.month;
  d.currentYear = date.year;
  d.hourCounter = 0;
  d.startDay = d.currentDay;
  std::array<HourFigures, 24> day;
  for (int k = 1; k <= 24; ++k) {
    d.hourCounter = d.hourCounter + 1;
    day[static_cast<std::size_t>(k - 1)] = ComputeHourPass(state_);
    // The hour loop's own step: pass k + 1 has hourCounter / 24 + startDay.
    if (k < 24) d.currentDay = d.hourCounter / 24 + d.startDay;
  }
  return day;
}

}  // namespace heliovel
