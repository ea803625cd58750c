#include "plot/draw/labels.h"

#include <algorithm>
#include <cstddef>

namespace heliovel {

namespace {

// Crosses: the leader column x (NaN: none) passes within margin of the label's extent.
bool Crosses(double x, const LabelSpan& label, double margin) {
  return !std::isnan(x) && x > label.left - margin && x < label.left + label.width + margin;
}

// Clear: label a in row ra and label b in row rb neither overlap nor cross each other's leaders.
bool Clear(const LabelSpan& a, int ra, const LabelSpan& b, int rb, double gap) {
  if (ra == rb) return a.left >= b.left + b.width + gap || b.left >= a.left + a.width + gap;
  const LabelSpan& upper = ra > rb ? a : b;
  const LabelSpan& lower = ra > rb ? b : a;
  return !Crosses(upper.leader, lower, gap / 2);
}

}  // namespace

std::vector<int> PlaceLabels(const std::vector<LabelSpan>& labels, int rows, double gap) {
  std::vector<int> placed(labels.size(), -1);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (int row = 0; row < rows && placed[i] < 0; ++row) {
      bool clear = true;
      for (std::size_t j = 0; j < i && clear; ++j) {
        if (placed[j] >= 0) clear = Clear(labels[i], row, labels[j], placed[j], gap);
      }
      if (clear) placed[i] = row;
    }
  }
  return placed;
}

double LabelBeside(double x, double width, double gap, double left, double right) {
  const double after = x + gap;
  return std::max(left, after + width > right ? x - gap - width : after);
}

std::vector<FlowPlace> FlowInRows(const std::vector<double>& widths, double left, double right) {
  std::vector<FlowPlace> places;
  double x = left;
  int row = 0;
  for (double w : widths) {
    if (x + w > right && x > left) {
      x = left;
      ++row;
    }
    places.push_back({x, row});
    x += w;
  }
  return places;
}

}  // namespace heliovel
