#include "sites/zone_rule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>

namespace heliovel {
namespace {

// Text: a cursor over the rule's text; each Read moves past what it read, or fails.
struct Text {
  std::string_view s;
  std::size_t at = 0;
  bool Done() const { return at == s.size(); }
  bool Take(char c) {
    if (at < s.size() && s[at] == c) return ++at, true;
    return false;
  }
  bool Digit() const { return at < s.size() && s[at] >= '0' && s[at] <= '9'; }
};

// ReadName: a zone abbreviation, three or more letters or <quoted> signs, letters and digits.
bool ReadName(Text& t, std::string& name) {
  const std::size_t from = t.at;
  if (t.Take('<')) {
    while (t.at < t.s.size() &&
           (std::isalnum(static_cast<unsigned char>(t.s[t.at])) || t.s[t.at] == '+' || t.s[t.at] == '-'))
      ++t.at;
    name.assign(t.s.substr(from + 1, t.at - from - 1));
    return t.Take('>') && name.size() >= 3;
  }
  while (t.at < t.s.size() && std::isalpha(static_cast<unsigned char>(t.s[t.at]))) ++t.at;
  name.assign(t.s.substr(from, t.at - from));
  return name.size() >= 3;
}

// ReadNumber: up to three digits, at most largest.
bool ReadNumber(Text& t, int largest, int& value) {
  if (!t.Digit()) return false;
  value = 0;
  for (int n = 0; n < 3 && t.Digit(); ++n) value = value * 10 + (t.s[t.at++] - '0');
  return !t.Digit() && value <= largest;
}

// ReadClock: [+-]hh[:mm[:ss]] as seconds, hours at most largestHours.
bool ReadClock(Text& t, int largestHours, int& seconds) {
  const bool negative = t.Take('-');
  if (!negative) t.Take('+');
  int hours = 0, minutes = 0, secs = 0;
  if (!ReadNumber(t, largestHours, hours)) return false;
  if (t.Take(':') && (!ReadNumber(t, 59, minutes) || (t.Take(':') && !ReadNumber(t, 59, secs)))) return false;
  seconds = (hours * 60 + minutes) * 60 + secs;
  if (negative) seconds = -seconds;
  return true;
}

bool ReadChange(Text& t, ZoneRule::Change& c) {
  bool ok = false;
  if (t.Take('J')) {
    c.form = ZoneRule::Change::kJulianNoLeap;
    ok = ReadNumber(t, 365, c.day) && c.day >= 1;
  } else if (t.Take('M')) {
    c.form = ZoneRule::Change::kMonthWeekDay;
    ok = ReadNumber(t, 12, c.month) && c.month >= 1 && t.Take('.') && ReadNumber(t, 5, c.week) && c.week >= 1 &&
         t.Take('.') && ReadNumber(t, 6, c.weekday);
  } else {
    c.form = ZoneRule::Change::kDayOfYear;
    ok = ReadNumber(t, 365, c.day);
  }
  c.seconds = 7200;
  if (ok && t.Take('/')) ok = ReadClock(t, 167, c.seconds);
  return ok;
}

// ChangeDay: the civil day in year on which c falls.
std::chrono::sys_days ChangeDay(int year, const ZoneRule::Change& c) {
  using namespace std::chrono;
  const sys_days january1{std::chrono::year(year) / January / 1};
  switch (c.form) {
    case ZoneRule::Change::kJulianNoLeap: {
      const bool afterLeapDay = std::chrono::year(year).is_leap() && c.day >= 60;
      return january1 + days(c.day - 1 + (afterLeapDay ? 1 : 0));
    }
    case ZoneRule::Change::kDayOfYear:
      return january1 + days(c.day);
    case ZoneRule::Change::kMonthWeekDay:
      break;
  }
  const auto ym = std::chrono::year(year) / month(static_cast<unsigned>(c.month));
  const sys_days first{ym / 1};
  const unsigned ahead = (weekday(static_cast<unsigned>(c.weekday)) - weekday(first)).count();
  sys_days day = first + days(ahead + 7 * (c.week - 1));
  const sys_days last{ym / std::chrono::last};
  while (day > last) day -= days(7);
  return day;
}

}  // namespace

std::optional<ZoneRule> ZoneRule::Parse(std::string_view text) {
  Text t{text};
  ZoneRule r;
  int posixOffset = 0;
  if (!ReadName(t, r.standardName_) || !ReadClock(t, 24, posixOffset)) return std::nullopt;
  r.standardOffset_ = -posixOffset;
  if (t.Done()) return r;
  // A daylight offset needs its rule: the text's default dates are the reader's own.
  if (!ReadName(t, r.daylightName_)) return std::nullopt;
  r.daylightOffset_ = r.standardOffset_ + 3600;
  if (!t.Take(',')) {
    if (!ReadClock(t, 24, posixOffset) || !t.Take(',')) return std::nullopt;
    r.daylightOffset_ = -posixOffset;
  }
  if (!ReadChange(t, r.start_) || !t.Take(',') || !ReadChange(t, r.end_) || !t.Done()) return std::nullopt;
  r.hasDaylight_ = true;
  return r;
}

long long ZoneRule::ChangeUtc(int year, const Change& c, int offsetBefore) const {
  const long long day = ChangeDay(year, c).time_since_epoch().count();
  return day * 86400 + c.seconds - offsetBefore;
}

RuleOffset ZoneRule::At(long long unixSeconds) const {
  if (!hasDaylight_) return {standardOffset_, false, standardName_};
  using namespace std::chrono;
  const sys_days civilDay = floor<days>(sys_seconds(seconds(unixSeconds + standardOffset_)));
  const int year = static_cast<int>(year_month_day(civilDay).year());
  // The changes of the year before, the year and the next, in time order (where two fall
  // together the ending comes first): the last one not after the instant is in force. A
  // change is never more than a week from its day, so one of the year before is always.
  struct Event {
    long long utc;
    bool daylight;
  };
  std::array<Event, 6> events{};
  for (int i = 0; i < 3; ++i) {
    events[2 * i] = {ChangeUtc(year - 1 + i, start_, standardOffset_), true};
    events[2 * i + 1] = {ChangeUtc(year - 1 + i, end_, daylightOffset_), false};
  }
  std::sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.utc != b.utc ? a.utc < b.utc : a.daylight < b.daylight; });
  bool daylight = false;
  for (const Event& e : events)
    if (e.utc <= unixSeconds) daylight = e.daylight;
  if (daylight) return {daylightOffset_, true, daylightName_};
  return {standardOffset_, false, standardName_};
}

}  // namespace heliovel
