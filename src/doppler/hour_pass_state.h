#pragma once
// What the hour passes keep from one pass to the next, in plain values: the day run's date,
// the site, the almanac's values, the carried Doppler figures and the hardcopy's answer and
// row count. The computing operations take it by reference; the devices it is printed on are
// passed apart.
#include "almanac/almanac_values.h"
#include "almanac/day_run.h"
#include "doppler/doppler_state.h"
#include "doppler/observer_site.h"

namespace heliovel {

struct HourPassState {
  DayRunState dayRun;
  ObserverSite site;
  AlmanacValues almanac;
  DopplerState doppler;
  HardcopyState hardcopy;
};

}  // namespace heliovel
