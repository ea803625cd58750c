/*
 * Flattens a picture into one string by walking its members in a fixed order, so two pictures can
 * be compared with a plain string comparison. Two small lambdas append to the same buffer, one for
 * numbers and one for text.
 */
#pragma once
// A picture's every field as text, for tests that compare two pictures.
#include <cstdio>
#include <string>

#include "plot/draw/picture.h"

namespace heliovel {

// Dump: every field of p, numbers in hexadecimal floating point so that any lost bit shows.
inline std::string Dump(const PlotPicture& p) {
  // Both lambdas capture this string by reference, so call order is output order. The longest
  // finite %a double takes 24 characters, which fits b with the space and terminator.
  std::string out;
  auto num = [&](double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%a ", v);
    out += b;
  };
  // Brackets keep an empty string visible as "[] " and mark where text holding spaces ends.
  auto text = [&](const std::string& s) { out += "[" + s + "] "; };
  text(p.title);
  for (const PlotLegendItem& l : p.legend) {
    num(l.kind), num(l.colour.r), num(l.colour.g), num(l.colour.b), text(l.text);
  }
  num(p.uStart), num(p.uEnd);
  for (const PlotPanel& panel : p.panels) {
    out += "\npanel ";
    num(panel.weight), num(panel.scale.low), num(panel.scale.high), num(panel.scale.step), text(panel.yTitle);
    num(panel.matchKmh);
    for (const PlotSpan& s : panel.spans) num(s.u0), num(s.u1);
    for (double u : panel.crossings) num(u);
    for (const PlotGridLine& g : panel.grid) num(g.value), text(g.label);
    for (const PlotBand& b : panel.bands) {
      out += "band ";
      // num takes a double, so whole numbers also print in hex form: 10 may appear as 0x1.4p+3.
      num(static_cast<double>(b.site)), num(static_cast<int>(b.line)), num(b.filled);
      for (const PlotRange& r : b.ranges) num(r.u0), num(r.u1), num(r.low), num(r.high);
    }
    for (const PlotCurve& c : panel.curves) {
      out += "curve ";
      num(static_cast<double>(c.site)), num(static_cast<int>(c.line)), num(c.width);
      for (const PlotPoint& q : c.points) num(q.u), num(q.v);
    }
  }
  // No line break precedes these, so shades, ticks and markers continue the last panel's line.
  for (const PlotShade& s : p.shades) num(s.u0), num(s.u1), num(s.share);
  for (const PlotDateTick& t : p.ticks) num(t.u), text(t.label), text(t.year);
  text(p.xTitle);
  for (const PlotMarker& m : p.markers) num(m.u), num(m.real), text(m.label);
  return out;
}

}  // namespace heliovel
