#include "plot/axes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "almanac/calendar.h"
#include "textio/number_text.h"

namespace heliovel {
namespace {

// Word: the program's number text without its sign blank.
std::string Word(double v) {
  std::string t = NumberText(v);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

}  // namespace

double NiceStep(double range, double parts) {
  const double raw = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

PlotValueScale ChooseValueScale(double low, double high, double steps) {
  if (high - low < plot_style::kSmallestRange) {
    low -= plot_style::kSmallestRange;
    high += plot_style::kSmallestRange;
  }
  PlotValueScale scale;
  scale.step = NiceStep(high - low, steps);
  scale.low = std::floor(low / scale.step) * scale.step;
  scale.high = std::ceil(high / scale.step) * scale.step;
  return scale;
}

std::vector<PlotGridLine> ScaleGridLines(const PlotValueScale& scale) {
  std::vector<PlotGridLine> lines;
  for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step) {
    // The sum of steps may miss a multiple of a step such as 0.2 by an ulp: the label reads
    // the multiple itself, for a step below 1 as a whole number over a whole number (3 / 5,
    // not 3 * 0.2), so that it is the double nearest its decimal.
    const double multiple = std::round(v / scale.step);
    const double label = scale.step < 1 ? multiple / std::round(1 / scale.step) : multiple * scale.step;
    lines.push_back({v, Word(std::abs(v) < scale.step / 2 ? 0 : label)});
  }
  return lines;
}

std::vector<PlotDateTick> ChooseUtcTicks(long long firstDay, long long lastDay, long long originDay,
                                         double pixelsPerDay) {
  std::vector<long long> days;
  bool monthly = true;
  for (long long step : {1, 2, 5, 7, 10, 14}) {
    if (static_cast<double>(step) * pixelsPerDay < plot_style::kMinTickSpacing) continue;
    for (long long d = firstDay; d <= lastDay; d += step) days.push_back(d);
    monthly = false;
    break;
  }
  if (monthly) {
    int everyMonths = 1;
    for (int m : {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000}) {
      everyMonths = m;
      if (m * 30.4 * pixelsPerDay >= plot_style::kMinTickSpacing) break;
    }
    // Month by month from the first date's month: the first of each month that is a tick.
    const CivilDate first = FromDaysSinceEpoch(firstDay);
    for (long long month = first.year * 12LL + first.month - 1;; ++month) {
      if (month % everyMonths != 0) continue;
      const CivilDate date{static_cast<int>(month / 12), static_cast<int>(month % 12) + 1, 1};
      const long long d = DaysSinceEpoch(date);
      if (d > lastDay) break;
      if (d >= firstDay) days.push_back(d);
    }
  }
  std::vector<PlotDateTick> ticks;
  int shownYear = -1;
  for (long long d : days) {
    const CivilDate date = FromDaysSinceEpoch(d);
    PlotDateTick tick;
    tick.u = 24.0 * static_cast<double>(d - originDay);
    tick.label = MonthName(date.month) + (monthly ? "" : " " + std::to_string(date.day));
    if (date.year != shownYear) {
      tick.year = std::to_string(date.year);
      shownYear = date.year;
    }
    ticks.push_back(std::move(tick));
  }
  return ticks;
}

}  // namespace heliovel
