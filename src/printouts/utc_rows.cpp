#include "printouts/utc_rows.h"

#include <cmath>

namespace heliovel {
namespace {

constexpr long long kDaySeconds = 86400;

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

long long PassInstant(const CivilDate& date, int k, double zoneMeridianDeg) {
  // 15 degrees an hour: 240 seconds a degree.
  return DaysSinceEpoch(date) * kDaySeconds + static_cast<long long>(k - 1) * 3600 + std::llround(zoneMeridianDeg * 240);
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

}  // namespace heliovel
