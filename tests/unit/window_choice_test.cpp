// The window --around chooses: centred on the UTC date of the real apsis by default, with the
// classic apsis hour beside it in the notes, or on the classic apsis as before (--apsis
// classic); --from and --to as given.
#include "commands/window_choice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/request.h"
#include "forms/printout.h"

namespace heliovel {
namespace {

PrintoutRequest Request(std::vector<std::string> args) { return ParsePrintoutRequest(args); }

TEST(WindowChoice, RealApsisCentresOnItsUtcDateClassicAsBefore) {
  if (!TrueSkyAvailable()) GTEST_SKIP() << "built without ERFA: --around takes the classic apsis";
  const std::vector<std::string> around = {"scan", "--site", "46,124", "--around", "perihelion", "--year", "1995"};
  const WindowChoice real = ChooseWindow(Request(around));
  ASSERT_TRUE(real.realApsis && real.classicApsis);
  // 1995-01-04 11:06 UT, within a minute or two.
  EXPECT_EQ(real.realApsis->utcDate, (CivilDate{1995, 1, 4}));
  EXPECT_EQ(real.realApsis->hour, 11);
  EXPECT_NEAR(real.realApsis->minute, 6, 2);
  EXPECT_TRUE(real.realApsis->insideYear);
  EXPECT_EQ(real.first, (CivilDate{1994, 12, 25}));
  EXPECT_EQ(real.last, (CivilDate{1995, 1, 14}));
  // The classic apsis: site 1's geocentric velocity changes sign at JAN 2 22:00 of its zone clock.
  EXPECT_EQ(real.classicApsis->date, (CivilDate{1995, 1, 2}));
  EXPECT_EQ(real.classicApsis->hour, 23);

  std::vector<std::string> classicArgs = around;
  classicArgs.insert(classicArgs.end(), {"--apsis", "classic", "--before", "2", "--after", "5"});
  const WindowChoice classic = ChooseWindow(Request(classicArgs));
  EXPECT_FALSE(classic.realApsis);
  EXPECT_EQ(classic.first, (CivilDate{1994, 12, 31}));
  EXPECT_EQ(classic.last, (CivilDate{1995, 1, 7}));

  // The notes name the real instant in UTC and the classic hour beside it.
  Printout p;
  p.centre = real.classicApsis;
  p.realCentre = real.realApsis;
  p.figures = ComputeWindow(Request(around).sites, {1995, 1, 4}, {1995, 1, 4}, 10);
  std::string centreNote;
  for (const std::string& note : PrintoutNotes(FactsOf(p))) {
    if (note.rfind("Centred", 0) == 0) centreNote = note;
  }
  char minute[8];
  std::snprintf(minute, sizeof minute, "%02d", real.realApsis->minute);
  EXPECT_EQ(centreNote,
            "Centred on the UTC date of the perihelion of 1995, the Earth's centre nearest to the Sun in the "
            "true sky (ERFA): 1995-01-04 11:" +
                std::string(minute) +
                " UTC. This program's Sun model places "
                "it at JAN 2 1995 22:00 of site 1's zone clock, where site 1's geocentric velocity changes sign.");
}

TEST(WindowChoice, DatesAsGivenAndWindowsThatLeaveTheYears) {
  const WindowChoice dates =
      ChooseWindow(Request({"overview", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-02-01"}));
  EXPECT_EQ(dates.first, (CivilDate{1995, 1, 1}));
  EXPECT_EQ(dates.last, (CivilDate{1995, 2, 1}));
  EXPECT_FALSE(dates.classicApsis || dates.realApsis);
  for (const char* model : {"real", "classic"}) {
    if (std::string(model) == "real" && !TrueSkyAvailable()) continue;
    try {
      ChooseWindow(Request(
          {"scan", "--site", "46,124", "--around", "aphelion", "--year", "9999", "--after", "200", "--apsis", model}));
      ADD_FAILURE() << model << ": accepted";
    } catch (const RequestError& e) {
      EXPECT_NE(e.message.find("leaves the years 0001 to 9999"), std::string::npos) << e.message;
    }
  }
}

}  // namespace
}  // namespace heliovel
