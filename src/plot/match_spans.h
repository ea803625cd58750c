#pragma once
// The difference panel's matched spans between the hours: each span shaded at its true width
// where it is wider than a pixel column, and a tick at each crossing, gathered as the window's
// spans are found so that the plot holds no more than its columns.
#include "matches/match_window.h"
#include "plot/panels.h"

namespace heliovel {

// AddMatchSpans: the spans of window (two sites or more) into differences, on axis.
void AddMatchSpans(PlotPanel& differences, const MatchWindow& window, const PlotTimeAxis& axis);

// SpanColumns: the spans and crossings as the panel keeps them, a span or crossing at a time
// in order of u (hours): a span narrower than a column is left to its crossing's tick, spans
// that meet in a column are joined, and one crossing a column is kept.
class SpanColumns {
 public:
  SpanColumns(PlotPanel& panel, const PlotTimeAxis& axis);
  void Add(double u0, double u1, double crossing);

 private:
  double Column(double u) const;

  PlotPanel& panel_;
  const PlotTimeAxis& axis_;
  double lastTick_ = -1;  // the column of the last crossing kept
};

}  // namespace heliovel
