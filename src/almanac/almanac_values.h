#pragma once
// The almanac's program-wide values, recomputed in every hour pass (ComputeHourPass) and by
// the Moon block.
#include <array>
#include <cstdint>

#include "almanac/trig_memo.h"

namespace heliovel {

// The circle constant of every almanac angle formula: this ten-digit value, not M_PI.
inline constexpr double kAlmanacPi = 3.141592654;

// The Moon at the instant from which the rise, set and transit searches all start, with the
// rise and set test there: the three searches of a pass compute it once. The position is keyed
// by the bits of the instant and of every other value MoonPosition reads; the test by the bits
// of the two values RiseSetTest reads, the latitude and the declination.
struct MoonSearchStart {
  bool valid = false;
  std::array<std::uint64_t, 6> key{};
  double meanAnomaly = 0, meanLongitude = 0, elongation = 0, argumentOfLatitude = 0;
  double longitude = 0, latitude = 0, rightAscension = 0, declination = 0;
  bool riseSetValid = false;
  std::uint64_t riseSetLatitudeBits = 0, riseSetDeclinationBits = 0;
  double riseSetC = 0, riseSetH0 = 0;
};

// JulianDayOfDate's day count of 1 January of a year (yearBits: the year's bits).
struct JanuaryFirstMemo {
  bool valid = false;
  std::uint64_t yearBits = 0;
  double offset = 0;
};

struct AlmanacValues {
  // Pass constants, assigned by SunPassSetup (radians, radians per day).
  double pi = 0;
  double obliquity = 0;
  double sunMeanLongitudeAtEpoch = 0;
  double sunMeanLongitudeRate = 0;
  double sunMeanAnomalyAtEpoch = 0;
  double sunMeanAnomalyRate = 0;
  double orbitEccentricity = 0;
  double halfMinuteAngle = 0;  // radians of clock angle

  // Working site: degrees after SunPassSetup, radians after CalendarCompute (west positive).
  double latitude = 0;
  double longitude = 0;

  // Calendar (CalendarCompute).
  double degToRad = 0;
  double twoPi = 0;
  double zoneMeridian = 0;         // radians, west positive, daylight-saving shift applied
  double longitudeNoonOffset = 0;  // days
  double julianDay = 0;            // days
  double dayOfYear = 0;            // days, with the hour fraction
  double weekdayIndex = 0;         // 0 = Sunday
  double dayNumber = 0;            // days since 0h UT of 1 January 1980, at local mean noon

  // Sun (SunPosition, SunDeclinationRounding).
  double sunMeanLongitude = 0;       // radians, [0, 2pi)
  double sunTrueLongitude = 0;       // radians, not reduced
  double sunDistance = 0;            // astronomical units
  double bodyDeclination = 0;        // radians, of the body positioned last
  double bodyRightAscension = 0;     // radians, of the body positioned last
  double sunDeclinationDegrees = 0;  // rounded to hundredths

  // Moon (MoonPosition, MoonEvent, MoonBlock); angles in radians, not reduced.
  double moonMeanAnomaly = 0;
  double moonMeanLongitude = 0;
  double moonElongation = 0;
  double moonArgumentOfLatitude = 0;
  double moonLongitude = 0;
  double moonLatitude = 0;
  double moonEventKind = 0;   // -1 rise, 1 set, 0 transit; 1000 when not found
  double moonEventClock = 0;  // radians of clock angle
  double moonPhase = 0;       // fraction, two decimals
  double moonMeanAge = 0;     // days, two decimals

  // Results a pass would otherwise compute again. Each holds the argument bits it was computed
  // for, so any change of the values above only makes it miss; never printed.
  mutable SineCosineMemo obliquitySineCosine;    // SunPosition, MoonPosition
  mutable SineMemo obliquitySine;                // the Sun events' drift correction
  mutable SineCosineMemo latitudeSineCosine;     // RiseSetTest, the Sun events
  mutable SineCosineMemo declinationSineCosine;  // RiseSetTest
  mutable CosineMemo declinationCosine;          // the Sun events
  mutable CosineMemo trueLongitudeCosine;        // the Sun events
  SineMemo sunMeanAnomalySine;                   // SunPosition's, for the Moon at dayNumber
  MoonSearchStart moonSearchStart;
  JanuaryFirstMemo januaryFirst;  // CalendarCompute
};

// Texts of the event lines.
inline constexpr const char* kNoEventMark = " ** ";
inline constexpr const char* kTimeLabel = "Local Time";

}  // namespace heliovel
