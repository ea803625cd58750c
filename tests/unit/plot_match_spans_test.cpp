// The plot's matched spans between the hours: each span shaded where it is wider than a pixel
// column, spans that meet in a column joined, one crossing tick a column; and the first
// example's two crossings a day all marked.
#include <gtest/gtest.h>

#include "figures/window.h"
#include "forms/printout.h"
#include "plot/match_spans.h"
#include "plot/plot.h"

namespace heliovel {
namespace {

TEST(SpanColumns, ShadesWhatIsWiderThanAColumnAndTicksEachColumnOnce) {
  // An axis of 900 hours over the frame: about one column an hour.
  PlotTimeAxis axis;
  axis.uStart = 0;
  axis.uEnd = PlotFrame{}.right - PlotFrame{}.left;
  struct Span {
    double u0, u1, crossing;
  };
  struct Case {
    const char* name;
    std::vector<Span> spans;
    std::vector<PlotSpan> shaded;
    std::vector<double> ticks;
  } cases[] = {
      {"narrower than a column: a tick only", {{10.1, 10.2, 10.15}}, {}, {10.15}},
      {"wider: shaded at its width", {{10, 14.5, 12}}, {{10, 14.5}}, {12}},
      {"two meeting in a column: joined", {{10, 14.2, 12}, {14.6, 18, 16}}, {{10, 18}}, {12, 16}},
      {"two crossings in one column: one tick", {{20.1, 20.2, 20.15}, {20.3, 20.4, 20.35}}, {}, {20.15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotPanel panel;
    SpanColumns columns(panel, axis);
    for (const Span& s : c.spans) columns.Add(s.u0, s.u1, s.crossing);
    ASSERT_EQ(panel.spans.size(), c.shaded.size());
    for (std::size_t i = 0; i < c.shaded.size(); ++i) {
      EXPECT_EQ(panel.spans[i].u0, c.shaded[i].u0);
      EXPECT_EQ(panel.spans[i].u1, c.shaded[i].u1);
    }
    EXPECT_EQ(panel.crossings, c.ticks);
  }
}

TEST(SpanColumns, TheFirstExampleMarksEveryCrossing) {
  // scan --site 46,124,0 --site 40.7,74,33 --around perihelion --year 1995: 42 crossings in
  // the 21 days, each a column of its own.
  Printout p;
  p.kind = PrintoutKind::kScan;
  p.figures = ComputeWindow({{46, 124, 0}, {40.7, 74, 33}}, {1994, 12, 25}, {1995, 1, 14}, 10);
  const PlotPicture picture = MakePlotPicture(p);
  ASSERT_EQ(picture.panels.size(), 2u);
  EXPECT_EQ(picture.panels[1].crossings.size(), 42u);
  EXPECT_TRUE(picture.panels[0].crossings.empty());
}

}  // namespace
}  // namespace heliovel
