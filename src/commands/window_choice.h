#pragma once
// The dates a scan or overview shows: --from to --to, or the days about an apsis of a year
// (--around), centred on the real apsis or on the classic model's.
#include <optional>

#include "commands/request.h"
#include "figures/civil_date.h"
#include "figures/window.h"

namespace heliovel {

// The window chosen: its first and last date (inclusive), and with --around the apsis it is
// centred on: the classic one (site 1's geocentric velocity changes sign) whenever it is
// found in the year, and the real one with ApsisModel::kReal.
struct WindowChoice {
  CivilDate first;
  CivilDate last;
  std::optional<ApsisPass> classicApsis;
  std::optional<RealApsisTime> realApsis;
};

// ChooseWindow: the window of request r (checked by ParsePrintoutRequest; a scan or an
// overview). With --around and kReal, the days before and after the UTC date of the real
// apsis; with kClassic, those about the date of the classic apsis pass of site 1 (its zone
// clock). Throws RequestError when the classic model finds no apsis in the year (kClassic),
// or the window leaves the years 0001 to 9999.
WindowChoice ChooseWindow(const PrintoutRequest& r);

// RealApsisOfYear: the real apsis of kind in year, found by the true sky to under a second
// and rounded to the minute (only where TrueSkyAvailable).
RealApsisTime RealApsisOfYear(int year, Apsis kind);

}  // namespace heliovel
