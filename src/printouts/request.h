#pragma once
// The command line of the two printouts, read into a request; every wrong value is refused
// with a one-line message rather than replaced by a default.
#include <optional>
#include <string>
#include <vector>

#include "doppler/observer_site.h"
#include "printouts/civil_date.h"
#include "printouts/window.h"

namespace heliovel {

enum class PrintoutKind { kScan, kOverview };
enum class OutputFormat { kText, kCsv };

struct PrintoutRequest {
  PrintoutKind kind = PrintoutKind::kScan;
  bool help = false;
  std::vector<ObserverSite> sites;  // latitudeDeg, longitudeDeg, elevationFeet as given
  // Either a window centred on an apsis of a year ...
  std::optional<Apsis> around;
  int year = 0;
  long long daysBefore = 10;
  long long daysAfter = 10;
  // ... or a window from one date to another (both inclusive).
  CivilDate from;
  CivilDate to;
  OutputFormat format = OutputFormat::kText;
  double matchKmh = 10;
  std::optional<std::string> plotPath;
  std::optional<std::string> printerTarget;
  bool trueSky = false;  // also the true-sky range changes beside the classic figures
};

// The reason a command line is refused, as one line without the program's name.
struct RequestError {
  std::string message;
};

// ParsePrintoutRequest: args[0] is "scan" or "overview", the rest its options. Throws
// RequestError for an unknown option, a missing or wrong value, or a wrong combination, and
// for --true-sky in a program built without ERFA.
PrintoutRequest ParsePrintoutRequest(const std::vector<std::string>& args);

// ParseSite: "LAT,LON[,ELEV]": latitude above 0 up to 90 (north positive), longitude above
// 0 up to 360 (west positive), elevation in feet (default 0). Throws RequestError.
ObserverSite ParseSite(const std::string& text);

// The last date a window may show: the calendar reckoning is kept to four-digit years.
inline constexpr CivilDate kFirstWindowDate{1, 1, 1};
inline constexpr CivilDate kLastWindowDate{9999, 12, 31};

}  // namespace heliovel
