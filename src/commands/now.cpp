#include "commands/now.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "commands/now_rates.h"
#include "commands/track.h"
#include "figures/civil_date.h"
#include "figures/window.h"
#include "figures/window_source.h"
#include "forms/csv_form.h"
#include "forms/json_lines.h"
#include "forms/match_form.h"
#include "forms/output_sink.h"
#include "forms/text_form.h"
#include "matches/match_window.h"
#include "sites/local_time.h"
#include "textio/break_check.h"
#include "textio/device.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kSecondsPerHour = 3600;

// NextSpanLine: the matched span running at utcSeconds or the next one, within the UTC day
// and the two after it.
std::string NextSpanLine(const PrintoutRequest& request, long long utcSeconds) {
  MatchWindow w;
  w.sites = request.sites;
  w.kind = request.matchOn;
  w.first = FromDaysSinceEpoch(FloorDiv(utcSeconds, kSecondsPerDay));
  w.last = AddDays(w.first, 2);
  w.bandKmh = request.matchKmh;
  std::optional<MatchSpan> next;
  ForEachMatchSpan(w, [&](const MatchSpan& span) {
    if (span.endUtc < utcSeconds) return true;
    next = span;
    return false;
  });
  if (!next) return "No matched span (heliovel matches) within the next two days.";
  const std::string when = "\n  " + UtcIsoText(next->startUtc) + " to " + UtcIsoText(next->endUtc) + ", crossing " +
                           UtcIsoText(next->crossingUtc);
  if (next->startUtc <= utcSeconds) {
    return "Matched span running (heliovel matches), ends in " + DurationText(next->endUtc - utcSeconds) + ":" + when;
  }
  return "Next matched span (heliovel matches) begins in " + DurationText(next->startUtc - utcSeconds) + ":" + when;
}

}  // namespace

std::string NowText(const PrintoutRequest& request, long long utcSeconds) {
  const NowRows rows = NowRowsOf(request.sites, utcSeconds);
  const NowWindow& w = rows.window;
  const RowPick& pick = rows.pick;
  // Where the true sky is built, its figures and the Moon's come with the classic ones.
  const bool sky = TrueSkyAvailable();
  const WindowSource source(request.sites, w.first, w.last, request.matchKmh, sky || request.trueSky,
                            sky || request.moon, request.matchOn, RowClock::kUtc);
  std::string out;
  TextPut put = [&out](std::string_view bytes) {
    out += bytes;
    return true;
  };
  JsonLines json(put);
  if (request.format == OutputFormat::kJson) put = json.AsPut();
  // Beside the hour's changes, the rates at the instant itself (where the true sky is built).
  const std::vector<NowSiteRates> rates = sky ? NowRatesOf(request.sites, utcSeconds) : std::vector<NowSiteRates>{};
  if (request.format != OutputFormat::kText) {
    if (sky) put = NowRatesColumns(rates, request.freqMhz, request.echo, put);
    WriteCsv(source, PrintoutKind::kNow, put, request.freqMhz, request.siteSpecs, &pick, request.echo);
  } else {
    PrintoutSubject subject;
    subject.kind = PrintoutKind::kNow;
    subject.siteSpecs = request.siteSpecs;
    subject.freqMhz = request.freqMhz;
    subject.echo = request.echo;
    const TextPrintout text(source, subject, pick);
    WriteText(text, put);
    if (sky) out += "\n" + NowRatesText(rates, utcSeconds, request.freqMhz, request.echo);
    if (request.sites.size() >= 2) out += "\n" + NextSpanLine(request, utcSeconds) + "\n";
  }
  return out;
}

namespace {

// TerminalRows: the rows of the terminal on standard output, 0 when unknown.
int TerminalRows() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_row;
}

std::size_t LineCount(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

// Watch: paints the hour's text, then again in place whenever the hour has changed, until a
// break. The wait ends at the next hour of the system clock, and at least once a minute, so
// that a clock set forward or a machine that slept is caught up.
int Watch(const PrintoutRequest& request) {
  InstallBreakHandlers();
  const long long first = NowUtcSeconds();
  long long hour = FloorDiv(first, kSecondsPerHour);
  std::string text = NowText(request, first);
  if (!WriteStandardOutput(text)) return 1;
  for (;;) {
    const long long clock = static_cast<long long>(std::time(nullptr));
    const long long toNextHour = kSecondsPerHour - (clock - FloorDiv(clock, kSecondsPerHour) * kSecondsPerHour);
    const int waitMs = static_cast<int>(std::min<long long>(toNextHour, 60) * 1000);
    if (WaitForFds(nullptr, 0, waitMs) == WaitResult::kBreak) break;
    const long long now = NowUtcSeconds();
    if (FloorDiv(now, kSecondsPerHour) == hour) continue;
    hour = FloorDiv(now, kSecondsPerHour);
    const std::string next = NowText(request, now);
    if (!WriteStandardOutput(RepaintedBlock(LineCount(text), next))) return 1;
    text = next;
  }
  // The break key's echo stands after the block: end on a line of its own.
  if (!WriteStandardOutput("\n")) return 1;
  return g_breakSignal == SIGINT ? 0 : 128 + static_cast<int>(g_breakSignal);
}

}  // namespace

std::string RepaintedBlock(std::size_t lines, const std::string& text) {
  const int rows = TerminalRows();
  if (rows > 0 && lines >= static_cast<std::size_t>(rows)) return "\x1b[H\x1b[2J" + text;
  return "\r\x1b[" + std::to_string(lines) + "A\x1b[J" + text;
}

long long NowUtcSeconds() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    if (const std::optional<std::time_t> t = ParseSourceDateEpoch(epoch)) return static_cast<long long>(*t);
    static bool warned = false;
    if (!warned) {
      warned = true;
      std::fprintf(stderr,
                   "heliovel now: SOURCE_DATE_EPOCH='%s' is not a number of seconds from 0 to %lld; "
                   "the system clock is used\n",
                   ShownText(epoch, 40).c_str(), kLastSourceDateEpoch);
      std::fflush(stderr);
    }
  }
  return static_cast<long long>(std::time(nullptr));
}

NowWindow NowWindowOf(long long utcSeconds) {
  const CivilDate utcDate = FromDaysSinceEpoch(FloorDiv(utcSeconds, kSecondsPerDay));
  return {AddDays(utcDate, -2), AddDays(utcDate, 2)};
}

RowPick PickNow(const std::vector<ObserverSite>& sites, const NowWindow& w, long long utcSeconds) {
  RowPick pick;
  pick.utcSeconds = utcSeconds;
  const WindowFigures classic = ComputeWindow(sites, w.first, w.last, 10);
  for (std::size_t s = 0; s < sites.size(); ++s) {
    std::optional<std::size_t> holding;
    std::size_t begunBefore = 0;
    for (std::size_t i = 0; i < classic.PassCount() && !holding; ++i) {
      const CivilDate& date = classic.dates[i / 24];
      const long long start = ZoneClockInstant(date.year, date.month, date.day, static_cast<int>(i % 24),
                                               classic.passes[s][i].zoneMeridianDeg)
                                  .time_since_epoch()
                                  .count();
      if (start <= utcSeconds && utcSeconds < start + kSecondsPerHour) holding = i;
      if (start <= utcSeconds) begunBefore = i;
    }
    pick.passOfSite.push_back(holding.value_or(begunBefore));
  }
  return pick;
}

NowRows NowRowsOf(const std::vector<ObserverSite>& sites, long long utcSeconds) {
  if (sites.size() < 2) {
    const NowWindow w = NowWindowOf(utcSeconds);
    return {w, PickNow(sites, w, utcSeconds)};
  }
  const long long day = FloorDiv(utcSeconds, kSecondsPerDay);
  const CivilDate date = FromDaysSinceEpoch(day);
  RowPick pick;
  pick.utcSeconds = utcSeconds;
  pick.passOfSite.assign(sites.size(), static_cast<std::size_t>((utcSeconds - day * kSecondsPerDay) / kSecondsPerHour));
  return {{date, date}, pick};
}

int RunNow(const PrintoutRequest& request) {
  IgnoreBrokenPipes();
  // --rig keeps tracking wherever standard output goes (under a service manager, nowhere).
  if (request.rig) return RunTrack(request);
  // --watch repaints a terminal; elsewhere (a pipe, a file) the hour is written once.
  if (request.watch && isatty(STDOUT_FILENO) == 1) return Watch(request);
  if (WriteStandardOutput(NowText(request, NowUtcSeconds()))) return 0;
  std::fputs("heliovel now: standard output could not be written\n", stderr);
  return 1;
}

}  // namespace heliovel
