#include "almanac/day_run.h"

namespace heliovel {

void StartDayRun(DayRunState& d) {
  d.hourCounter = 0;
  d.startDay = d.currentDay;
}

void StartDayRunAt(DayRunState& d, double day, double month, double year) {
  d.currentDay = day;
  d.currentMonth = month;
  d.currentYear = year;
  StartDayRun(d);
}

void BeginHourPass(DayRunState& d, int k) {
  // The counter of the previous pass over 24: pass 1 keeps the start day itself.
  d.hourCounter = k - 1;
  d.currentDay = d.hourCounter / 24 + d.startDay;
  d.hourCounter = k;
}

}  // namespace heliovel
