#pragma once
// Everything the program keeps, in one object that every operation takes by reference.
#include <string>

#include "almanac/almanac_values.h"
#include "doppler/doppler_state.h"
#include "doppler/observer_site.h"
#include "textio/console.h"

namespace heliovel {

struct DriverState {
  double currentDay = 0;  // day of the month with the hour fraction of the pass
  double currentMonth = 0;
  double currentYear = 0;
  double startDay = 0;
  double hourCounter = 0;  // 1 to 24 during a day run
  std::string hardcopyAnswer;
};

struct ProgramState {
  explicit ProgramState(Console& c) : console(c) {}
  DriverState driver;
  ObserverSite site;
  AlmanacValues almanac;
  DopplerState doppler;
  HardcopyState hardcopy;
  Console& console;

  Screen& screen() { return console.screen(); }
};

}  // namespace heliovel
