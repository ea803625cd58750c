// sky_probe: the real apsides and the Moon figures of the true sky, for the comparisons with
// astropy and ephem, and the cost of sharing an instant between sites.
//
// Input lines, one answer line each, all digits:
//   "apsis YEAR perihelion|aphelion"  ->  "utcJd geocentricKm insideYear(0|1)"
//   "moon LAT LONWEST ELEVFEET UTCJD" ->  "deltaTSeconds topocentricKmh geocentricKmh moonSunKmh
//                                          topocentricKm geocentricKm"
//        (the change over the hour from UTCJD, the distances at UTCJD, as the printed rows
//        have them: TrueSkyHours)
//   "rate LAT LONWEST ELEVFEET UTCJD" ->  "deltaTSeconds sunTopocentricKmh sunGeocentricKmh
//                                          moonTopocentricKmh moonGeocentricKmh moonSunKmh"
//        (the rates at the instant UTCJD: sky_rate.h)
//
// sky_probe --share-timing SITES DAYS: the Earth-Sun hour changes of every hour of DAYS days
// from 1 January 1995 at SITES sites, once with every site computing its own instants and once
// sharing them; prints the CPU time of each and fails should any figure differ in a bit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "truesky/apsis.h"
#include "truesky/moon_sky.h"
#include "truesky/sky_hours.h"
#include "truesky/sky_rate.h"
#include "truesky/true_sky.h"

namespace {

using namespace heliovel;

int ProbeLines() {
  TrueSkyHours hours(TrueSkyBodies::kSunAndMoon);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string what;
    in >> what;
    if (what == "apsis") {
      int year = 0;
      std::string kind;
      if ((in >> year >> kind) && (kind == "perihelion" || kind == "aphelion")) {
        const TrueSkyApsis a =
            FindTrueSkyApsis(year, kind == "perihelion" ? TrueSkyApsisKind::kPerihelion : TrueSkyApsisKind::kAphelion);
        std::printf("%.17g %.17g %d\n", a.utcJd1 + a.utcJd2, a.geocentricKm, a.insideYear ? 1 : 0);
        continue;
      }
    } else if (what == "moon") {
      TrueSkySite site{};
      double utc = 0;
      if (in >> site.latitudeDeg >> site.longitudeDegWest >> site.elevationFeet >> utc) {
        const TrueSkyHour hour = hours.HourAt(utc);
        const TrueSkyTimes& t = hour.start.times;
        const double deltaT = ((t.ttJd1 - t.ut1Jd1) + (t.ttJd2 - t.ut1Jd2)) * 86400;
        const MoonSkyChange c = MoonSkyHourChange(site, hour);
        const MoonSkyDistances d = MoonSkyDistancesAt(site, hour.start);
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g\n", deltaT, c.topocentricKmh, c.geocentricKmh, c.moonSunKmh,
                    d.topocentricKm, d.geocentricKm);
        continue;
      }
    } else if (what == "rate") {
      TrueSkySite site{};
      double utc = 0;
      if (in >> site.latitudeDeg >> site.longitudeDegWest >> site.elevationFeet >> utc) {
        const TrueSkyMotion motion = TrueSkyMotionAt(utc, 0, TrueSkyBodies::kSunAndMoon);
        const TrueSkyTimes& t = motion.times;
        const double deltaT = ((t.ttJd1 - t.ut1Jd1) + (t.ttJd2 - t.ut1Jd2)) * 86400;
        const TrueSkyChange sun = TrueSkyRateAt(site, motion);
        const MoonSkyChange moon = MoonSkyRateAt(site, motion);
        std::printf("%.17g %.17g %.17g %.17g %.17g %.17g\n", deltaT, sun.topocentricKmh, sun.geocentricKmh,
                    moon.topocentricKmh, moon.geocentricKmh, moon.moonSunKmh);
        continue;
      }
    }
    std::fprintf(stderr, "sky_probe: unreadable line: %s\n", line.c_str());
    return 2;
  }
  return 0;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// ShareTiming: the same rows computed per site and shared; 1 when a figure differs.
int ShareTiming(int siteCount, int days) {
  std::vector<TrueSkySite> sites;
  for (int s = 0; s < siteCount; ++s) sites.push_back({-60 + 12.5 * s, -170 + 37.0 * s, 100.0 * s});
  const int hours = 24 * days;
  std::vector<TrueSkyChange> perSite(static_cast<std::size_t>(hours * siteCount));
  std::vector<TrueSkyChange> shared(perSite.size());
  const double jd1 = 2449718.5;  // 1995-01-01 0h UTC

  double start = CpuSeconds();
  for (int s = 0; s < siteCount; ++s) {
    for (int h = 0; h < hours; ++h)
      perSite[static_cast<std::size_t>(s * hours + h)] = TrueSkyHourChange(sites[s], jd1, h / 24.0);
  }
  const double perSiteSeconds = CpuSeconds() - start;

  start = CpuSeconds();
  for (int h = 0; h < hours; ++h) {
    const TrueSkyHour hour = TrueSkyHourAt(jd1, h / 24.0);
    for (int s = 0; s < siteCount; ++s)
      shared[static_cast<std::size_t>(s * hours + h)] = TrueSkyHourChange(sites[s], hour);
  }
  const double sharedSeconds = CpuSeconds() - start;

  int differ = 0;
  for (std::size_t i = 0; i < shared.size(); ++i) {
    differ += std::memcmp(&shared[i], &perSite[i], sizeof shared[i]) != 0;
  }
  std::printf(
      "%d sites x %d hours: per site %.3f s CPU (%.1f us a site-hour), shared %.3f s CPU (%.1f us); "
      "%.1f times less CPU; %d figures differ\n",
      siteCount, hours, perSiteSeconds, perSiteSeconds / (hours * siteCount) * 1e6, sharedSeconds,
      sharedSeconds / (hours * siteCount) * 1e6, perSiteSeconds / sharedSeconds, differ);
  return differ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--share-timing") == 0) {
    return ShareTiming(std::atoi(argv[2]), std::atoi(argv[3]));
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: sky_probe < lines   |   sky_probe --share-timing SITES DAYS\n");
    return 2;
  }
  return ProbeLines();
}
