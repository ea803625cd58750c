// A long window's plot made in one pass over the window is the picture made from its figures
// held in memory: the same ranges, differences, matched shares, markers and words.
#include "plot/long_window.h"

#include <gtest/gtest.h>

#include "figures/window.h"
#include "figures/window_source.h"
#include "forms/printout.h"
#include "plot/plot.h"
#include "support/plot_dump.h"

namespace heliovel {
namespace {

struct LongCase {
  const char* name;
  std::vector<ObserverSite> sites;
  CivilDate first, last;
  bool trueSky;
  PrintoutKind kind;
};

TEST(PlotLongWindow, OnePassGivesThePictureOfTheFiguresInMemory) {
  const ObserverSite north{46, 124, 0}, east{52.52, -13.40, 111.5}, south{-33.87, -151.21, 190.3};
  const LongCase cases[] = {
      {"one site, half a year", {north}, {1995, 1, 1}, {1995, 6, 30}, false, PrintoutKind::kOverview},
      // A southern and an eastern site: their passes pair with site 1's a zone day apart.
      {"three sites across the daylight shifts",
       {east, south, north},
       {1996, 2, 1},
       {1996, 11, 30},
       false,
       PrintoutKind::kScan},
      {"two sites with the true sky", {north, south}, {1995, 12, 1}, {1996, 2, 15}, true, PrintoutKind::kScan},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.trueSky && !TrueSkyAvailable()) continue;
    Printout p;
    p.kind = c.kind;
    p.figures = ComputeWindow(c.sites, c.first, c.last, 150, c.trueSky);
    const WindowSource source(c.sites, c.first, c.last, 150, c.trueSky, false, MatchKind::kDoppler, RowClock::kZone);
    ASSERT_FALSE(PlotHoldsWindow(source.DayCount()));
    EXPECT_EQ(Dump(MakeLongPlotPicture(p, source)), Dump(MakePlotPicture(p)));
  }
}

}  // namespace
}  // namespace heliovel
