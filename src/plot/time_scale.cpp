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

}  // namespace heliovel
