#pragma once
// Everything the program keeps between hour passes, in plain values: the state the computing
// operations take by reference. The devices it is printed on are passed apart.
#include "almanac/almanac_values.h"
#include "almanac/day_run.h"
#include "doppler/doppler_state.h"
#include "doppler/observer_site.h"

namespace heliovel {

struct ProgramState {
  DriverState driver;
  ObserverSite site;
  AlmanacValues almanac;
  DopplerState doppler;
  HardcopyState hardcopy;
};

}  // namespace heliovel
