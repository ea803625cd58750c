#pragma once
// A zone's closing rule: the POSIX TZ text at the end of a TZif file ("CET-1CEST,M3.5.0,
// M10.5.0/3"), with the file format's extensions (transition hours from -167 to 167), that
// gives the zone's clocks for every instant after the file's last listed transition.
#include <optional>
#include <string>
#include <string_view>

namespace heliovel {

// The clocks' offset under a rule at one instant.
struct RuleOffset {
  int utcOffsetSeconds = 0;  // civil time minus UTC (s)
  bool daylightSaving = false;
  std::string abbreviation;  // "CEST", or "+0530" (the text of a quoted <+0530>)
};

// ZoneRule: one closing rule; a standard offset alone, or standard and daylight offsets with
// the day and time each begins.
class ZoneRule {
 public:
  // Parse: the rule of text; nothing for a text that is not a rule (an empty footer included).
  static std::optional<ZoneRule> Parse(std::string_view text);

  // At: the offset in force at unixSeconds (seconds since 1970-01-01 00:00 UTC, leap seconds
  // not counted; years -32000 to 32000).
  RuleOffset At(long long unixSeconds) const;

  // When a rule's offset begins, in one year: the day (one of three forms) and the time of
  // day (seconds after the local midnight, -167 to 167 hours).
  struct Change {
    enum Form { kJulianNoLeap, kDayOfYear, kMonthWeekDay } form = kMonthWeekDay;
    int day = 0;      // Jn: 1..365 (29 February never counted); n: 0..365
    int month = 0;    // Mm.w.d: 1..12
    int week = 0;     // 1..5, 5 the last
    int weekday = 0;  // 0 Sunday .. 6
    int seconds = 7200;
  };

 private:
  long long ChangeUtc(int year, const Change& c, int offsetBefore) const;

  std::string standardName_, daylightName_;
  int standardOffset_ = 0, daylightOffset_ = 0;  // civil time minus UTC (s)
  bool hasDaylight_ = false;
  Change start_, end_;
};

}  // namespace heliovel
