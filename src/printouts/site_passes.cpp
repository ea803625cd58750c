#include "printouts/site_passes.h"

#include "doppler/site.h"

namespace heliovel {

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
