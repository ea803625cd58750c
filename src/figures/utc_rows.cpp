#include "figures/utc_rows.h"

#include <cmath>
#include <cstdio>

#include "figures/civil_date.h"

namespace heliovel {
namespace {

constexpr long long kDaySeconds = 86400;

}  // namespace

long long PassInstant(const CivilDate& date, int k, double zoneMeridianDeg) {
  // 15 degrees an hour: 240 seconds a degree.
  return DaysSinceEpoch(date) * kDaySeconds + static_cast<long long>(k - 1) * 3600 +
         std::llround(zoneMeridianDeg * 240);
}

InstantWalk::InstantWalk(const ObserverSite& site, long long firstUtcSeconds) : passes_(site) {
  // The standard meridian, the longitude rounded to 15 degrees west; daylight time is an hour
  // later on the clock. A zone date a day before the one of the first instant on either clock
  // begins before it; the day before that starts the run, so that every pass has a real
  // previous hour.
  const double standard = std::floor(passes_.site().longitudeDeg / 15 + 0.5) * 15;
  const long long zoneSeconds = firstUtcSeconds - std::llround(standard * 240);
  date_ = AddDays(FromDaysSinceEpoch(FloorDiv(zoneSeconds, kDaySeconds)), -1);
  lastKmh_ = passes_.RunDay(AddDays(date_, -1))[23].geocentricVelocityKmh;
  before_ = lastKmh_;
  day_ = passes_.RunDay(date_);
}

void InstantWalk::NextDay() {
  date_ = AddDays(date_, 1);
  day_ = passes_.RunDay(date_);
  next_ = 0;
}

const HourFigures* InstantWalk::At(long long t, RowPass& row) {
  row = RowPass{t, {}, 1, false};
  for (;;) {
    if (next_ == day_.size()) NextDay();
    const HourFigures& f = day_[next_];
    const int k = static_cast<int>(next_) + 1;
    const long long at = PassInstant(date_, k, f.zoneMeridianDeg);
    if (at > t) return nullptr;
    if (at == t) {
      row = RowPass{t, date_, k, true};
      before_ = lastKmh_;
      // Behind the walk from now on: a second pass at the same instant is passed over.
      lastKmh_ = f.geocentricVelocityKmh;
      ++next_;
      return &f;
    }
    lastKmh_ = f.geocentricVelocityKmh;
    ++next_;
  }
}

namespace {

// Split: the date and the time of day of seconds from 1970 counted as UTC.
struct SplitSeconds {
  CivilDate date;
  int hour, minute, second;
};
SplitSeconds Split(long long seconds) {
  const long long days = FloorDiv(seconds, kDaySeconds);
  const long long inDay = seconds - days * kDaySeconds;
  return {FromDaysSinceEpoch(days), static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
          static_cast<int>(inDay % 60)};
}

// Extremes: the first lowest and highest of the present rows' values.
template <class Summary, class Value>
void RowExtremes(Summary& d, const RowPass* rows, Value value) {
  bool any = false;
  for (int k = 1; k <= 24; ++k) {
    if (!rows[k - 1].present) continue;
    const double v = value(k);
    if (!any || v < d.lowestKmh) {
      d.lowestKmh = v;
      d.lowestHour = k;
    }
    if (!any || v > d.highestKmh) {
      d.highestKmh = v;
      d.highestHour = k;
    }
    any = true;
  }
}

bool AllPresent(const RowPass* rows) {
  for (int i = 0; i < 24; ++i) {
    if (!rows[i].present) return false;
  }
  return true;
}

}  // namespace

std::string UtcIsoText(long long utcSeconds) {
  const SplitSeconds t = Split(utcSeconds);
  std::string text = IsoDateText(t.date);
  text += 'T';
  AppendFixedDigits(text, t.hour, 2);
  text += ':';
  AppendFixedDigits(text, t.minute, 2);
  text += ':';
  AppendFixedDigits(text, t.second, 2);
  text += 'Z';
  return text;
}

std::string DayHourText(long long seconds) {
  const SplitSeconds t = Split(seconds);
  std::string text;
  AppendFixedDigits(text, t.date.day, 2);
  text += ' ';
  AppendFixedDigits(text, t.hour, 2);
  text += ':';
  AppendFixedDigits(text, t.minute, 2);
  return text;
}

std::string ZoneClockText(const RowPass& row) {
  std::string text;
  AppendFixedDigits(text, row.date.day, 2);
  text += ' ';
  AppendFixedDigits(text, row.k - 1, 2);
  text += ":00";
  return text;
}

ZoneCivilTime CivilTimeAt(const LocalClock& clock, long long utcSeconds) {
  return clock.At(std::chrono::sys_seconds(std::chrono::seconds(utcSeconds)));
}

std::string LocalTimeText(const ZoneCivilTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d", t.month, t.day, t.hour, t.minute);
  return text;
}

std::vector<std::optional<LocalClock>> LocalClocks(const std::vector<SiteSpec>& siteSpecs, std::size_t sites) {
  std::vector<std::optional<LocalClock>> clocks(sites);
  for (std::size_t s = 0; s < sites && s < siteSpecs.size(); ++s) {
    if (!siteSpecs[s].zone.empty()) clocks[s].emplace(siteSpecs[s].zone);
  }
  return clocks;
}

bool AnyLocalClock(const std::vector<std::optional<LocalClock>>& clocks) {
  for (const auto& c : clocks) {
    if (c) return true;
  }
  return false;
}

DaySummary SummarizeRows(const HourFigures* day, const RowPass* rows) {
  if (AllPresent(rows)) return SummarizeDay(day);
  DaySummary d;
  d.midnight = rows[0].present ? day : nullptr;
  RowExtremes(d, rows, [day](int k) { return day[k - 1].dopplerVelocityKmh; });
  return d;
}

TrueSkyDaySummary SummarizeTrueSkyRows(const TrueSkyChange* day, const RowPass* rows) {
  if (AllPresent(rows)) return SummarizeTrueSkyDay(day);
  TrueSkyDaySummary d;
  d.geocentricKmh = day[0].geocentricKmh;
  RowExtremes(d, rows, [day](int k) { return day[k - 1].topocentricKmh; });
  return d;
}

MoonSkyDaySummary SummarizeMoonRows(const MoonSkyChange* day, const RowPass* rows) {
  if (AllPresent(rows)) return SummarizeMoonDay(day);
  MoonSkyDaySummary d;
  d.geocentricKmh = day[0].geocentricKmh;
  RowExtremes(d, rows, [day](int k) { return day[k - 1].topocentricKmh; });
  return d;
}

}  // namespace heliovel
