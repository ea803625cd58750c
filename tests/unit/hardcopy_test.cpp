// The printed table: the seven-line header, pages of 48 rows ended by a form feed, and the
// row's cut day, cut distance, five-character declination and floored velocities.
#include "doppler/hardcopy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::ProgramFixture;

// SetRunDate: makes the system date that of the golden run, 22 December 2026.
void SetRunDate() { setenv("SOURCE_DATE_EPOCH", "1797940800", 1); }

// SplitPrinterLines: takes printer bytes, gives the lines between the CR LF line ends.
std::vector<std::string> SplitPrinterLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

const std::vector<std::string> kDefaultSiteHeader = {
    "HELIOVEL   Computes Earth/Sun Doppler Velocity for Synodic Wave Analysis",
    "Program Run Date: 12-22-2026",
    "FOR LOCATION: LAT: 46  LONG: 124  ELEVATION: 0  EARTH RADII AT LAT: 4438 ",
    "",
    "  DATE / SOLAR TIME       DISTANCE    DEC.   GEOCENTRIC    DOPPLER VEL.(Km\\Hr)",
    "                         TO SUN (AU)          VELOCITY",
    "",
};

// The golden run with a hardcopy, days 1 to 15 of January 1995, printed once for the suite.
class GoldenHardcopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetRunDate();
    const std::string path = heliovel_test::TempPath("golden_hardcopy.prn");
    {
      ProgramFixture f("", path);
      f.state.hardcopy.answer = "Y";
      f.SetSite(46, 124, 0);
      f.RunGoldenDays(1, 15);
      f.console.printer().Close();
    }
    bytes_ = new std::string(heliovel_test::ReadFileBytes(path));
    std::remove(path.c_str());
  }
  static void TearDownTestSuite() {
    delete bytes_;
    bytes_ = nullptr;
  }
  static const std::string& Bytes() { return *bytes_; }
  static std::vector<std::string> Lines() { return SplitPrinterLines(*bytes_); }

 private:
  static std::string* bytes_;
};
std::string* GoldenHardcopy::bytes_ = nullptr;

TEST_F(GoldenHardcopy, FifteenDaysAreTheStartOfTheGoldenPrintout) {
  const std::string& golden = heliovel_test::GoldenPrinterBytes();
  // 7 pages of two days and the first half of the eighth: 7 x (7 + 48 + 1) + 7 + 24 lines.
  EXPECT_EQ(Lines().size(), 7u * 56 + 31);
  ASSERT_LE(Bytes().size(), golden.size());
  EXPECT_EQ(Bytes(), golden.substr(0, Bytes().size()));
}

TEST_F(GoldenHardcopy, FirstPageIsTheHeaderFortyEightRowsAndTheFormFeedLine) {
  const std::string& golden = heliovel_test::GoldenPrinterBytes();
  const std::size_t pageEnd = golden.find("\f\r\n") + 3;
  EXPECT_EQ(Bytes().substr(0, pageEnd), golden.substr(0, pageEnd));
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), kDefaultSiteHeader);
  // The distance .9832809... is cut to .983280, printed as a single: .98328.
  EXPECT_EQ(lines[7], "JAN 1       1995  00:00   .98328    -22.9     -2501139       -2501290 ");
  EXPECT_EQ(lines[8], "JAN 1.041   1995  01:00   .98328    -22.9     -59            -463 ");
  EXPECT_EQ(lines[54].rfind("JAN 2.958   1995  23:00 ", 0), 0u);
  EXPECT_EQ(lines[55], "\f");
  // Row 49, the first pass of the third day, opens a new page with a fresh header.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 56, lines.begin() + 63), kDefaultSiteHeader);
  EXPECT_EQ(lines[63], "JAN 3       1995  00:00   .983272   -22.8      3             -137 ");
}

TEST_F(GoldenHardcopy, Day15ShowsTheDayCutToThousandths) {
  const std::vector<std::string> lines = Lines();
  const std::size_t first = heliovel_test::IndexOfLineStarting(lines, "JAN 15 ");
  ASSERT_LT(first + 1, lines.size());
  EXPECT_EQ(lines[first], "JAN 15      1995  00:00   .983647   -21.0      383            216 ");
  // 15 + 1/24 = 15.0416...: cut, not rounded, to 15.041.
  EXPECT_EQ(lines[first + 1], "JAN 15.041  1995  01:00   .983649   -21.0      384           -55 ");
}

struct RowCase {
  const char* name;
  double startDay, month, year;
  int pass;
  double sunDistanceAu, declinationDeg, geocentricKmh, dopplerKmh;
  const char* row;
};

TEST(HardcopyRow, CutDayCutDistanceFiveCharacterDeclinationFlooredVelocities) {
  const RowCase cases[] = {
      // -22.85 loses its last digit; a distance with 9 in the 7th decimal keeps its 6th;
      // -15.5 goes down to -16 and 15.5 down to 15.
      {"pass 2 of day 15", 15, 1, 1995, 2, 0.9876549, -22.85, -15.5, 15.5,
       "JAN 15.041  1995  01:00   .987654   -22.8     -16             15 "},
      {"pass 1 of day 15", 15, 1, 1995, 1, 1.0166669, 5.07, 15.5, -15.5,
       "JAN 15      1995  00:00   1.016666   5.07      15            -16 "},
      {"pass 24 of day 31", 31, 12, 1996, 24, 0.99999999, 0, 0, -2501289.4,
       "DEC 31.958  1996  23:00   .999999    0         0             -2501290 "},
  };
  for (const RowCase& c : cases) {
    const std::string path = heliovel_test::TempPath("row.prn");
    {
      ProgramFixture f("", path);
      f.StartDay(c.startDay, c.month, c.year);
      BeginHourPass(f.state.dayRun, c.pass);
      f.state.almanac.sunDistance = c.sunDistanceAu;
      f.state.almanac.sunDeclinationDegrees = c.declinationDeg;
      f.state.doppler.geocentricVelocityKmh = c.geocentricKmh;
      f.state.doppler.dopplerVelocityKmh = c.dopplerKmh;
      f.state.hardcopy.lineCount = 10;  // mid-page: no header
      printHardcopyRow(f.console.printer(), f.state);
      EXPECT_EQ(f.state.hardcopy.lineCount, 11);
      f.console.printer().Close();
    }
    EXPECT_EQ(heliovel_test::ReadFileBytes(path), std::string(c.row) + "\r\n") << c.name;
    std::remove(path.c_str());
  }
}

TEST(HardcopyRow, HeaderShowsTheSiteAndTheRadiusWithoutElevationAndRow48EndsThePage) {
  SetRunDate();
  const std::string path = heliovel_test::TempPath("header.prn");
  {
    ProgramFixture f("", path);
    f.SetSite(60, 124, 5000);
    f.StartDay(4, 1, 1995);
    f.RunPass(1, heliovel_test::PassStep::kMoon);
    f.state.hardcopy.lineCount = 47;
    printHardcopyRow(f.console.printer(), f.state);  // row 48, then the form feed line
    EXPECT_EQ(f.state.hardcopy.lineCount, 0);
    printHardcopyRow(f.console.printer(), f.state);  // row 1 of a new page
    EXPECT_EQ(f.state.hardcopy.lineCount, 1);
    f.console.printer().Close();
  }
  const std::vector<std::string> lines = SplitPrinterLines(heliovel_test::ReadFileBytes(path));
  std::remove(path.c_str());
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0].rfind("JAN 4       1995  00:00 ", 0), 0u);
  EXPECT_EQ(lines[1], "\f");
  EXPECT_EQ(lines[2], kDefaultSiteHeader[0]);
  EXPECT_EQ(lines[3], kDefaultSiteHeader[1]);
  // 3197.1 km at 60 degrees, cut to whole kilometres; the 5000 feet (1.58 km) are not in it.
  EXPECT_EQ(lines[4], "FOR LOCATION: LAT: 60  LONG: 124  ELEVATION: 5000  EARTH RADII AT LAT: 3197 ");
  EXPECT_EQ(lines[9], lines[0]);
}

}  // namespace
}  // namespace heliovel
