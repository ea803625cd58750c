/*
 * Reads the words of a scan or overview command into a PrintoutRequest. One pass from left to
 * right splits each option from its value and checks it alone; the rules between options are
 * checked after the pass, since options may come in any order. The first thing wrong throws a
 * RequestError whose message names it, so a caller gets either a request that passed every check
 * or, for --help, one that is only partly filled.
 */
#include "printouts/request.h"

#include <charconv>
#include <cmath>
#include <set>

namespace heliovel {
namespace {

// Refuse: ends the reading of the command line with message.
[[noreturn]] void Refuse(std::string message) { throw RequestError{std::move(message)}; }

// A decimal number as a script writes it (an optional sign, digits, a point, an exponent),
// read without the locale; nothing for anything else, infinities and NaN included.
std::optional<double> ReadNumber(std::string_view text) {
  // from_chars accepts a minus sign but no plus, so a leading plus is dropped: "+45.5" is read as
  // "45.5".
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  // A lone "+" is empty by now, and the size must be tested before text[0] is looked at.
  if (text.empty() || text[0] == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Reading must end at the last character, so "45x" is refused though 45 was read. from_chars
  // also reads "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// ReadWholeNumber: decimal digits with an optional minus sign, nothing else.
std::optional<long long> ReadWholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Refuses "7.5", where reading stops at the point, and a number too large for long long, which
  // sets ec. A leading plus is refused here, unlike in ReadNumber.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// ReadDate: the date of option, or its refusal.
CivilDate ReadDate(const std::string& option, const std::string& text) {
  const std::optional<CivilDate> d = ParseIsoDate(text);
  // Refuse never returns, so the date below is read only when there is one.
  if (!d) Refuse("bad date '" + text + "' for " + option + ": a calendar date YYYY-MM-DD (years 0001 to 9999) is needed");
  return *d;
}

}  // namespace

// Splits text at its commas, reads each part as a number, then checks the ranges. "46,124" gives
// latitude 46, longitude 124 and elevation 0.
ObserverSite ParseSite(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Empty parts are kept, so "46,,10" has three and is refused for its longitude instead of
    // taking 10 in its place.
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // This must come before the reading loop, whose arrays have room for three parts.
  if (parts.size() < 2 || parts.size() > 3) {
    Refuse("bad site '" + text + "' for --site: LAT,LON or LAT,LON,ELEV is needed");
  }
  const char* names[3] = {"latitude", "longitude", "elevation"};
  double v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::optional<double> n = ReadNumber(parts[i]);
    if (!n) Refuse("bad " + std::string(names[i]) + " '" + parts[i] + "' in --site " + text + ": not a number");
    v[i] = *n;
  }
  // The dialogue puts 46 and 124 in the place of these values; a command says so instead.
  if (!(v[0] > 0 && v[0] <= 90)) {
    Refuse("bad latitude '" + parts[0] + "' in --site " + text + ": above 0 and at most 90 (north positive) is needed");
  }
  // Longitude runs westward all the way round, so a place 10 degrees east is given as 350.
  if (!(v[1] > 0 && v[1] <= 360)) {
    Refuse("bad longitude '" + parts[1] + "' in --site " + text + ": above 0 and at most 360 (west positive) is needed");
  }
  ObserverSite site;
  site.latitudeDeg = v[0];
  site.longitudeDeg = v[1];
  site.elevationFeet = v[2];
  return site;
}

// Takes the command word in args[0] and its options after it; any word but "overview" is read as a
// scan.
PrintoutRequest ParsePrintoutRequest(const std::vector<std::string>& args) {
  PrintoutRequest r;
  r.kind = args.at(0) == "overview" ? PrintoutKind::kOverview : PrintoutKind::kScan;
  const bool scan = r.kind == PrintoutKind::kScan;
  std::set<std::string> seen;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Returns at once, so nothing after --help is checked, while a wrong option before it is still
    // refused.
    if (name == "--help" || name == "-h") {
      r.help = true;
      return r;
    }
    if (name.rfind("--", 0) != 0) Refuse("unexpected argument '" + name + "'");
    // Splits at the first equals sign only: "--plot=a=b.svg" gives the value "a=b.svg". "--plot="
    // gives an empty value, which is not the same as none.
    if (const std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    static const std::set<std::string> kScanOnly = {"--around", "--year", "--before", "--after"};
    static const std::set<std::string> kKnown = {"--site",  "--from",   "--to",      "--format", "--match",
                                                 "--plot",  "--printer", "--around", "--year",   "--before",
                                                 "--after"};
    // Handled ahead of the other options because it takes no value; further down it would swallow
    // the next word.
    if (name == "--true-sky") {
      if (value) Refuse("option '--true-sky' takes no value");
      if (!seen.insert(name).second) Refuse("option '--true-sky' is given twice");
      if (!TrueSkyAvailable()) {
        Refuse("option '--true-sky' is not available: this heliovel was built without ERFA, which computes the true sky");
      }
      r.trueSky = true;
      continue;
    }
    if (kKnown.count(name) == 0) Refuse("unknown option '" + name + "'");
    // Tested after the unknown names, so that an overview given --year learns where the option
    // belongs.
    if (!scan && kScanOnly.count(name) != 0) Refuse("option '" + name + "' belongs to 'heliovel scan'");
    if (!value) {
      if (i + 1 >= args.size()) Refuse("option '" + name + "' needs a value");
      // The next word is taken whatever it looks like: "--match -5" reaches the number check, and
      // "--site --help" is refused as a bad site.
      value = args[++i];
    }
    // --site may repeat and never enters seen; its presence is judged from r.sites below.
    if (name != "--site" && !seen.insert(name).second) Refuse("option '" + name + "' is given twice");
    const std::string& v = *value;
    if (name == "--site") {
      r.sites.push_back(ParseSite(v));
    } else if (name == "--from") {
      r.from = ReadDate(name, v);
    } else if (name == "--to") {
      r.to = ReadDate(name, v);
    } else if (name == "--format") {
      if (v == "text") {
        r.format = OutputFormat::kText;
      } else if (v == "csv") {
        r.format = OutputFormat::kCsv;
      } else {
        Refuse("bad format '" + v + "' for --format: text or csv is needed");
      }
    } else if (name == "--match") {
      const std::optional<double> n = ReadNumber(v);
      if (!n || *n < 0) Refuse("bad value '" + v + "' for --match: a number of km/h, 0 or more, is needed");
      r.matchKmh = *n;
    } else if (name == "--plot") {
      // Five characters leave at least one before ".svg", and the size test also keeps size() - 4
      // from wrapping round. The ending must be in small letters.
      if (v.size() < 5 || v.compare(v.size() - 4, 4, ".svg") != 0) {
        Refuse("bad file '" + v + "' for --plot: the plot is SVG, a name ending in .svg is needed");
      }
      r.plotPath = v;
    } else if (name == "--printer") {
      if (v.empty()) Refuse("option '--printer' needs a value (a device or file path, or |COMMAND)");
      r.printerTarget = v;
    } else if (name == "--around") {
      if (v == "perihelion") {
        r.around = Apsis::kPerihelion;
      } else if (v == "aphelion") {
        r.around = Apsis::kAphelion;
      } else {
        Refuse("bad value '" + v + "' for --around: perihelion or aphelion is needed");
      }
    } else if (name == "--year") {
      const std::optional<long long> n = ReadWholeNumber(v);
      // The range is checked on the long long, so the cast to int below loses nothing.
      if (!n || *n < 1 || *n > 9999) Refuse("bad year '" + v + "' for --year: a whole number from 1 to 9999 is needed");
      r.year = static_cast<int>(*n);
    } else {  // --before, --after
      // Takes whatever name is left, so an option added to kKnown needs its own branch above or it
      // would be read as --after.
      const std::optional<long long> n = ReadWholeNumber(v);
      if (!n || *n < 0 || *n > 3652425) Refuse("bad value '" + v + "' for " + name + ": a whole number of days, 0 or more, is needed");
      (name == "--before" ? r.daysBefore : r.daysAfter) = *n;
    }
  }
  if (r.sites.empty()) Refuse("no site: give at least one --site LAT,LON[,ELEV]");
  const bool byDates = seen.count("--from") != 0 || seen.count("--to") != 0;
  if (r.around) {
    if (byDates) Refuse("give either --around with --year, or --from with --to, not both");
    if (seen.count("--year") == 0) Refuse("option '--around' needs --year");
    // The dates stay unset here; RunPrintoutCommand works them out from the centre and the day
    // counts.
    return r;
  }
  if (seen.count("--year") != 0) Refuse("option '--year' needs --around");
  if (seen.count("--before") != 0 || seen.count("--after") != 0) {
    Refuse("option '" + std::string(seen.count("--before") != 0 ? "--before" : "--after") + "' needs --around");
  }
  if (seen.count("--from") == 0 || seen.count("--to") == 0) {
    Refuse(scan ? "no window: give --around perihelion|aphelion --year Y, or --from and --to"
                : "no window: give --from and --to");
  }
  // Equal dates pass and give a window of one day.
  if (r.to < r.from) {
    Refuse("empty window: --to " + IsoDateText(r.to) + " is before --from " + IsoDateText(r.from));
  }
  return r;
}

}  // namespace heliovel
