#pragma once
// The true sky's time scales: a zone-clock hour to UTC, and UTC to UT1, TT and TDB.
//
// Conventions: UT1 is taken as UTC; TT = UTC + DeltaTSeconds; TDB = TT plus ERFA's periodic
// TDB-TT terms at the geocentre (eraDtdb). Julian dates are ERFA two-part dates, in days.

namespace heliovel {

// One instant on the three time scales used, as ERFA two-part Julian dates (days).
struct TrueSkyTimes {
  double ut1Jd1, ut1Jd2;
  double ttJd1, ttJd2;
  double tdbJd1, tdbJd2;
};

// DeltaTSeconds: TT - UT1 in seconds for a decimal year (2000.0 is J2000.0, 2000 January 1
// 12h). Espenak and Meeus's polynomial expressions for Delta T (NASA, Five Millennium Canon
// of Solar Eclipses, 2006), their long-term parabola -20 + 32 u^2 before -500 and after 2150.
// Within about 1 s of the observed values 1800-2010; the 2005-2050 branch was a forecast and
// is about 2 s high by 2020 and 5 s by 2025; 2050-2150 is a smooth bridge to the parabola.
// A few seconds of TT move a result by under 0.01 km/h (TT sets only the Sun and the pole;
// the Earth's turn runs on UT1).
double DeltaTSeconds(double decimalYear);

// ZoneClockToUtcJd: the UTC Julian date (days) of zoneHour (hours, may carry a fraction) on
// day `day` of month/year (Gregorian) of a zone clock whose meridian lies zoneMeridianDegWest
// degrees west: UTC = zone time + meridian / 15 hours. A day past the month's end counts on
// into the next month, a fraction of a day is added as such. NaN for a month outside 1..12 or
// a year before -4799. For a printed row of hour pass k: the row's start day, zoneHour k - 1,
// and the pass's zoneMeridian / degToRad (the daylight-saving shift included).
double ZoneClockToUtcJd(int year, int month, double day, double zoneHour, double zoneMeridianDegWest);

// TrueSkyTimesOfUtc: UT1, TT and TDB of the UTC instant utcJd1 + utcJd2 (days).
TrueSkyTimes TrueSkyTimesOfUtc(double utcJd1, double utcJd2);

// TrueSkyTimesOfUtc: the same with TDB - TT given (seconds) in place of eraDtdb's, for a
// caller that has it from a fit (sky_track.h); the same UT1 and TT bits as the form above.
TrueSkyTimes TrueSkyTimesOfUtc(double utcJd1, double utcJd2, double tdbMinusTtSeconds);

}  // namespace heliovel
