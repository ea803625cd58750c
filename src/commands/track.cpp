#include "commands/track.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "commands/now.h"
#include "commands/track_figure.h"
#include "figures/civil_date.h"
#include "radio/rig_client.h"
#include "textio/break_check.h"
#include "textio/device.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

const char* FigureName(TrackFigure figure) {
  return figure == TrackFigure::kSun ? "sun" : figure == TrackFigure::kMoon ? "moon" : "echo";
}

// InstantText: "2026-12-25 18:40:05 UTC", or at a terminal, under the hour's figures that
// give the date, "18:40:05 UTC".
std::string InstantText(long long utcSeconds, bool terminal) {
  const long long day = FloorDiv(utcSeconds, 86400);
  const long long s = utcSeconds - day * 86400;
  char clock[64];
  std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld UTC", s / 3600, s / 60 % 60, s % 60);
  return terminal ? std::string(clock) : IsoDateText(FromDaysSinceEpoch(day)) + " " + clock;
}

// UpdateLine: what one update did, on one line without '\n'; nothing for a pause that runs,
// except at a terminal.
std::optional<std::string> UpdateLine(TrackFigure figure, long long utcSeconds, double shiftHz, const TuneResult& r,
                                      bool terminal) {
  char shift[48];
  std::snprintf(shift, sizeof shift, " %s %+.1f Hz ", FigureName(figure), shiftHz);
  const std::string head = InstantText(utcSeconds, terminal) + shift;
  const std::string hz = std::to_string(r.sentHz) + " Hz";
  switch (r.kind) {
    case TuneResult::Kind::kTuned:
      return head + "set " + hz + ", read back " + std::to_string(r.readHz) + " Hz";
    case TuneResult::Kind::kFailed:
      return head + hz + " not set: " + r.message;
    case TuneResult::Kind::kRefused:
      return head + "not sent: " + r.message;
    case TuneResult::Kind::kWaiting:
      break;
  }
  if (!terminal) return std::nullopt;
  return head + hz + " not set, trying again shortly: " + r.message;
}

// TerminalColumns: the width of the terminal on standard output, 0 when unknown.
std::size_t TerminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

std::size_t LineCount(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

// The screen of a terminal: the hour's figures, and under them the last update's line,
// rewritten in place (cut to the terminal's width, so that it never wraps).
class TrackScreen {
 public:
  explicit TrackScreen(const PrintoutRequest& request) : request_(request) {}

  bool Show(long long utcSeconds, const std::string& line) {
    std::string out;
    const long long hour = FloorDiv(utcSeconds, 3600);
    if (!hour_ || *hour_ != hour) {
      const std::string next = NowText(request_, utcSeconds);
      out = hour_ ? RepaintedBlock(LineCount(block_), next) : next;
      block_ = next;
      hour_ = hour;
    }
    const std::size_t columns = TerminalColumns();
    out += "\r\x1b[K" + (columns > 1 && line.size() >= columns ? line.substr(0, columns - 1) : line);
    return WriteStandardOutput(out);
  }

 private:
  const PrintoutRequest& request_;
  std::optional<long long> hour_;
  std::string block_;
};

// Track: the updates, one per instant of the clock, until a break (BreakRequested). An
// update late by more than a step (a slow daemon) lets the instants it missed go.
int Track(const PrintoutRequest& request, RigClient& rig, bool terminal) {
  const TrackClock clock = StartTrackClock();
  const long long stepMs = 1000LL * request.everySeconds;
  TrackScreen screen(request);
  for (long long k = 0;; ++k) {
    const long long due = clock.firstDueMs + k * stepMs;
    if (WaitForFds(nullptr, 0, static_cast<int>(std::max(0LL, due - MonotonicMs()))) == WaitResult::kBreak) {
      BreakCheck();
    }
    const long long instant = clock.firstUtc + k * request.everySeconds;
    double shiftHz = 0;
    const double hz = TrackedHz(*request.freqMhz, TrackedKmh(request.track, request.sites, instant), &shiftHz);
    const TuneResult result = rig.Tune(hz);
    const std::optional<std::string> line = UpdateLine(request.track, instant, shiftHz, result, terminal);
    if (line && !(terminal ? screen.Show(instant, *line) : WriteStandardOutput(*line + "\n"))) return 1;
    const long long late = MonotonicMs() - (due + stepMs);
    if (late > 0) k += late / stepMs + 1;
  }
}

}  // namespace

TrackClock StartTrackClock() {
  TrackClock clock;
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0' && ParseSourceDateEpoch(epoch)) {
    clock.firstUtc = NowUtcSeconds();
    clock.firstDueMs = MonotonicMs();
    return clock;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  clock.firstDueMs = MonotonicMs() + (1000000000L - now.tv_nsec) / 1000000;
  clock.firstUtc = static_cast<long long>(now.tv_sec) + 1;
  return clock;
}

int RunTrack(const PrintoutRequest& request) {
  InstallBreakHandlers();
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  RigClient rig(*request.rig);
  try {
    if (Track(request, rig, terminal) != 0) return 1;
  } catch (const BreakRequested&) {
  }
  // The break key's echo stands after the line: end on a line of its own.
  if (terminal && !WriteStandardOutput("\n")) return 1;
  return g_breakSignal == SIGINT ? 0 : 128 + static_cast<int>(g_breakSignal);
}

}  // namespace heliovel
