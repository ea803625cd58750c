#pragma once
// The kinds a printout is made of, shared by the figures, the forms and the commands: which
// printout, how rows are paired, which apsis, which velocities are matched, and the real
// apsis's instant as the notes give it.
#include "figures/civil_date.h"

namespace heliovel {

// kNow: the figures of the hour that is running (`heliovel now`); kMatches: the spans during
// which the sites' velocities match (`heliovel matches`).
enum class PrintoutKind { kScan, kOverview, kNow, kMatches };

// How the rows of several sites are paired: at the same UTC instant, or at the same hour of
// each site's own zone clock.
enum class RowClock { kUtc, kZone };

// What the true-sky and Moon figures of a row are: the change of each distance over the row's
// hour (km/h), or its rate at the row's instant, the start of that hour (km/h).
enum class SkyRate { kHour, kInstant };

enum class Apsis { kPerihelion, kAphelion };

// The velocities that MATCH compares: the classic Doppler velocity, the true-sky topocentric
// change of the Earth-Sun range, or the topocentric change of the Moon's distance.
enum class MatchKind { kDoppler, kTrueSky, kMoon };

// The real apsis as the notes give it: the UTC instant at which the Earth's centre is nearest
// to (perihelion) or farthest from (aphelion) the Sun, rounded to the minute.
struct RealApsisTime {
  Apsis kind = Apsis::kPerihelion;
  CivilDate utcDate;
  int hour = 0;            // UTC, 0..23
  int minute = 0;          // 0..59
  bool insideYear = true;  // false: the year holds none, and this is the nearest one
};

}  // namespace heliovel
