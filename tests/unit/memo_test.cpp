// Remembered results (the sines and cosines of the latitude, obliquity and declination, the
// Moon searches' first position, 1 January's day count): a pass run after other sites, years
// and hours prints exactly what the same pass prints in a fresh program.
#include <gtest/gtest.h>

#include <string>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::ProgramFixture;

struct PassCase {
  double latitudeDeg;
  double longitudeDeg;
  double day;
  double month;
  double year;
  int pass;
};

std::string PassText(ProgramFixture& f, const PassCase& c) {
  f.ClearScreen();
  f.RunPassAt(c.latitudeDeg, c.longitudeDeg, c.day, c.month, c.year, c.pass);
  return f.ScreenText();
}

TEST(RememberedResults, APassAfterOthersPrintsWhatAFreshProgramPrints) {
  // Each case changes something the memos are keyed on: the site, the year, the hour, the
  // day; the same pass twice in a row; back to an earlier site; and the next hour at one
  // site, where the Moon's declination changes under the same latitude (its rise or set
  // then moves by a minute, or is not found).
  const PassCase cases[] = {
      {46, 124, 4, 1, 1995, 1},     {46, 124, 4, 1, 1995, 1},   {46, 124, 4, 1, 1995, 2},   {65, 10, 21, 6, 1995, 12},
      {85, 124, 1, 1, 1995, 1},     {46, 124, 4, 1, 1996, 1},   {33.3, 1, 15, 3, 2001, 7},  {46, 124, 4, 1, 1995, 1},
      {89.9, 90, 20, 12, 1995, 24}, {46, 124, 15, 1, 1995, 12}, {46, 124, 15, 1, 1995, 13}, {46, 124, 4, 5, 1995, 1},
      {46, 124, 4, 5, 1995, 2},
  };
  ProgramFixture warm;
  for (const PassCase& c : cases) {
    ProgramFixture fresh;
    const std::string expected = PassText(fresh, c);
    // The velocity section carries the previous pass's figures: the warm program starts each
    // case from the same carried figures as the fresh one, keeping only its memo.
    const CosineMemo memo = warm.state.doppler.previousDeclinationCosine;
    warm.state.doppler = {};
    warm.state.doppler.previousDeclinationCosine = memo;
    EXPECT_EQ(PassText(warm, c), expected)
        << "latitude " << c.latitudeDeg << " " << c.day << "/" << c.month << "/" << c.year << " pass " << c.pass;
  }
}

}  // namespace
}  // namespace heliovel
