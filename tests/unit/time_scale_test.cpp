// The plot's UTC axis: the difference panel pairing the sites' passes by the same UTC instant
// (not by their place in the window) across zone clocks and daylight-saving shifts.
#include "plot/time_scale.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "plot/panels.h"

namespace heliovel {
namespace {

// A window of two days for sites whose passes have the given zone meridian and Doppler
// velocity (pass index i, 0 to 47).
WindowFigures Window(const std::vector<std::function<double(std::size_t)>>& meridians,
                     const std::vector<std::function<double(std::size_t)>>& velocities) {
  WindowFigures w;
  w.dates = {{1995, 1, 4}, {1995, 1, 5}};
  for (std::size_t s = 0; s < meridians.size(); ++s) {
    w.sites.push_back({});
    w.passes.emplace_back();
    for (std::size_t i = 0; i < 48; ++i) {
      HourFigures f;
      f.zoneMeridianDeg = meridians[s](i);
      f.dopplerVelocityKmh = velocities[s](i);
      w.passes[s].push_back(f);
    }
  }
  return w;
}

TEST(PlotTime, DifferencesCompareTheSameInstant) {
  // Site 1 on the 120 W clock (UTC = zone + 8 h), site 2 on the 75 W clock (+5 h): site 2's
  // pass i begins at UTC hour i + 5 of the first date, site 1's at i + 8. Each velocity is
  // its instant's UTC hour, site 2's 2 km/h more: 2 at every shared instant (pairing by
  // index would give -1). The shared instants are 08:00 to 52:00, each matched (within 10).
  const WindowFigures w = Window({[](std::size_t) { return 120.0; }, [](std::size_t) { return 75.0; }},
                                 {[](std::size_t i) { return i + 8.0; }, [](std::size_t i) { return i + 5.0 + 2; }});
  const PlotTimeAxis axis = ChooseTimeAxis(w, 896);
  EXPECT_EQ(axis.uStart, 5);
  EXPECT_EQ(axis.uEnd, 56);
  const PlotDifferences d = Differences(w, true, axis);
  ASSERT_EQ(d.panel.curves.size(), 1u);
  const std::vector<PlotPoint>& points = d.panel.curves[0].points;
  ASSERT_EQ(points.size(), 45u);
  EXPECT_EQ(points.front().u, 8.5);
  EXPECT_EQ(points.back().u, 52.5);
  for (const PlotPoint& p : points) EXPECT_EQ(p.v, 2) << p.u;
  ASSERT_EQ(d.shades.size(), 1u);
  EXPECT_EQ(d.shades[0].u0, 8);
  EXPECT_EQ(d.shades[0].u1, 53);
}

TEST(PlotTime, AnInstantRepeatedOrSkippedByTheDaylightShift) {
  // Site 2's clock moves from 75 W to 60 W at pass 10 (an instant repeated: passes 9 and 10
  // both begin at 14:00 UTC) and back at pass 30 (29 + 4 = 33:00, then 30 + 5 = 35:00: 34:00
  // is skipped). Site 1 keeps UTC itself (meridian 0). The first of the two passes of 14:00
  // is the one compared; site 1's pass of 34:00 has no partner and is not matched.
  auto meridian2 = [](std::size_t i) { return i >= 10 && i < 30 ? 60.0 : 75.0; };
  const WindowFigures w = Window({[](std::size_t) { return 0.0; }, meridian2},
                                 {[](std::size_t) { return 100.0; }, [](std::size_t i) { return 100.0 + i; }});
  const PlotDifferences d = Differences(w, true, ChooseTimeAxis(w, 896));
  const std::vector<PlotPoint>& points = d.panel.curves[0].points;
  auto at = [&](double u) {
    for (const PlotPoint& p : points) {
      if (p.u == u + 0.5) return p.v;
    }
    return -1.0;
  };
  EXPECT_EQ(at(5), 0);   // site 2's pass 0
  EXPECT_EQ(at(14), 9);  // pass 9, not pass 10
  EXPECT_EQ(at(15), 11);
  EXPECT_EQ(at(33), 29);
  EXPECT_EQ(at(34), -1);
  EXPECT_EQ(at(35), 30);
  // Matched (within 10 km/h): site 2's passes 0 to 9, at 05:00 to 14:00 UTC.
  ASSERT_EQ(d.shades.size(), 1u);
  EXPECT_EQ(d.shades[0].u0, 5);
  EXPECT_EQ(d.shades[0].u1, 15);
}

TEST(PlotTime, TheMoonsCurveWhereTheWindowCarriesIt) {
  // With Moon figures each site has a dotted curve of its topocentric change beside its
  // classic one, at the same instants.
  WindowFigures w = Window({[](std::size_t) { return 120.0; }}, {[](std::size_t i) { return i * 1.0; }});
  w.moon.assign(1, std::vector<MoonSkyChange>(48, MoonSkyChange{-5, 1, 2}));
  const PlotPanel panel = VelocityPanel(w, true, ChooseTimeAxis(w, 896));
  ASSERT_EQ(panel.curves.size(), 2u);
  EXPECT_EQ(panel.curves[0].line, PlotLine::kSolid);
  EXPECT_EQ(panel.curves[1].line, PlotLine::kDotted);
  ASSERT_EQ(panel.curves[1].points.size(), 48u);
  EXPECT_EQ(panel.curves[1].points[0].u, panel.curves[0].points[0].u);
  EXPECT_EQ(panel.curves[1].points[0].v, -5);
  EXPECT_LE(panel.scale.low, -5);
}

}  // namespace
}  // namespace heliovel
