/*
 * Turns a request into the first and last date to show. Dates given outright pass through as they
 * are; for an apsis, its date becomes the centre and the requested days are counted off on both
 * sides. The real apsis comes as a two-part Julian date and is reduced here to a calendar date,
 * hour and minute.
 */
#include "commands/window_choice.h"

#include <cmath>
#include <string>

#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/apsis.h"
#endif

namespace heliovel {

RealApsisTime RealApsisOfYear(int year, Apsis kind) {
  RealApsisTime t;
  t.kind = kind;
#ifdef HELIOVEL_HAVE_TRUESKY
  const TrueSkyApsis a =
      FindTrueSkyApsis(year, kind == Apsis::kPerihelion ? TrueSkyApsisKind::kPerihelion : TrueSkyApsisKind::kAphelion);
  // utcJd1 is a date's 0h UTC: whole days from the Unix epoch, and the minutes from there.
  constexpr double kUnixEpochJd = 2440587.5;
  // Rounding to whole minutes comes before the split into days, so 23:59:40 becomes minute 1440
  // and carries over to 00:00 of the next date.
  const long long minutes = std::llround(a.utcJd2 * 1440);
  // The quotient is rounded down, not towards zero: a utcJd2 of -0.25 gives -360 minutes,
  // dayOffset -1 and inDay 1080, which is 18:00 on the date before.
  const long long dayOffset = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
  const long long inDay = minutes - dayOffset * 1440;
  t.utcDate = FromDaysSinceEpoch(std::llround(a.utcJd1 - kUnixEpochJd) + dayOffset);
  t.hour = static_cast<int>(inDay / 60);
  t.minute = static_cast<int>(inDay % 60);
  t.insideYear = a.insideYear;
#else
  (void)year;
#endif
  return t;
}

WindowChoice ChooseWindow(const PrintoutRequest& r) {
  WindowChoice c{r.from, r.to, std::nullopt, std::nullopt};
  if (!r.around) return c;
  // Sought under either model, so the choice can carry the classic pass beside the real one; sites
  // must not be empty.
  c.classicApsis = FindApsis(r.sites.front(), r.year, *r.around);
  CivilDate centre;
  if (r.apsis == ApsisModel::kReal) {
    c.realApsis = RealApsisOfYear(r.year, *r.around);
    centre = c.realApsis->utcDate;
  } else if (c.classicApsis) {
    centre = c.classicApsis->date;
  } else {
    throw RequestError{std::string("no ") + (*r.around == Apsis::kPerihelion ? "perihelion" : "aphelion") +
                       " found in " + std::to_string(r.year) + " for site 1"};
  }
  c.first = AddDays(centre, -r.daysBefore);
  c.last = AddDays(centre, r.daysAfter);
  if (c.first < kFirstWindowDate || kLastWindowDate < c.last) {
    throw RequestError{"the window " + IsoDateText(c.first) + " to " + IsoDateText(c.last) +
                       " leaves the years 0001 to 9999"};
  }
  return c;
}

}  // namespace heliovel
