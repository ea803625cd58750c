#pragma once
// The day run: the date of the hour passes and the counter of the pass, as the date step and
// the hour loop set them. The one place that forms a pass's day value.

namespace heliovel {

struct DayRunState {
  double currentDay = 0;  // day of the month with the hour fraction of the pass
  double currentMonth = 0;
  double currentYear = 0;
  double startDay = 0;     // the day the day run began on
  double hourCounter = 0;  // 1 to 24 during a day run, 0 before its first pass
};

// StartDayRun: reads currentDay; writes hourCounter 0 and startDay = currentDay (what the date
// step leaves before the first pass).
void StartDayRun(DayRunState& d);

// StartDayRunAt: writes currentDay, currentMonth, currentYear (day of month, month 1..12,
// year), then StartDayRun.
void StartDayRunAt(DayRunState& d, double day, double month, double year);

// NextDayAsksDate: reads currentDay (the date step has just set it to startDay + 1) and
// currentMonth; true when the date step asks for the date: at the first run (no month yet)
// and from day 28 on, where a month may end.
inline bool NextDayAsksDate(const DayRunState& d) { return !(d.currentDay < 28 && d.currentMonth > 0); }

// BeginHourPass: reads startDay; writes hourCounter = k and currentDay = (k - 1) / 24 +
// startDay, the day value of pass k (1..24), zone clock hour k - 1.
void BeginHourPass(DayRunState& d, int k);

}  // namespace heliovel
