/*
 * Thins matched spans to what the pixel columns of the difference panel can show: AddMatchSpans
 * turns UTC seconds into axis hours and hands them to one SpanColumns in the order found.
 */
#include "plot/match_spans.h"

#include <cmath>

namespace heliovel {

SpanColumns::SpanColumns(PlotPanel& panel, const PlotTimeAxis& axis) : panel_(panel), axis_(axis) {}

double SpanColumns::Column(double u) const { return PlotX(PlotFrame{}, u, axis_.uStart, axis_.uEnd); }

void SpanColumns::Add(double u0, double u1, double crossing) {
  if (Column(u1) - Column(u0) > 1) {
    // Spans that share a column become one: if the last ends at column 40.2 and this one starts at
    // 40.9, both floors are 40 and the last is extended.
    if (!panel_.spans.empty() && std::floor(Column(u0)) <= std::floor(Column(panel_.spans.back().u1))) {
      panel_.spans.back().u1 = u1;
    } else {
      panel_.spans.push_back({u0, u1});
    }
  }
  const double tick = std::floor(Column(crossing));
  if (tick != lastTick_) {
    panel_.crossings.push_back(crossing);
    lastTick_ = tick;
  }
}

void AddMatchSpans(PlotPanel& differences, const MatchWindow& window, const PlotTimeAxis& axis) {
  SpanColumns columns(differences, axis);
  const auto u = [&](long long utc) { return static_cast<double>(utc - axis.originDay * 86400) / 3600; };
  ForEachMatchSpan(window, [&](const MatchSpan& s) {
    columns.Add(u(s.startUtc), u(s.endUtc), u(s.crossingUtc));
    return true;
  });
}

}  // namespace heliovel
