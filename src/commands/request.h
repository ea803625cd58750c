#pragma once
// The command line of the printouts, read into a request; every wrong value is refused
// with a one-line message rather than replaced by a default.
#include <optional>
#include <string>
#include <vector>

#include "doppler/observer_site.h"
#include "figures/civil_date.h"
#include "figures/kinds.h"
#include "figures/window.h"
#include "radio/rig_address.h"
#include "sites/site_spec.h"

namespace heliovel {

enum class OutputFormat { kText, kCsv, kJson };
// Where --around centres the window: the real apsis from the true sky, or the hour this
// program's own Sun model gives.
enum class ApsisModel { kReal, kClassic };
// The figure whose Doppler shift `now --rig` keeps the receiver on (--track): the Sun's
// topocentric change at the first site, the Moon's, or the Moon's echo (there and back).
enum class TrackFigure { kSun, kMoon, kEcho };
struct PrintoutRequest {
  PrintoutKind kind = PrintoutKind::kScan;
  bool help = false;
  std::vector<ObserverSite> sites;  // latitudeDeg, longitudeDeg, elevationFeet as given
  std::vector<SiteSpec> siteSpecs;  // [site] the same site with its zone and name (either may be empty)
  // Either a window centred on an apsis of a year ...
  std::optional<Apsis> around;
  int year = 0;
  long long daysBefore = 10;
  long long daysAfter = 10;
  // --apsis, only with --around: kReal by default, kClassic in a program built without ERFA
  ApsisModel apsis = ApsisModel::kReal;
  // ... or a window from one date to another (both inclusive).
  CivilDate from;
  CivilDate to;
  OutputFormat format = OutputFormat::kText;
  RowClock clock = RowClock::kUtc;  // --clock (scan, overview)
  double matchKmh = 10;
  MatchKind matchOn = MatchKind::kDoppler;  // --match-on; kTrueSky only with trueSky, kMoon with moon
  std::optional<std::string> plotPath;
  std::optional<std::string> printerTarget;
  std::optional<double> printerTimeoutSeconds;  // --printer-timeout, only with --printer: above 0, at most 86400
  bool trueSky = false;                         // also the true-sky range changes beside the classic figures
  bool moon = false;                            // also the real sky's Moon figures (built with ERFA only)
  bool echo = false;                            // --echo (scan, now; with moon and freqMhz): the Moon echo's columns
  SkyRate rate = SkyRate::kHour;  // --rate (scan, overview): the sky's figures over the hour or at its start
  std::optional<double> freqMhz;  // --freq: also each velocity's shift in Hz of a signal of this frequency (MHz)
  bool watch = false;             // --watch (now): repaint when the hour changes
  std::optional<RigAddress> rig;  // --rig (now, with --watch, --freq and --track): rigctld to keep on frequency
  TrackFigure track = TrackFigure::kMoon;  // --track, only with --rig
  int everySeconds = 1;                    // --every, only with --rig: 1 to 3600
};

// The reason a command line is refused, as one line without the program's name.
struct RequestError {
  std::string message;
};

// ParsePrintoutRequest: args[0] is one of PrintoutCommands, the rest its options. Throws
// RequestError for an unknown option, a missing or wrong value, or a wrong combination, and
// for --true-sky, --moon or --apsis real in a program built without ERFA; --help anywhere
// gives a request with help set and nothing else read.
PrintoutRequest ParsePrintoutRequest(const std::vector<std::string>& args);

// ParseSite: the value of one --site, "LAT,LON[,ELEV][,ZONE]" or the NAME of a site of the
// sites file (ParseSiteOption: bare numbers north and west positive, elevation in feet, as
// the dialogue takes them; hemisphere letters, negative numbers, m or ft; an IANA zone).
// Every --site is read by this one call. Throws RequestError.
SiteSpec ParseSite(const std::string& text);

// The last date a window may show: the calendar reckoning is kept to four-digit years.
inline constexpr CivilDate kFirstWindowDate{1, 1, 1};
inline constexpr CivilDate kLastWindowDate{9999, 12, 31};

}  // namespace heliovel
