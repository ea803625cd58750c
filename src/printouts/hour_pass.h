#pragma once
// The computing half of the interactive hour pass, for the printouts: the same steps on the
// same program state, without a line of output.
#include <array>
#include <memory>

#include "doppler/velocity.h"
#include "driver/program_state.h"
#include "printouts/civil_date.h"

namespace heliovel {

// What one hour pass computes for the Doppler answer (AU, degrees, km, km/h, m/s^2).
struct HourFigures {
  double currentDay = 0;             // day of the month with the pass's hour fraction
  double zoneMeridianDeg = 0;        // whole degrees west, with the daylight-saving shift
  double sunDistanceAu = 0;          // R of the pass
  double sunDeclinationDeg = 0;      // rounded to hundredths, as the report prints it
  double geocentricVelocityKmh = 0;  // D1 - D2
  HourlyFigures hourly{};            // D1, D2, acceleration, S1, S2, corrected velocity
  double dopplerVelocityKmh = 0;     // the answer
};

// ComputeHourPass: the steps of the hour pass that the Doppler answer depends on, for the
// date and hourCounter set in s.driver and the site in s.site: SunPassSetup,
// CalendarCompute, SunPosition, SunDeclinationRounding, AdvanceHourlyVelocity and
// AdvanceDopplerAnswer. Advances s.doppler exactly as the interactive pass does; the Sun
// events and the Moon are left out, since nothing the answer reads comes from them.
HourFigures ComputeHourPass(ProgramState& s);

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
  std::unique_ptr<Console> console_;  // never written to: the passes print nothing
  ProgramState state_;
};

}  // namespace heliovel
