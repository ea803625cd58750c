/*
 * Splits a flat pass index into day and pass: i = 25 is pass 2 of dates[1].
 */
#include "plot/time_scale.h"

#include "figures/utc_rows.h"

namespace heliovel {

long long PassInstant(const WindowFigures& w, std::size_t s, std::size_t i) {
  return PassInstant(w.dates[i / 24], static_cast<int>(i % 24) + 1, w.passes[s][i].zoneMeridianDeg);
}

}  // namespace heliovel
