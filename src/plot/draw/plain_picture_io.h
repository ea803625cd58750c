#pragma once
// The picture across the module's boundary: PlainPicture lays a PlotPicture out in the plain
// structs of plain_picture.h (pointing into it, so the picture must outlive it), and
// FromPlain builds the module's own PlotPicture back from them.
#include <vector>

#include "plot/draw/picture.h"
#include "plot/draw/plain_picture.h"

namespace heliovel {

class PlainPicture {
 public:
  explicit PlainPicture(const PlotPicture& picture);
  PlainPicture(const PlainPicture&) = delete;
  PlainPicture& operator=(const PlainPicture&) = delete;
  const HeliovelPlotPicture* get() const { return &plain_; }

 private:
  HeliovelPlotPicture plain_{};
  std::vector<HeliovelPlotLegendItem> legend_;
  std::vector<HeliovelPlotPanel> panels_;
  std::vector<std::vector<HeliovelPlotGridLine>> grids_;  // [panel]
  std::vector<std::vector<HeliovelPlotBand>> bands_;      // [panel]
  std::vector<std::vector<HeliovelPlotRange>> ranges_;    // [every band of every panel]
  std::vector<std::vector<HeliovelPlotCurve>> curves_;    // [panel]
  std::vector<std::vector<HeliovelPlotPoint>> points_;    // [every curve of every panel]
  std::vector<std::vector<HeliovelPlotRange>> spans_;     // [panel]
  std::vector<HeliovelPlotShade> shades_;
  std::vector<HeliovelPlotDateTick> ticks_;
  std::vector<HeliovelPlotMarker> markers_;
};

// FromPlain: the picture that plain describes (its version checked by the caller).
PlotPicture FromPlain(const HeliovelPlotPicture& plain);

}  // namespace heliovel
