/*
 * Turns apsides into plot markers placed in hours from the axis's origin day. ClassicApsides
 * converts the window's passes to axis positions, and its result is handed to ApsisMarkers, which
 * first gathers the real apsides through AddRealApsides and then appends the classic ones. The
 * real ones are searched year by year in parallel, and only in a build with the true sky. Labels
 * and year lookups both go back from axis hours to a calendar day through originDay.
 */
#include "plot/apsides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "almanac/calendar.h"
#include "figures/ordered_work.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/apsis.h"
#endif

namespace heliovel {
namespace {

// UtcText: "JAN 4 11:06" of u (hours from the axis's origin), to the nearest minute; the date
// alone when short.
std::string UtcText(double u, const PlotTimeAxis& axis, bool dateOnly) {
  const long long minutes = std::llround(u * 60) + axis.originDay * 1440;
  // Division rounds towards zero, so days before 1970 are floored by hand: minute -1 gives day -1
  // and 23:59, and minute -1440 gives day -1 and 00:00.
  const long long day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
  const long long ofDay = minutes - day * 1440;
  const CivilDate date = FromDaysSinceEpoch(day);
  std::string text = MonthName(date.month) + " " + std::to_string(date.day);
  if (dateOnly) return text;
  char clock[48];
  std::snprintf(clock, sizeof clock, "%02lld:%02lld", ofDay / 60, ofDay % 60);
  return text + " " + clock + " UTC";
}

std::string Label(bool real, Apsis kind, double u, const PlotTimeAxis& axis) {
  const bool perihelion = kind == Apsis::kPerihelion;
  // A long window's markers stand close: the real ones (told by their colour) show their
  // date alone.
  if (axis.ranges) return std::string(real ? "" : "classic ") + UtcText(u, axis, true);
  return std::string(real ? "" : "classic ") + (perihelion ? "perihelion " : "aphelion ") + UtcText(u, axis, false);
}

// The floor keeps a negative u on the day before the origin: -1 hour is day -1, not day 0.
int YearOf(double u, const PlotTimeAxis& axis) {
  return FromDaysSinceEpoch(axis.originDay + static_cast<long long>(std::floor(u / 24))).year;
}

void AddRealApsides(const PlotTimeAxis& axis, std::vector<PlotMarker>& markers) {
#ifdef HELIOVEL_HAVE_TRUESKY
  // Each year's two searches scan its days in the true sky (tens of milliseconds each): the
  // years are shared out among the cores and their markers taken in order.
  const int firstYear = YearOf(axis.uStart, axis);
  // Both end years count, so an axis from 2023 into 2024 searches two years.
  const std::size_t years = static_cast<std::size_t>(YearOf(axis.uEnd, axis) - firstYear + 1);
  const std::size_t workers = std::min(WorkerCount(), years);
  std::vector<std::vector<PlotMarker>> slots(SlotCount(workers));
  auto produce = [&](std::size_t i, std::size_t slot) {
    std::vector<PlotMarker>& out = slots[slot];
    // A slot serves one year after another, so the previous year's markers must go first.
    out.clear();
    const int year = firstYear + static_cast<int>(i);
    for (Apsis kind : {Apsis::kPerihelion, Apsis::kAphelion}) {
      const TrueSkyApsis a = FindTrueSkyApsis(
          year, kind == Apsis::kPerihelion ? TrueSkyApsisKind::kPerihelion : TrueSkyApsisKind::kAphelion);
      if (!a.insideYear) continue;
      // 2440587.5: the Julian date of 1970-01-01 00:00.
      const double u = ((a.utcJd1 - 2440587.5 - static_cast<double>(axis.originDay)) + a.utcJd2) * 24;
      if (u >= axis.uStart && u <= axis.uEnd) out.push_back({u, true, Label(true, kind, u, axis)});
    }
  };
  RunInOrder(years, workers, produce, [&](std::size_t, std::size_t slot) {
    markers.insert(markers.end(), slots[slot].begin(), slots[slot].end());
    return true;
  });
  // Within a year the perihelion is stored first whatever its date, hence the sort by time. It
  // covers the whole vector, so classic markers must be appended only afterwards.
  std::sort(markers.begin(), markers.end(), [](const PlotMarker& a, const PlotMarker& b) { return a.u < b.u; });
#else
  (void)axis;
  (void)markers;
#endif
}

}  // namespace

bool RealApsesShown() {
#ifdef HELIOVEL_HAVE_TRUESKY
  return true;
#else
  return false;
#endif
}

std::vector<ClassicApsisAt> ClassicApsides(const WindowFigures& w, const PlotTimeAxis& axis) {
  std::vector<ClassicApsisAt> out;
  for (const ApsisPass& a : w.apsides) {
    const auto day = std::find(w.dates.begin(), w.dates.end(), a.date) - w.dates.begin();
    // Hours count from 1 and passes from 0: hour 5 of the third date is pass 2 * 24 + 4 = 52.
    const double u = axis.U(w, 0, static_cast<std::size_t>(day) * 24 + static_cast<std::size_t>(a.hour - 1));
    out.push_back({a.kind, a.date, a.hour, u});
  }
  return out;
}

std::vector<PlotMarker> ApsisMarkers(const std::vector<ClassicApsisAt>& classic, const PlotTimeAxis& axis) {
  std::vector<PlotMarker> markers;
  // Calendar years are compared, not elapsed time, and before any costly search begins.
  if (YearOf(axis.uEnd, axis) - YearOf(axis.uStart, axis) >= plot_style::kMostApsisYears) return markers;
  AddRealApsides(axis, markers);
  for (const ClassicApsisAt& a : classic) markers.push_back({a.u, false, Label(false, a.kind, a.u, axis)});
  return markers;
}

}  // namespace heliovel
