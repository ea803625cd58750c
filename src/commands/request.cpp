#include "commands/request.h"

#include <charconv>
#include <set>
#include <string_view>
#include <variant>

#include "commands/printout_options.h"
#include "textio/command_words.h"
#include "textio/printer_target.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

// Refuse: ends the reading of the command line with message.
[[noreturn]] void Refuse(std::string message) { throw RequestError{std::move(message)}; }

// ReadWholeNumber: decimal digits with an optional minus sign, nothing else.
std::optional<long long> ReadWholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// ReadDate: the date of option, or its refusal.
CivilDate ReadDate(const std::string& option, const std::string& text) {
  const std::optional<CivilDate> d = ParseIsoDate(text);
  if (!d)
    Refuse("bad date '" + ShownText(text) + "' for " + option +
           ": a calendar date YYYY-MM-DD (years 0001 to 9999) is needed");
  return *d;
}

// WordRefusal: the one line for a word the command does not take; an option of another
// printout says which.
std::string WordRefusal(const CommandWords& words, const std::vector<OptionSpec>& options) {
  if (words.fault == WordFault::kUnknownOption) {
    for (const OptionSpec& o : PrintoutOptions()) {
      if (o.name != words.word) continue;
      std::string owners;
      for (const std::string& command : PrintoutCommands()) {
        if ((o.commands & PrintoutCommandBit(command)) == 0) continue;
        owners += (owners.empty() ? "'heliovel " : " and 'heliovel ") + command + "'";
      }
      return "option '" + ShownText(words.word) + "' belongs to " + owners;
    }
  }
  return FaultText(words, options);
}

// ReadChoice: which of option's fixed values text is, or the refusal "bad value 'x' for
// OPTION: a or b is needed".
std::size_t ReadChoice(const std::string& option, const std::string& text) {
  const std::vector<const char*> names = ChoicesOf(option);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (text == names[i]) return i;
  }
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
  }
  Refuse("bad value '" + ShownText(text) + "' for " + option + ": " + list + " is needed");
}

// NeedsTrueSky: refuses option in a program built without ERFA.
void NeedsTrueSky(const std::string& option, const char* figures) {
  if (!TrueSkyAvailable()) {
    Refuse("option '" + option + "' is not available: this heliovel was built without ERFA, which computes " + figures);
  }
}

}  // namespace

SiteSpec ParseSite(const std::string& text) {
  try {
    return ParseSiteOption(text);
  } catch (const SiteSpecError& e) {
    Refuse(e.message);
  }
}

namespace {

// ReadRigOption: one use of --rig, --track or --every into r.
void ReadRigOption(PrintoutRequest& r, const std::string& name, const std::string& v) {
  if (name == "--rig") {
    auto address = ParseRigAddress(v);
    if (const std::string* problem = std::get_if<std::string>(&address)) {
      Refuse("bad address '" + ShownText(v) + "' for --rig: " + *problem + " ([HOST][:PORT], IPv6 in brackets)");
    }
    r.rig = std::get<RigAddress>(address);
  } else if (name == "--track") {
    const TrackFigure figures[] = {TrackFigure::kSun, TrackFigure::kMoon, TrackFigure::kEcho};
    r.track = figures[ReadChoice(name, v)];
    NeedsTrueSky(name, "the figures it tracks");
  } else {
    const std::optional<long long> n = ReadWholeNumber(v);
    if (!n || *n < 1 || *n > 3600) {
      Refuse("bad value '" + ShownText(v) + "' for --every: a whole number of seconds from 1 to 3600 is needed");
    }
    r.everySeconds = static_cast<int>(*n);
  }
}

// ReadApsisWindowOption: one of the options of a window about an apsis into r.
void ReadApsisWindowOption(PrintoutRequest& r, const std::string& name, const std::string& v) {
  if (name == "--around") {
    r.around = ReadChoice(name, v) == 0 ? Apsis::kPerihelion : Apsis::kAphelion;
  } else if (name == "--apsis") {
    r.apsis = ReadChoice(name, v) == 0 ? ApsisModel::kReal : ApsisModel::kClassic;
    if (r.apsis == ApsisModel::kReal) NeedsTrueSky("--apsis real", "the real apsis");
  } else if (name == "--year") {
    const std::optional<long long> n = ReadWholeNumber(v);
    if (!n || *n < 1 || *n > 9999)
      Refuse("bad year '" + ShownText(v) + "' for --year: a whole number from 1 to 9999 is needed");
    r.year = static_cast<int>(*n);
  } else {  // --before, --after
    const std::optional<long long> n = ReadWholeNumber(v);
    if (!n || *n < 0 || *n > 3652425)
      Refuse("bad value '" + ShownText(v) + "' for " + name + ": a whole number of days, 0 or more, is needed");
    (name == "--before" ? r.daysBefore : r.daysAfter) = *n;
  }
}

// ReadOption: one use of an option into r.
void ReadOption(PrintoutRequest& r, const GivenOption& o) {
  const std::string& name = o.name;
  const std::string& v = o.value;
  if (name == "--site") {
    r.siteSpecs.push_back(ParseSite(v));
    r.sites.push_back(r.siteSpecs.back().site);
  } else if (name == "--from") {
    r.from = ReadDate(name, v);
  } else if (name == "--to") {
    r.to = ReadDate(name, v);
  } else if (name == "--format") {
    if (v == "json") {
      r.format = OutputFormat::kJson;
    } else {
      if (v != "text" && v != "csv")
        Refuse("bad format '" + ShownText(v) + "' for --format: text, csv or json is needed");
      r.format = v == "csv" ? OutputFormat::kCsv : OutputFormat::kText;
    }
  } else if (name == "--clock") {
    r.clock = ReadChoice(name, v) == 0 ? RowClock::kUtc : RowClock::kZone;
  } else if (name == "--match") {
    const std::optional<double> n = ReadDecimal(v);
    // A span needs a band of some width: the velocities are equal only at an instant.
    if (r.kind == PrintoutKind::kMatches && !(n && *n > 0))
      Refuse("bad value '" + ShownText(v) + "' for --match: a band of km/h above 0 is needed");
    if (!n || *n < 0) Refuse("bad value '" + ShownText(v) + "' for --match: a number of km/h, 0 or more, is needed");
    r.matchKmh = *n;
  } else if (name == "--match-on") {
    const MatchKind kinds[] = {MatchKind::kDoppler, MatchKind::kTrueSky, MatchKind::kMoon};
    r.matchOn = kinds[ReadChoice(name, v)];
  } else if (name == "--plot") {
    if (v.size() < 5 || v.compare(v.size() - 4, 4, ".svg") != 0) {
      Refuse("bad file '" + ShownText(v) + "' for --plot: the plot is SVG, a name ending in .svg is needed");
    }
    r.plotPath = v;
  } else if (name == "--printer") {
    if (v.empty()) Refuse("option '--printer' needs a value (a device or file path, or |COMMAND)");
    r.printerTarget = v;
  } else if (name == "--printer-timeout") {
    double seconds = 0;
    if (!ParsePrinterTimeout(v, seconds)) {
      Refuse("bad value '" + ShownText(v) +
             "' for --printer-timeout: a number of seconds above 0, at most 86400, is needed");
    }
    r.printerTimeoutSeconds = seconds;
  } else if (name == "--true-sky") {
    NeedsTrueSky(name, "the true sky");
    r.trueSky = true;
  } else if (name == "--moon") {
    NeedsTrueSky(name, "the real sky's Moon figures");
    r.moon = true;
  } else if (name == "--echo") {
    r.echo = true;
  } else if (name == "--rate") {
    r.rate = ReadChoice(name, v) == 0 ? SkyRate::kHour : SkyRate::kInstant;
  } else if (name == "--freq") {
    // Up to a petahertz: far beyond radio, and its shifts in Hz stay finite.
    const std::optional<double> n = ReadDecimal(v);
    if (!n || !(*n > 0 && *n <= 1e9))
      Refuse("bad frequency '" + ShownText(v) + "' for --freq: a number of MHz above 0, at most 1e9, is needed");
    r.freqMhz = *n;
  } else if (name == "--watch") {
    r.watch = true;
  } else if (name == "--rig" || name == "--track" || name == "--every") {
    ReadRigOption(r, name, v);
  } else {  // --around, --apsis, --year, --before, --after
    ReadApsisWindowOption(r, name, v);
  }
}

// CheckRigCombination: --rig comes with --watch, --freq and --track; --track and --every
// only with it; the echo is of one site or two.
void CheckRigCombination(const PrintoutRequest& r, const std::set<std::string>& seen) {
  for (const char* option : {"--track", "--every"}) {
    if (seen.count(option) != 0 && !r.rig) Refuse("option '" + std::string(option) + "' needs --rig");
  }
  if (!r.rig) return;
  for (const char* option : {"--watch", "--freq", "--track"}) {
    if (seen.count(option) == 0) Refuse("option '--rig' needs " + std::string(option));
  }
  if (r.track == TrackFigure::kEcho && r.sites.size() > 2) {
    Refuse("option '--track echo' takes one site (there and back) or two (from one to the other)");
  }
}

// CheckCombination: the options given (seen) fit together for r's command.
void CheckCombination(const PrintoutRequest& r, const std::set<std::string>& seen) {
  if (r.sites.empty()) Refuse("no site: give at least one --site LAT,LON[,ELEV][,ZONE] or --site NAME");
  if (r.kind == PrintoutKind::kMatches) {
    // The spans compare the sites' figures: the true sky and the Moon are computed for them.
    if (r.sites.size() < 2) Refuse("one site has nothing to match: give --site twice or more");
    if (r.matchOn == MatchKind::kTrueSky) NeedsTrueSky("--match-on true-sky", "the true sky");
    if (r.matchOn == MatchKind::kMoon) NeedsTrueSky("--match-on moon", "the real sky's Moon figures");
  } else {
    if (r.matchOn == MatchKind::kTrueSky && !r.trueSky) Refuse("option '--match-on true-sky' needs --true-sky");
    if (r.matchOn == MatchKind::kMoon && !r.moon) Refuse("option '--match-on moon' needs --moon");
  }
  if (seen.count("--printer-timeout") != 0 && !r.printerTarget) Refuse("option '--printer-timeout' needs --printer");
  if (r.echo && (!r.moon || !r.freqMhz)) Refuse("option '--echo' needs --moon and --freq");
  // A path's two ends are figures of one instant.
  if (r.echo && r.kind == PrintoutKind::kScan && r.sites.size() >= 2 && r.clock == RowClock::kZone) {
    Refuse("option '--echo' with two sites or more needs --clock utc (the path's ends at one instant)");
  }
  if (r.kind == PrintoutKind::kNow) return CheckRigCombination(r, seen);
  const bool byDates = seen.count("--from") != 0 || seen.count("--to") != 0;
  if (r.around) {
    if (byDates) Refuse("give either --around with --year, or --from with --to, not both");
    if (seen.count("--year") == 0) Refuse("option '--around' needs --year");
    return;
  }
  for (const char* option : {"--year", "--before", "--after", "--apsis"}) {
    if (seen.count(option) != 0) Refuse("option '" + std::string(option) + "' needs --around");
  }
  if (seen.count("--from") == 0 || seen.count("--to") == 0) {
    Refuse(r.kind != PrintoutKind::kOverview
               ? "no window: give --around perihelion|aphelion --year Y, or --from and --to"
               : "no window: give --from and --to");
  }
  if (r.to < r.from) {
    Refuse("empty window: --to " + IsoDateText(r.to) + " is before --from " + IsoDateText(r.from));
  }
}

}  // namespace

PrintoutRequest ParsePrintoutRequest(const std::vector<std::string>& args) {
  PrintoutRequest r;
  const std::string& command = args.at(0);
  r.kind = command == "overview"  ? PrintoutKind::kOverview
           : command == "now"     ? PrintoutKind::kNow
           : command == "matches" ? PrintoutKind::kMatches
                                  : PrintoutKind::kScan;
  // The real apsis where the true sky is built; without it, the classic one, as the help says.
  r.apsis = TrueSkyAvailable() ? ApsisModel::kReal : ApsisModel::kClassic;
  const std::vector<OptionSpec> options = OptionsOf(PrintoutOptions(), PrintoutCommandBit(command));
  const CommandWords words = ReadCommandWords(options, std::vector<std::string>(args.begin() + 1, args.end()));
  // --help anywhere is answered whatever else the line holds; otherwise each value is checked
  // as it comes, so that the first wrong thing on the line is named.
  if (words.informing == "--help") {
    r.help = true;
    return r;
  }
  std::set<std::string> seen;
  for (const GivenOption& o : words.given) {
    seen.insert(o.name);
    ReadOption(r, o);
  }
  if (words.fault != WordFault::kNone) Refuse(WordRefusal(words, options));
  CheckCombination(r, seen);
  return r;
}

}  // namespace heliovel
