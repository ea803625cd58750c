#pragma once
// The true-sky Earth-Sun range: the real distance from the Sun to the observer and to the
// Earth's centre, and how much each grows over one hour, from ERFA's Earth ephemeris
// (eraEpv00) and its IAU 2006/2000A Earth orientation (eraC2t06a). No ephemeris of our own.
//
// Conventions: distances are geometric (the Sun's place at the instant itself: no light
// time, no aberration); UT1 is taken as UTC; TT = UTC + DeltaTSeconds; TDB = TT plus ERFA's
// periodic TDB-TT terms at the geocentre (eraDtdb); polar motion is 0. Kilometres use
// ERFA's astronomical unit (ERFA_DAU = 149597870.7 km), not the classic 149597870.

namespace heliovel {

// A site as the program takes it: latitude in degrees (geodetic, north positive), longitude
// in degrees west positive (124 is 124 W; turned to ERFA's east-positive inside), elevation in
// feet above the WGS84 ellipsoid (international foot, 0.3048 m).
struct TrueSkySite {
  double latitudeDeg;
  double longitudeDegWest;
  double elevationFeet;
};

// Growth of the Sun-observer (topocentric) and Sun-geocentre (geocentric) distances over one
// hour, in km per hour; positive while the distance grows.
struct TrueSkyChange {
  double topocentricKmh;
  double geocentricKmh;
};

// The two distances at one instant, in km.
struct TrueSkyDistances {
  double topocentricKm;
  double geocentricKm;
};

// One instant on the three time scales used, as ERFA two-part Julian dates (days).
struct TrueSkyTimes {
  double ut1Jd1, ut1Jd2;
  double ttJd1, ttJd2;
  double tdbJd1, tdbJd2;
};

// A position in km on the GCRS axes (origin the Earth's centre).
struct TrueSkyVectorKm {
  double x, y, z;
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

// TrueSkyObserverKm: the site's geocentric position (km, GCRS axes) at the given times: WGS84
// geodetic to terrestrial (eraGd2gc), then the celestial-to-terrestrial matrix of eraC2t06a
// transposed. All NaN should ERFA refuse the site (it takes any finite latitude and height).
TrueSkyVectorKm TrueSkyObserverKm(const TrueSkySite& site, const TrueSkyTimes& times);

// TrueSkyDistancesAt: the Sun-observer and Sun-geocentre distances (km) at the UTC instant
// utcJd1 + utcJd2 (days). The Sun's geocentric vector is minus the Earth's heliocentric
// position of eraEpv00 at TDB.
TrueSkyDistances TrueSkyDistancesAt(const TrueSkySite& site, double utcJd1, double utcJd2);

// TrueSkyHourChange: the distances one hour after the UTC instant utcJd1 + utcJd2 (days)
// minus those at the instant, in km, that is km/h over that hour.
TrueSkyChange TrueSkyHourChange(const TrueSkySite& site, double utcJd1, double utcJd2);

}  // namespace heliovel
