// truesky_probe: the true-sky figures of printed rows, for the comparison with astropy.
//
// Each input line "lat lonWest elevFeet year month day hour" names a site and the row of the
// hour pass that prints the zone-clock hour `hour` (k - 1) of that date. The zone meridian
// comes from the program's own calendar step for that pass (daylight saving included), then
// the row's UTC instant, Delta T and the two hour changes as the printed rows have them
// (TrueSkyHours). Output, one line per input line:
// "zoneMeridianDegWest utcJd deltaTSeconds topocentricKmh geocentricKmh", all digits.
//
// truesky_probe --month-timing SECONDS: the hour changes of every row of January 1995 at
// 46 N, 124 W; fails when they take longer than SECONDS of wall time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "almanac/day_run.h"
#include "doppler/hour_pass.h"
#include "truesky/sky_hours.h"
#include "truesky/true_sky.h"

namespace {

using heliovel::TrueSkySite;

// ProgramZoneMeridianDeg: the zone meridian (degrees west) that hour pass hour + 1 of a day
// run begun on that date computes for the site.
double ProgramZoneMeridianDeg(const TrueSkySite& site, int year, int month, int day, int hour) {
  heliovel::HourPassState s;
  s.site.latitudeDeg = site.latitudeDeg;
  s.site.longitudeDeg = site.longitudeDegWest;
  heliovel::StartDayRunAt(s.dayRun, day, month, year);
  heliovel::BeginHourPass(s.dayRun, hour + 1);
  heliovel::ComputeHourPass(s);
  return s.almanac.zoneMeridian / s.almanac.degToRad;
}

// ProbeRows: one output line per row read from standard input; 2 on an unreadable line.
int ProbeRows() {
  heliovel::TrueSkyHours hours;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    TrueSkySite site{};
    int year = 0, month = 0, day = 0, hour = 0;
    if (!(in >> site.latitudeDeg >> site.longitudeDegWest >> site.elevationFeet >> year >> month >> day >> hour)) {
      std::fprintf(stderr, "truesky_probe: unreadable line: %s\n", line.c_str());
      return 2;
    }
    const double meridian = ProgramZoneMeridianDeg(site, year, month, day, hour);
    const double utc = heliovel::ZoneClockToUtcJd(year, month, day, hour, meridian);
    const heliovel::TrueSkyTimes times = heliovel::TrueSkyTimesOfUtc(utc, 0);
    const double deltaT = ((times.ttJd1 - times.ut1Jd1) + (times.ttJd2 - times.ut1Jd2)) * 86400;
    const heliovel::TrueSkyChange change = heliovel::TrueSkyHourChange(site, hours.HourAt(utc));
    std::printf("%.17g %.17g %.17g %.17g %.17g\n", meridian, utc, deltaT, change.topocentricKmh, change.geocentricKmh);
  }
  return 0;
}

// MonthTiming: times the 744 rows of January 1995; 0 when within limitSeconds.
int MonthTiming(double limitSeconds) {
  const TrueSkySite site{46, 124, 0};
  const auto start = std::chrono::steady_clock::now();
  heliovel::TrueSkyHours hours;
  double sum = 0;
  int rows = 0;
  for (int day = 1; day <= 31; ++day) {
    for (int hour = 0; hour < 24; ++hour, ++rows) {
      const double utc = heliovel::ZoneClockToUtcJd(1995, 1, day, hour, 120);
      const heliovel::TrueSkyChange c = heliovel::TrueSkyHourChange(site, hours.HourAt(utc));
      sum += c.topocentricKmh + c.geocentricKmh;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d rows in %.3f s (%.1f us a row; limit %.1f s); checksum %.6f\n", rows, seconds, seconds / rows * 1e6,
              limitSeconds, sum);
  return seconds <= limitSeconds ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--month-timing") == 0) return MonthTiming(std::atof(argv[2]));
  if (argc != 1) {
    std::fprintf(stderr, "usage: truesky_probe < rows   |   truesky_probe --month-timing SECONDS\n");
    return 2;
  }
  return ProbeRows();
}
