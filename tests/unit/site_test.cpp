// The site dialogue and the Earth's dimensions at the site: defaults, answers of 0 or less,
// elevation, and the printed lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::ProgramFixture;

// GoldenSiteLines: gives the golden run's site dialogue, from the two empty lines after the hardcopy question to the
// Earth's weight line.
std::vector<std::string> GoldenSiteLines() {
  const std::vector<std::string>& golden = heliovel_test::GoldenScreenLines();
  // The question's own line only marks the place: question + 1 starts the slice on the empty line
  // after it, and the slice runs through the weight line, so it can stand against a whole screen
  // of the dialogue.
  const std::size_t question = heliovel_test::IndexOfLineStarting(golden, "DO YOU WANT A HARDCOPY PRINTOUT");
  return heliovel_test::LinesBetween(golden, question + 1, "earths weight");
}

// The dialogue's lines in front of the Earth-dimension lines; typed answers are not echoed
// into a transcript.
const std::vector<std::string> kPromptLines = {
    "", "", " 46  LATITUDE (DEFAULT PORTLAND OREGON) ? ", " 124  LONGITUDE ? ", " enter elevation (feet) ? ",
};
// These two lines end the dialogue in every case below, whatever the latitude or elevation, so
// they are kept apart from the lines that vary.
const char* const kWeightLines[] = {"", "earths weight 1.3171 ^ 25 lbs.     dia = 6378 km.  "};

// The three numbers are what the site must hold after the dialogue, not what was typed: the
// answers "-33" and "-70" leave 46 and 124.
struct SiteCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* name;
  // One line per prompt, in the order latitude, longitude, elevation; an empty line is no answer.
  const char* answers;
  double latitudeDeg, longitudeDeg, elevationFeet;
  std::vector<std::string> dimensionLines;  // from the elevation line to the Km/hr line
};

// A sphere of 6378.14 km would give 6378.14 * cos 46 = about 4430.6 km; the expected radius is
// some 7.7 km more, so a plain cosine would not pass. The other lines follow from it: 4438.322 *
// 6.283185308 = 27886.80 km, over 86160 seconds .32366 km/sec, and times 3600 1165.19 km/hr.
const std::vector<std::string> kDefaultDimensions = {
    " elevation in Kilometers =  0 ",
    "",
    "",
    " Earth Dimensions and Velocities at Your Latitude Position",
    "",
    "Radius =  4438.32229392775  km",
    "Circumference With elevation  27886.8014293757  km",
    "Rotational velocity With elevation  Km/sec =  .3236629692360225 ",
    "                                 Km/hr =  1165.186705477908 ",
};

// PrintTo: a case shows as its name in the test output.
void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.name; }

class SiteDialogue : public ::testing::TestWithParam<SiteCase> {};

TEST_P(SiteDialogue, FillsTheSiteAndPrintsItsDimensions) {
  const SiteCase& c = GetParam();
  ProgramFixture f(c.answers);
  askObserverSite(f.console, f.state.site);
  const ObserverSite& site = f.state.site;
  // No tolerance here: an answer of 1e-9 must arrive as typed and not be taken for 0.
  EXPECT_EQ(site.latitudeDeg, c.latitudeDeg);
  EXPECT_EQ(site.longitudeDeg, c.longitudeDeg);
  EXPECT_EQ(site.elevationFeet, c.elevationFeet);
  // The elevation goes straight onto the distance from the axis.
  EXPECT_EQ(site.rotationRadiusKm, c.elevationFeet / 3168.000244140625 + site.parallelRadiusKm);
  // The factor is twice the ten-digit pi 3.141592654. A full-precision 2pi would shift the
  // circumference by a few millionths of a km, enough to fail this exact comparison and to change
  // the printed digits.
  EXPECT_EQ(site.circumferenceKm, site.rotationRadiusKm * 6.283185308);
  // The expected screen is built whole, prompts first, so an extra, missing or reordered line
  // fails as well as a wrong number.
  std::vector<std::string> expected = kPromptLines;
  expected.insert(expected.end(), c.dimensionLines.begin(), c.dimensionLines.end());
  expected.insert(expected.end(), std::begin(kWeightLines), std::end(kWeightLines));
  EXPECT_EQ(f.ScreenLines(), expected);
}

// Latitude and longitude fall back to 46 and 124 at 0 or less, each on its own; 1e-9 shows that
// the limit is 0 itself. Elevation has no such fallback: -500 is kept and gives -500 /
// 3168.000244140625 = -.15783 km. With 1000 feet the Radius line stays at 4438.32, since it prints
// the radius without elevation, while the circumference and both speeds grow.
INSTANTIATE_TEST_SUITE_P(
    Site, SiteDialogue,
    ::testing::Values(SiteCase{"defaults", "\n\n\n", 46, 124, 0, kDefaultDimensions},
                      SiteCase{"southern_latitude_keeps_46", "-33\n\n\n", 46, 124, 0, kDefaultDimensions},
                      SiteCase{"eastern_longitude_keeps_124", "\n-70\n\n", 46, 124, 0, kDefaultDimensions},
                      SiteCase{"both_negative", "-33\n-70\n\n", 46, 124, 0, kDefaultDimensions},
                      SiteCase{"latitude_0_counts_as_no_answer", "0\n0\n0\n", 46, 124, 0, kDefaultDimensions},
                      SiteCase{"elevation_1000_feet",
                               "46\n124\n1000\n",
                               46,
                               124,
                               1000,
                               {" elevation in Kilometers =  .3156565413306233 ", "", "",
                                " Earth Dimensions and Velocities at Your Latitude Position", "",
                                "Radius =  4438.32229392775  km", "Circumference With elevation  27888.78475791857  km",
                                "Rotational velocity With elevation  Km/sec =  .3236859883695284 ",
                                "                                 Km/hr =  1165.269574359683 "}},
                      SiteCase{"negative_elevation_kept",
                               "\n\n-500\n",
                               46,
                               124,
                               -500,
                               {" elevation in Kilometers = -.1578282706653117 ", "", "",
                                " Earth Dimensions and Velocities at Your Latitude Position", "",
                                "Radius =  4438.32229392775  km", "Circumference With elevation  27885.80976510427  km",
                                "Rotational velocity With elevation  Km/sec =  .3236514596692696 ",
                                "                                 Km/hr =  1165.145271037021 "}},
                      SiteCase{"latitude_60",
                               "60\n\n\n",
                               60,
                               124,
                               0,
                               {" elevation in Kilometers =  0 ", "", "",
                                " Earth Dimensions and Velocities at Your Latitude Position", "",
                                "Radius =  3197.106164976298  km", "Circumference With elevation  20088.0104838953  km",
                                "Rotational velocity With elevation  Km/sec =  .2331477539913568 ",
                                "                                 Km/hr =  839.3319260587441 "}},
                      SiteCase{"latitude_just_above_0",
                               "1e-9\n\n\n",
                               1e-9,
                               124,
                               0,
                               {" elevation in Kilometers =  0 ", "", "",
                                " Earth Dimensions and Velocities at Your Latitude Position", "",
                                "Radius =  6378.14013671875  km", "Circumference With elevation  40075.03639939636  km",
                                "Rotational velocity With elevation  Km/sec =  .4651234493894656 ",
                                "                                 Km/hr =  1674.444441123029 "}}),
    [](const ::testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

// The parameterized tests run under the suite name Site/SiteDialogue, so this plain TEST forms a
// suite of its own. It ties the defaults to the recorded run, not to the texts written out above.
TEST(SiteDialogue, DefaultSiteMatchesTheGoldenRun) {
  ProgramFixture f("\n\n\n");
  askObserverSite(f.console, f.state.site);
  EXPECT_EQ(f.ScreenLines(), GoldenSiteLines());
  // With an elevation of 0 nothing is added, so the two radii are equal to the last bit.
  EXPECT_EQ(f.state.site.parallelRadiusKm, f.state.site.rotationRadiusKm);
}

TEST(SiteGeometry, ElevationRaisesTheRotationRadiusButNotTheParallelRadius) {
  ObserverSite sea{46, 124, 0};
  ObserverSite raised{46, 124, 1000};
  // These calls also fill in the radii and circumferences compared below, so they must come first;
  // the value returned is the elevation in km.
  EXPECT_EQ(SiteGeometry(sea), 0);
  EXPECT_EQ(SiteGeometry(raised), 1000 / 3168.000244140625);
  EXPECT_EQ(raised.parallelRadiusKm, sea.parallelRadiusKm);
  // Subtracting two radii near 4438 leaves a rounding error of up to about 5e-13, so the
  // difference needs a tolerance where the sums themselves did not.
  EXPECT_NEAR(raised.rotationRadiusKm - sea.rotationRadiusKm, 0.3156565413306233, 1e-12);
  EXPECT_NEAR(raised.circumferenceKm - sea.circumferenceKm, 6.283185308 * 0.3156565413306233, 1e-9);
}

}  // namespace
}  // namespace heliovel
