#include "doppler/hardcopy.h"

#include <cmath>

#include "almanac/calendar.h"
#include "doppler/velocity.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

void PrintHeader(Printer& out, const ObserverSite& site) {
  out.PrintText("HELIOVEL   Computes Earth/Sun Doppler Velocity for Synodic Wave Analysis");
  out.EndLine();
  out.PrintText("Program Run Date: ");
  out.PrintText(SystemDateText());
  out.PrintText(kHardcopyCredit);
  out.EndLine();
  out.PrintText("FOR LOCATION: LAT:");
  out.PrintNumber(site.latitudeDeg);
  out.PrintText(" LONG:");
  out.PrintNumber(site.longitudeDeg);
  out.PrintText(" ELEVATION:");
  out.PrintNumber(site.elevationFeet);
  out.PrintText(" EARTH RADII AT LAT:");
  out.PrintNumber(std::floor(site.parallelRadiusKm));
  out.EndLine();
  out.EndLine();
  out.PrintText("  DATE / SOLAR TIME       DISTANCE    DEC.   GEOCENTRIC    DOPPLER VEL.(Km\\Hr)");
  out.EndLine();
  out.PrintText("                         TO SUN (AU)          VELOCITY");
  out.EndLine();
  out.EndLine();
}

}  // namespace

void printHardcopyRow(ProgramState& s) {
  Printer& out = s.console.printer();
  const DriverState& d = s.driver;
  try {
    const double roundedDay = std::floor(d.currentDay * 1000) / 1000;
    const double roundedDistance = double(static_cast<float>(std::floor(s.almanac.sunDistance * 1000000) / 1000000));
    s.hardcopy.hardcopyLineCount = s.hardcopy.hardcopyLineCount + 1;
    if (s.hardcopy.hardcopyLineCount <= 1) PrintHeader(out, s.site);
    const int k = static_cast<int>(d.hourCounter);
    out.PrintText(MonthName(d.currentMonth));
    out.PrintNumber(roundedDay);
    out.PrintTab(12);
    out.PrintNumber(d.currentYear);
    out.PrintTab(19);
    out.PrintText(HourLabel(k));
    out.PrintTab(26);
    out.PrintNumber(roundedDistance, Precision::kSingle);
    out.PrintTab(37);
    out.PrintText(LeftText(NumberText(s.almanac.sunDeclinationDegrees), 5));
    out.PrintTab(47);
    out.PrintNumber(std::floor(s.doppler.geocentricVelocityKmh));
    out.PrintTab(62);
    out.PrintNumber(std::floor(s.doppler.dopplerVelocityKmh));
    out.EndLine();
    if (s.hardcopy.hardcopyLineCount == 48) {
      out.PrintText(CharText(12));
      out.EndLine();
      s.hardcopy.hardcopyLineCount = 0;
    }
    out.Flush();  // a row reaches the printer in its own pass, and so does its failure
  } catch (PrinterFailure& failure) {
    failure.location = "printHardcopyRow";
    throw;
  }
}

}  // namespace heliovel
