// The plot module's plain boundary: every field of a picture crosses it and comes back the
// same, bit for bit, empty texts and lists included.
#include <gtest/gtest.h>

#include "plot/draw/plain_picture_io.h"
#include "support/plot_dump.h"

namespace heliovel {
namespace {

// Builds a picture with varied contents, converts it to the plain form and back with PlainPicture
// and FromPlain, and compares text dumps of both ends. A field shows up in the comparison only if
// Dump writes it, so a new picture field needs a value here and a place in the dump.
TEST(PlainPicture, EveryFieldCrossesTheModuleBoundaryUnchanged) {
  PlotPicture p;
  p.title = "Printout #2, hourly scan: Doppler velocity";
  p.legend = {{PlotLegendItem::kDottedLine, {1, 2.5, 255}, "site 1"}, {PlotLegendItem::kText, {0, 0, 0}, ""}};
  // A start that needs its last digits, so that a loss of precision on the way would change it.
  p.uStart = -7.000000000000001;
  p.uEnd = 504.5;
  PlotPanel velocities;
  velocities.weight = 0.7;
  velocities.scale = {-1500, 1500.25, 500};
  velocities.grid = {{-1500, "-1500"}, {0, "0"}};
  velocities.yTitle = "Doppler velocity (km/h)";
  velocities.bands = {{1, PlotLine::kDashed, false, {{0, 24, -1107.5, 1024.1}, {24, 48, 0.1, 0.2}}},
                      {0, PlotLine::kSolid, true, {}}};
  velocities.curves = {{0, PlotLine::kSolid, 1.5, {{0.5, 713.6187326014042}, {1.5, -1e-300}}}};
  // Fields not set here keep their defaults, so the second panel crosses with an empty title and
  // no bands.
  PlotPanel differences;
  differences.matchKmh = 10;
  differences.spans = {{12.25, 12.5}, {36, 36.0001}};
  differences.crossings = {12.375, 36.00005, 50};
  differences.curves = {{1, PlotLine::kDotted, 0.75, {}}};
  p.panels = {velocities, differences};
  p.shades = {{3, 4, 1}, {27.25, 27.5, 0.125}};
  p.ticks = {{0, "DEC 25", "1994"}, {168, "JAN 1", ""}};
  p.xTitle = "UTC, ticks at 00:00 UTC";
  p.markers = {{251.1, true, "perihelion JAN 4 11:06 UTC"}, {238, false, "classic JAN 3"}};

  const PlainPicture plain(p);
  // Version and size are asserted before FromPlain reads the structure, since its layout depends
  // on them.
  ASSERT_EQ(plain.get()->version, static_cast<uint32_t>(HELIOVEL_PLOT_PICTURE_VERSION));
  ASSERT_EQ(plain.get()->size, sizeof(HeliovelPlotPicture));
  EXPECT_EQ(Dump(FromPlain(*plain.get())), Dump(p));
  EXPECT_EQ(Dump(FromPlain(*PlainPicture(PlotPicture{}).get())), Dump(PlotPicture{}));
}

}  // namespace
}  // namespace heliovel
