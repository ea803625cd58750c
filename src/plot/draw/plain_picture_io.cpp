/*
 * Converts a picture between the C++ structs and the plain C structs, once in each direction. On
 * the way out, arrays whose element types differ are rebuilt in vectors the PlainPicture owns,
 * while text and crossings are pointed to where they already lie. On the way in, everything is
 * copied into strings and vectors of the receiver's own, so the result no longer depends on the
 * sender's memory. Both directions fill structs by position, so the order of values must follow
 * the order of the fields declared in the headers.
 */
#include "plot/draw/plain_picture_io.h"

#include <string>

namespace heliovel {
namespace {

// Copies no characters: the result holds only while s is neither changed, moved nor destroyed.
HeliovelPlotText Plain(const std::string& s) { return {s.data(), s.size()}; }
// Size 0 is handled apart so that bytes is not read and may then be null.
std::string FromText(const HeliovelPlotText& t) { return t.size == 0 ? std::string() : std::string(t.bytes, t.size); }

// Copies the array's elements but not what they point to: a copied band still refers to the
// sender's ranges, which must live until they are read in turn. With count 0 the pointer is not
// used.
template <class T>
std::vector<T> Items(const T* items, std::size_t count) {
  return count == 0 ? std::vector<T>() : std::vector<T>(items, items + count);
}

PlotPanel PanelFromPlain(const HeliovelPlotPanel& p) {
  PlotPanel panel;
  panel.weight = p.weight;
  panel.scale = {p.low, p.high, p.step};
  for (const HeliovelPlotGridLine& g : Items(p.grid, p.gridCount)) panel.grid.push_back({g.value, FromText(g.label)});
  panel.yTitle = FromText(p.yTitle);
  for (const HeliovelPlotBand& b : Items(p.bands, p.bandCount)) {
    PlotBand band{b.site, static_cast<PlotLine>(b.line), b.filled != 0, {}};
    for (const HeliovelPlotRange& r : Items(b.ranges, b.rangeCount)) band.ranges.push_back({r.u0, r.u1, r.low, r.high});
    panel.bands.push_back(std::move(band));
  }
  for (const HeliovelPlotCurve& c : Items(p.curves, p.curveCount)) {
    PlotCurve curve{c.site, static_cast<PlotLine>(c.line), c.width, {}};
    for (const HeliovelPlotPoint& q : Items(c.points, c.pointCount)) curve.points.push_back({q.u, q.v});
    panel.curves.push_back(std::move(curve));
  }
  panel.matchKmh = p.matchKmh;
  for (const HeliovelPlotRange& r : Items(p.spans, p.spanCount)) panel.spans.push_back({r.u0, r.u1});
  panel.crossings = Items(p.crossings, p.crossingCount);
  return panel;
}

}  // namespace

// Each inner vector is filled completely before its data() is taken, since a later push_back could
// move its elements. Growth of an outer vector such as ranges_ only moves the inner vectors, whose
// buffers stay in place, so pointers stored earlier remain good. Two panels with 2 bands and 1
// band give two entries in bands_ and three in ranges_.
PlainPicture::PlainPicture(const PlotPicture& picture) {
  for (const PlotLegendItem& l : picture.legend)
    legend_.push_back({static_cast<int32_t>(l.kind), l.colour.r, l.colour.g, l.colour.b, Plain(l.text)});
  for (const PlotPanel& panel : picture.panels) {
    std::vector<HeliovelPlotGridLine>& grid = grids_.emplace_back();
    for (const PlotGridLine& g : panel.grid) grid.push_back({g.value, Plain(g.label)});
    std::vector<HeliovelPlotBand>& bands = bands_.emplace_back();
    for (const PlotBand& b : panel.bands) {
      // This reference lasts only until the next emplace_back on ranges_, so it is used up within
      // one band.
      std::vector<HeliovelPlotRange>& ranges = ranges_.emplace_back();
      for (const PlotRange& r : b.ranges) ranges.push_back({r.u0, r.u1, r.low, r.high});
      bands.push_back({b.site, static_cast<int32_t>(b.line), b.filled ? 1 : 0, ranges.data(), ranges.size()});
    }
    std::vector<HeliovelPlotCurve>& curves = curves_.emplace_back();
    for (const PlotCurve& c : panel.curves) {
      std::vector<HeliovelPlotPoint>& points = points_.emplace_back();
      for (const PlotPoint& q : c.points) points.push_back({q.u, q.v});
      curves.push_back({c.site, static_cast<int32_t>(c.line), c.width, points.data(), points.size()});
    }
    std::vector<HeliovelPlotRange>& spans = spans_.emplace_back();
    for (const PlotSpan& s : panel.spans) spans.push_back({s.u0, s.u1, 0, 0});
    panels_.push_back({panel.weight, panel.scale.low, panel.scale.high, panel.scale.step, grid.data(), grid.size(),
                       Plain(panel.yTitle), bands.data(), bands.size(), curves.data(), curves.size(), panel.matchKmh,
                       spans.data(), spans.size(), panel.crossings.data(), panel.crossings.size()});
  }
  for (const PlotShade& s : picture.shades) shades_.push_back({s.u0, s.u1, s.share});
  for (const PlotDateTick& t : picture.ticks) ticks_.push_back({t.u, Plain(t.label), Plain(t.year)});
  for (const PlotMarker& m : picture.markers) markers_.push_back({m.u, m.real ? 1 : 0, Plain(m.label)});
  // The top-level pointers are taken last, when these vectors have stopped growing.
  plain_.version = HELIOVEL_PLOT_PICTURE_VERSION;
  plain_.size = sizeof plain_;
  plain_.title = Plain(picture.title);
  plain_.legend = legend_.data();
  plain_.legendCount = legend_.size();
  plain_.uStart = picture.uStart;
  plain_.uEnd = picture.uEnd;
  plain_.panels = panels_.data();
  plain_.panelCount = panels_.size();
  plain_.shades = shades_.data();
  plain_.shadeCount = shades_.size();
  plain_.ticks = ticks_.data();
  plain_.tickCount = ticks_.size();
  plain_.xTitle = Plain(picture.xTitle);
  plain_.markers = markers_.data();
  plain_.markerCount = markers_.size();
}

PlotPicture FromPlain(const HeliovelPlotPicture& plain) {
  PlotPicture picture;
  picture.title = FromText(plain.title);
  for (const HeliovelPlotLegendItem& l : Items(plain.legend, plain.legendCount))
    picture.legend.push_back({static_cast<PlotLegendItem::Kind>(l.kind), {l.r, l.g, l.b}, FromText(l.text)});
  picture.uStart = plain.uStart;
  picture.uEnd = plain.uEnd;
  for (const HeliovelPlotPanel& p : Items(plain.panels, plain.panelCount)) picture.panels.push_back(PanelFromPlain(p));
  for (const HeliovelPlotShade& s : Items(plain.shades, plain.shadeCount))
    picture.shades.push_back({s.u0, s.u1, s.share});
  for (const HeliovelPlotDateTick& t : Items(plain.ticks, plain.tickCount))
    picture.ticks.push_back({t.u, FromText(t.label), FromText(t.year)});
  picture.xTitle = FromText(plain.xTitle);
  for (const HeliovelPlotMarker& m : Items(plain.markers, plain.markerCount))
    picture.markers.push_back({m.u, m.real != 0, FromText(m.label)});
  return picture;
}

}  // namespace heliovel
