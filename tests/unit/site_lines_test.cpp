// How a printout names its sites: the text form's site lines and the plot's legend, for the
// sites the dialogue can enter (today's text to the byte), southern and eastern sites (S and
// E, never a negative number), a named site and a time zone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/window.h"
#include "forms/printout.h"
#include "plot/plot.h"
#include "sites/site_spec.h"

namespace heliovel {
namespace {

// The printout of 1995-04-25 to 05-02 (across the classic daylight-saving start) of one site.
Printout OneSite(const SiteSpec& given) {
  Printout p;
  p.figures = ComputeWindow({given.site}, {1995, 4, 25}, {1995, 5, 2}, 10);
  p.siteSpecs = {given};
  return p;
}

TEST(PrintoutSiteLines, DialogueSitesAsTodaySouthAndEastWithLetters) {
  struct Case {
    const char* site;  // as --site gives it
    const char* name;  // a sites file's name, or ""
    std::vector<std::string> lines;
    const char* legend;  // the plot's legend entry
  };
  const Case cases[] = {
      {"46,124,0",
       "",
       {"SITE 1: LAT 46  LONG 124  ELEV 0 FT  ZONE MERIDIAN 120 W (DAYLIGHT TIME 105 W)"},
       "SITE 1: 46 N 124 W 0 ft"},
      {"40.7,74,33",
       "",
       {"SITE 1: LAT 40.7  LONG 74  ELEV 33 FT  ZONE MERIDIAN 75 W (DAYLIGHT TIME 60 W)"},
       "SITE 1: 40.7 N 74 W 33 ft"},
      {"51.48,360,150",
       "",
       {"SITE 1: LAT 51.48  LONG 360  ELEV 150 FT", "        ZONE MERIDIAN 360 W (DAYLIGHT TIME 345 W)"},
       "SITE 1: 51.48 N 360 W 150 ft"},
      {"46,200",
       "",
       {"SITE 1: LAT 46  LONG 200  ELEV 0 FT  ZONE MERIDIAN 195 W (DAYLIGHT TIME 180 W)"},
       "SITE 1: 46 N 200 W 0 ft"},
      // The same place written with letters is the same site and the same text.
      {"46N,124W",
       "",
       {"SITE 1: LAT 46  LONG 124  ELEV 0 FT  ZONE MERIDIAN 120 W (DAYLIGHT TIME 105 W)"},
       "SITE 1: 46 N 124 W 0 ft"},
      {"33.87S,151.21E,190",
       "",
       {"SITE 1: LAT 33.87 S  LONG 151.21 E  ELEV 190 FT", "        ZONE MERIDIAN 150 E (DAYLIGHT TIME 165 E)"},
       "SITE 1: 33.87 S 151.21 E 190 ft"},
      {"-33.87,-151.21,190",
       "",
       {"SITE 1: LAT 33.87 S  LONG 151.21 E  ELEV 190 FT", "        ZONE MERIDIAN 150 E (DAYLIGHT TIME 165 E)"},
       "SITE 1: 33.87 S 151.21 E 190 ft"},
      // East of Greenwich within 7.5 degrees: the classic standard meridian is Greenwich's.
      {"46,5E",
       "",
       {"SITE 1: LAT 46  LONG 5 E  ELEV 0 FT  ZONE MERIDIAN 0 W (DAYLIGHT TIME 15 E)"},
       "SITE 1: 46 N 5 E 0 ft"},
      {"0N,0E",
       "",
       {"SITE 1: LAT 0  LONG 0  ELEV 0 FT  ZONE MERIDIAN 0 W (DAYLIGHT TIME 15 E)"},
       "SITE 1: 0 N 0 W 0 ft"},
      {"52.52N,13.40E,100,Europe/Berlin",
       "home",
       {"SITE 1 (home): LAT 52.52  LONG 13.4 E  ELEV 100 FT", "        ZONE MERIDIAN 15 E (DAYLIGHT TIME 30 E)",
        "        TIME ZONE Europe/Berlin (real local time)"},
       "SITE 1: 52.52 N 13.4 E 100 ft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    SiteSpec given = ParseSiteCoordinates(c.site);
    given.name = c.name;
    const Printout p = OneSite(given);
    EXPECT_EQ(SiteLines(FactsOf(p), 0), c.lines);
    const PlotPicture picture = MakePlotPicture(p);
    ASSERT_FALSE(picture.legend.empty());
    EXPECT_EQ(picture.legend.front().text, c.legend);
  }
}

}  // namespace
}  // namespace heliovel
