/*
 * Leads the user from the start-up pages through the site dialogue into day runs that repeat until
 * something is thrown. IntroPages leaves only the hardcopy answer behind; RunInteractive owns the
 * HourPassState that holds this answer, the site, the date and the running velocity figures. The
 * site is asked for once and serves the later days too, while DateStep has to set up each day
 * before DayRun goes through its hours.
 */
#include "driver/flow.h"

#include <initializer_list>
#include <string_view>

#include "doppler/site.h"
#include "driver/day_run.h"

namespace heliovel {
namespace {

// Each entry ends its own line, so an empty one gives a blank line.
void PrintLines(Screen& out, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    out.PrintText(line);
    out.EndLine();
  }
}
}  // namespace

void IntroPages(Console& io, HardcopyState& h) {
  Screen& out = io.screen();
  io.ClearScreen();
  PrintLines(out, {"THIS PROGRAM MUST BE USED IN CONJUNCTION WITH THE MOON DOPPLER PROGRAM", "",
                   "DOPPLER VELOCITY RELATIONSHIPS FROM BOTH ORBITS ARE USED TO PREDICT",
                   "HETERODYNED GRAVITATIONAL FREQUENCIES", "THESE PROGRAMS ARE UNDER CONTINIOUS REVISION,",
                   "PLEASE EXCUSE THE SLOPPYNESS.", "", "IF YOU SEE ANY ERRORS IN THIS PROGRAM, PLEASE LET ME KNOW.",
                   "", "", "                 USE THE BREAK KEY TO EXIT", "", "", ""});
  // The text typed is dropped: the prompt only holds the page until the user answers, before
  // ClearScreen wipes it.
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
  // Only a lone y or Y counts as yes. Another answer, even "yes", is kept as typed, and
  // PrintHourReport, which compares with "Y" exactly, then prints no hardcopy row.
  if (answer == "Y" || answer == "y") answer = "Y";
  h.answer = std::move(answer);
}

int RunInteractive(Console& console) {
  // One state serves the whole session: the first pass of a new day takes its velocity against the
  // distance kept from pass 24 of the day before. A fresh state inside the loop would bring back
  // the 1 AU starting value every day.
  HourPassState s;
  try {
    IntroPages(console, s.hardcopy);
    console.ClearScreen();
    askObserverSite(console, s.site);
    // No condition ends the loop; the break key, the end of input or a failed device leaves it by
    // an exception, from whatever depth it is thrown.
    for (;;) {
      DateStep(console, s.dayRun);
      DayRun(console, s);
    }
  } catch (...) {
    // The exception is current only while this handler runs, so the call that turns it into the
    // exit status has to stay inside it.
    return console.FinishFromCurrentException();
  }
}
}  // namespace heliovel
