#include "plot/time_scale.h"

#include <cmath>

namespace heliovel {

long long PassUtcSeconds(const CivilDate& date, int k, double zoneMeridianDeg) {
  // 15 degrees an hour: 240 seconds a degree.
  return DaysSinceEpoch(date) * 86400 + static_cast<long long>(k - 1) * 3600 + std::llround(zoneMeridianDeg * 240);
}

long long PassUtcSeconds(const WindowFigures& w, std::size_t s, std::size_t i) {
  return PassUtcSeconds(w.dates[i / 24], static_cast<int>(i % 24) + 1, w.passes[s][i].zoneMeridianDeg);
}

SameInstantWalk::SameInstantWalk(const WindowFigures& w)
    : w_(w), cursor_(w.passes.size(), 0), paired_(w.passes.size(), kNoPass) {}

bool SameInstantWalk::Next() {
  if (w_.passes.empty() || next_ >= w_.passes[0].size()) return false;
  const std::size_t i = next_++;
  instant_ = PassUtcSeconds(w_, 0, i);
  paired_[0] = i;
  for (std::size_t s = 1; s < w_.passes.size(); ++s) {
    std::size_t& c = cursor_[s];
    const std::size_t n = w_.passes[s].size();
    while (c < n && PassUtcSeconds(w_, s, c) < instant_) ++c;
    paired_[s] = c < n && PassUtcSeconds(w_, s, c) == instant_ ? c : kNoPass;
  }
  return true;
}

}  // namespace heliovel
