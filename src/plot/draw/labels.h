#pragma once
// Where the plot's labels go so that no two overlap: marker labels and date labels in rows,
// dropping those that find no room, and the legend's items flowed into rows. Plain arithmetic
// on widths measured by the drawing module; no drawing here. Built into the drawing module too.
#include <cmath>
#include <vector>

namespace heliovel {

// A label's extent along its row: left edge and width (pixels); and the column of the line
// that ties it to its mark, which runs from its row through the rows below it (row 0 lowest),
// or NaN for a label without one.
struct LabelSpan {
  double left = 0;
  double width = 0;
  double leader = NAN;
};

// PlaceLabels: each label, in the given order (first come, first placed), in the first of
// `rows` rows (0 first) where it stays at least gap pixels clear of every label placed in that
// row before it, its leader crosses no label placed below it and no leader placed above it
// crosses it (each kept gap / 2 pixels clear); its row, or -1 where no row has room (the label
// is left out).
std::vector<int> PlaceLabels(const std::vector<LabelSpan>& labels, int rows, double gap);

// LabelBeside: the left edge of a label of width beside a mark at x, between the edges left
// and right: gap pixels right of the mark, or ending gap pixels left of it where it would pass
// right; never left of left.
double LabelBeside(double x, double width, double gap, double left, double right);

// A flowed item's place: its left edge and its row (0 first).
struct FlowPlace {
  double left = 0;
  int row = 0;
};

// FlowInRows: items of the given widths (each with its trailing gap) side by side from left,
// a new row begun where an item would pass right (an item wider than the row gets a row of
// its own).
std::vector<FlowPlace> FlowInRows(const std::vector<double>& widths, double left, double right);

}  // namespace heliovel
