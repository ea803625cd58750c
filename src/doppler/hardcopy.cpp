/*
 * Prints the table one row per call and keeps its paging. The row count in the hardcopy state
 * carries over between calls: at 0 the next row brings the header with it, and the last row of a
 * page sets the count back to 0. The day, distance, declination and velocities are first cut by
 * small functions that print nothing themselves, then set at fixed columns.
 */
#include "doppler/hardcopy.h"

#include <cmath>

#include "almanac/calendar.h"
#include "doppler/velocity.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

// The row's columns (PrintTab positions) under the header's words.
constexpr int kYearColumn = 12;
constexpr int kHourColumn = 19;
constexpr int kDistanceColumn = 26;
constexpr int kDeclinationColumn = 37;
constexpr int kGeocentricColumn = 47;
constexpr int kDopplerColumn = 62;
constexpr int kFormFeed = 12;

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
  // The spaces inside this text and the next heading line place the words over the row's column
  // constants, so they have to be changed together.
  out.PrintText("  DATE / SOLAR TIME       DISTANCE    DEC.   GEOCENTRIC    DOPPLER VEL.(Km\\Hr)");
  out.EndLine();
  out.PrintText("                         TO SUN (AU)          VELOCITY");
  out.EndLine();
  out.EndLine();
}

}  // namespace

double HardcopyDay(double day) { return std::floor(day * 1000) / 1000; }

// For example, 0.98329149 is cut to 0.983291 and then takes the nearest float; widening that back
// to double leaves its value unchanged.
double HardcopyDistance(double au) { return double(static_cast<float>(std::floor(au * 1000000) / 1000000)); }

// The cut counts characters, sign and point included, and does not round: -23.44 becomes -23.4.
std::string HardcopyDeclinationText(double deg) { return LeftText(NumberText(deg), 5); }

// Floor goes towards minus infinity, so -0.5 becomes -1, not 0.
double HardcopyVelocity(double kmh) { return std::floor(kmh); }

std::string HardcopyFormFeed() { return CharText(kFormFeed); }

void printHardcopyRow(Printer& out, HourPassState& s) {
  const DayRunState& d = s.dayRun;
  try {
    const double roundedDay = HardcopyDay(d.currentDay);
    const double roundedDistance = HardcopyDistance(s.almanac.sunDistance);
    s.hardcopy.lineCount = s.hardcopy.lineCount + 1;
    if (s.hardcopy.lineCount <= 1) PrintHeader(out, s.site);
    const int k = static_cast<int>(d.hourCounter);
    out.PrintText(MonthName(d.currentMonth));
    out.PrintNumber(roundedDay);
    out.PrintTab(kYearColumn);
    out.PrintNumber(d.currentYear);
    out.PrintTab(kHourColumn);
    out.PrintText(HourLabel(k));
    out.PrintTab(kDistanceColumn);
    out.PrintNumber(roundedDistance, Precision::kSingle);
    out.PrintTab(kDeclinationColumn);
    out.PrintText(HardcopyDeclinationText(s.almanac.sunDeclinationDegrees));
    out.PrintTab(kGeocentricColumn);
    out.PrintNumber(HardcopyVelocity(s.doppler.geocentricVelocityKmh));
    out.PrintTab(kDopplerColumn);
    out.PrintNumber(HardcopyVelocity(s.doppler.dopplerVelocityKmh));
    out.EndLine();
    // Seven header lines and 48 rows make 55 lines before the form feed line. Testing for equality
    // is enough, because the count rises by 1 from 0 and such whole numbers are exact in a double.
    if (s.hardcopy.lineCount == kHardcopyRowsPerPage) {
      out.PrintText(HardcopyFormFeed());
      out.EndLine();
      s.hardcopy.lineCount = 0;
    }
    out.Flush();  // a row reaches the printer in its own pass, and so does its failure
  } catch (PrinterFailure& failure) {
    // The exception is caught by reference and passed on by the bare throw, so the place set here
    // travels with the same object.
    failure.location = "printHardcopyRow";
    throw;
  }
}

}  // namespace heliovel
