#pragma once
// One site's unbroken run of hour passes for the printouts.
#include <array>

#include "doppler/hour_pass.h"
#include "figures/civil_date.h"

namespace heliovel {

// One site's unbroken run of hour passes, with the pass-to-pass state carried from day to
// day as in an interactive run answered with each date at its date step.
class SitePasses {
 public:
  // site: latitudeDeg, longitudeDeg and elevationFeet set; the geometry is derived here.
  explicit SitePasses(const ObserverSite& site);

  // RunDay: the 24 passes of date, pass k at the zone clock hour k - 1.
  std::array<HourFigures, 24> RunDay(const CivilDate& date);

  const ObserverSite& site() const { return state_.site; }

 private:
  HourPassState state_;
};

}  // namespace heliovel
