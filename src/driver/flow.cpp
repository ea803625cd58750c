#include "driver/flow.h"

#include <initializer_list>
#include <string_view>

#include "doppler/site.h"

namespace heliovel {
namespace {

void PrintLines(Screen& out, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    out.PrintText(line);
    out.EndLine();
  }
}

// A number prompt that shows the current value first; an answer above 0 replaces it.
double AskWithDefault(Console& io, double current, std::string_view label) {
  io.screen().PrintNumber(current);
  io.screen().PrintText(label);
  const double answer = io.AskNumber("");
  return answer > 0 ? answer : current;
}

}  // namespace

void IntroPages(Console& io, DriverState& d) {
  Screen& out = io.screen();
  io.ClearScreen();
  PrintLines(out, {"THIS PROGRAM MUST BE USED IN CONJUNCTION WITH THE MOON DOPPLER PROGRAM", "",
                   "DOPPLER VELOCITY RELATIONSHIPS FROM BOTH ORBITS ARE USED TO PREDICT",
                   "HETERODYNED GRAVITATIONAL FREQUENCIES", "THESE PROGRAMS ARE UNDER CONTINIOUS REVISION,",
                   "PLEASE EXCUSE THE SLOPPYNESS.", "", "IF YOU SEE ANY ERRORS IN THIS PROGRAM, PLEASE LET ME KNOW.",
                   "", "", "                 USE THE BREAK KEY TO EXIT", "", "", ""});
  io.AskText("Press Enter");
  io.ClearScreen();
  io.FunctionKeyLineOff();
  PrintLines(out, {"HELIOVEL  Earth/Sun Doppler Velocity for Synodic Wave Analysis",
                   "This Program computes Earth-Sun Doppler velocities",
                   "",
                   "For: An aid in comparing Theorized Gravitational Doppler Heterodyning.",
                   "Making Doppler Radio Astronomy Before to After Perigee/Apogee predictions",
                   "The only way to compare similar frequencies to other geographical",
                   "Places is to run this program for both areas and compare the",
                   "separation velocitys.  When they match up only then might similar",
                   "gravitational frequencies be found in both locations.",
                   "",
                   "Time, Date, Angle to Sun, Latitude, Elevation, Earth Rotation are considered.",
                   "",
                   "Program Accuracy:  (fair)",
                   "Near apogee/perigee the orbital seperation velocity is a low number",
                   "So even though the absolute time of perigee\\apogee is not accurate the",
                   "predictions near these dates can be based upon earths rotation.",
                   "Earths rotation becomes the primary factor.",
                   "NOTE:  PREDICTIONS CANNOT BE MADE WITHOUT CONSIDERING MOON DOPPLER,",
                   "       ALL ANGLES, AND MOON-SUN DOPPLER.",
                   "See Thesis for complete explaination of theory.",
                   ""});
  io.AskText("Press Enter");
  io.ClearScreen();
  PrintLines(out, {"                   DATE/TIME OF EARTH:",
                   "",
                   "    PERIHELION:                            APHELION:",
                   "1995  JAN 4  11:10  UTC.               JULY 4   2:29  UTC.",
                   "1996      4  07:43                          5  19:02",
                   "1997      1  23:29                          4  19:34",
                   "1998      4  21:28                          3  23:86",
                   "1999      3  13:02                          6  22:86",
                   "2000      3   5:31                          3  23:84",
                   "",
                   "Earth Radius at equator  = 6367 Km",
                   "",
                   "",
                   "You Have a Choice of 2 Different Printouts. (NOT IN YET)",
                   "",
                   "#1 is less Precise for a longer date span overview",
                   "#2 is recommended for Scanners and should be centered about 10 days",
                   "   before through 10 days after an Apogee or Perigee date",
                   "   It would be used to verify frequencies taken before apogee to ",
                   "   frequencies scanned after.  It would also relate frequencies",
                   "   scanned in other Latitude Longitude locations.",
                   "",
                   "The Hardcopy Printout is Required for Doppler Analysis"});
  std::string answer = io.AskText("DO YOU WANT A HARDCOPY PRINTOUT  - Y/N ");
  if (answer == "Y" || answer == "y") answer = "Y";
  d.hardcopyAnswer = std::move(answer);
}

void DateStep(Console& io, DriverState& d) {
  Screen& out = io.screen();
  BreakCheck();
  out.EndLine();
  out.EndLine();
  out.EndLine();
  out.PrintText("Enter Starting Date For Doppler Analysis:");
  out.EndLine();
  d.currentDay = d.startDay + 1;
  if (NextDayAsksDate(d)) {
    out.EndLine();
    out.PrintText("NOTE: Day automatically updates (Please watch for last day of Month)");
    out.EndLine();
    d.currentDay = AskWithDefault(io, d.currentDay, "  DAY");
    for (;;) {
      d.currentMonth = AskWithDefault(io, d.currentMonth, "  MONTH (#)");
      // A month has a name only from 1 to 12: anything else is asked again.
      if (d.currentMonth >= 1 && d.currentMonth <= 12) break;
      out.PrintText("INVALID DATE");
      out.EndLine();
    }
    d.currentYear = AskWithDefault(io, d.currentYear, "  YEAR (EXAMP:1995)");
  }
  StartDayRun(d);
}

void HourPass(Console& io, ProgramState& s, ReportPart last) {
  // Everything is computed first, by the same steps the printouts run; then the block is
  // printed in its order.
  BreakCheck();
  const HourFigures f = ComputeHourPass(s);
  PrintHourReport(io, s, f, last);
}

void DayRun(Console& io, ProgramState& s) {
  for (int k = 1; k <= 24; ++k) {
    BeginHourPass(s.driver, k);
    HourPass(io, s);
  }
}

int RunInteractive(Console& console) {
  ProgramState s;
  try {
    IntroPages(console, s.driver);
    console.ClearScreen();
    askObserverSite(console, s.site);
    for (;;) {
      DateStep(console, s.driver);
      DayRun(console, s);
    }
  } catch (...) {
    return console.FinishFromCurrentException();
  }
}

}  // namespace heliovel
