#include "figures/site_passes.h"

#include "doppler/site.h"

namespace heliovel {

SitePasses::SitePasses(const ObserverSite& site) {
  state_.site.latitudeDeg = site.latitudeDeg;
  state_.site.longitudeDeg = site.longitudeDeg;
  state_.site.elevationFeet = site.elevationFeet;
  SiteGeometry(state_.site);
}

std::array<HourFigures, 24> SitePasses::RunDay(const CivilDate& date) {
  // What the date step leaves when the user answers this date.
  StartDayRunAt(state_.dayRun, date.day, date.month, date.year);
  std::array<HourFigures, 24> day;
  for (int k = 1; k <= 24; ++k) {
    BeginHourPass(state_.dayRun, k);
    day[static_cast<std::size_t>(k - 1)] = ComputeHourPass(state_);
  }
  return day;
}

}  // namespace heliovel
