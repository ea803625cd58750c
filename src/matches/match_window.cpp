#include "matches/match_window.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "figures/ordered_work.h"
#include "matches/pass_series.h"
#include "matches/sky_series.h"

namespace heliovel {
namespace {

constexpr long long kDay = 86400;
constexpr long long kHour = 3600;
// The classic passes taken on each side of a run, for the cubic's outer passes and the zone
// clock just past the run.
constexpr long long kMarginHours = 2;
// Runs of days: about four per worker, never under 8 days (as the scan cuts its window).
constexpr std::size_t kRunsPerWorker = 4;
constexpr std::size_t kFewestRunDays = 8;

// The zone meridian at t: that of the pass of the hour holding t, or of the last pass before
// it where the clock skips that hour.
double MeridianAt(const PassSamples& p, long long gridStart, long long t) {
  long long k = (t - gridStart) / kHour;
  k = std::clamp<long long>(k, 0, static_cast<long long>(p.present.size()) - 1);
  while (k > 0 && p.present[static_cast<std::size_t>(k)] == 0) --k;
  return p.zoneMeridianDeg[static_cast<std::size_t>(k)];
}

// The spans of one run of days, from runFrom to runTo.
std::vector<MatchSpan> RunSpans(const MatchWindow& w, long long runFrom, long long runTo) {
  const long long gridStart = runFrom - kMarginHours * kHour;
  const std::size_t count = static_cast<std::size_t>((runTo - runFrom) / kHour + 2 * kMarginHours + 1);
  std::vector<PassSamples> samples;
  for (const ObserverSite& site : w.sites) samples.push_back(ClassicSamples(site, gridStart, count));
  std::unique_ptr<VelocitySeries> series;
  if (w.kind == MatchKind::kDoppler) {
    series = std::make_unique<PassSeries>(samples, gridStart);
  } else {
    std::vector<TrueSkySite> sky;
    for (const ObserverSite& s : w.sites) sky.push_back({s.latitudeDeg, s.longitudeDeg, s.elevationFeet});
    series = std::make_unique<SkySeries>(sky, w.kind);
  }
  std::vector<MatchSpan> spans = FindSpans(*series, runFrom, runTo, w.bandKmh);
  for (MatchSpan& span : spans) {
    for (const PassSamples& p : samples) span.zoneMeridianDeg.push_back(MeridianAt(p, gridStart, span.crossingUtc));
  }
  return spans;
}

}  // namespace

long long MatchWindowFrom(const MatchWindow& w) { return DaysSinceEpoch(w.first) * kDay; }
long long MatchWindowTo(const MatchWindow& w) { return (DaysSinceEpoch(w.last) + 1) * kDay; }

bool ForEachMatchSpan(const MatchWindow& w, const std::function<bool(const MatchSpan&)>& deliver) {
  const long long from = MatchWindowFrom(w);
  const long long to = MatchWindowTo(w);
  const std::size_t days = static_cast<std::size_t>((to - from) / kDay);
  std::size_t workers = w.workers == 0 ? WorkerCount() : w.workers;
  const std::size_t byShare = (days + kRunsPerWorker * workers - 1) / (kRunsPerWorker * workers);
  const std::size_t runDays = std::max(kFewestRunDays, byShare);
  const std::size_t runs = (days + runDays - 1) / runDays;
  workers = std::max<std::size_t>(1, std::min(workers, runs));
  std::vector<std::vector<MatchSpan>> slots(SlotCount(workers));
  auto runFrom = [&](std::size_t run) { return from + static_cast<long long>(run * runDays) * kDay; };
  // A span cut at the end of a run waits for the next run, which may carry it on.
  std::optional<MatchSpan> held;
  bool more = true;
  auto hand = [&](MatchSpan& span) {
    more = more && deliver(span);
    return more;
  };
  const bool all = RunInOrder(
      runs, workers,
      [&](std::size_t run, std::size_t slot) {
        slots[slot] = RunSpans(w, runFrom(run), std::min(to, runFrom(run + 1)));
      },
      [&](std::size_t run, std::size_t slot) {
        std::vector<MatchSpan> joined;
        if (held) joined.push_back(std::move(*held));
        held.reset();
        JoinSpans(joined, std::move(slots[slot]), runFrom(run));
        const long long runTo = std::min(to, runFrom(run + 1));
        if (!joined.empty() && runTo < to && joined.back().endCut == SpanCut::kWindow &&
            joined.back().endUtc == runTo) {
          held = std::move(joined.back());
          joined.pop_back();
        }
        for (MatchSpan& span : joined) {
          if (!hand(span)) return false;
        }
        return true;
      });
  if (all && held) return hand(*held);
  return all && more;
}

std::vector<MatchSpan> MatchSpansOf(const MatchWindow& w) {
  std::vector<MatchSpan> spans;
  ForEachMatchSpan(w, [&spans](const MatchSpan& s) {
    spans.push_back(s);
    return true;
  });
  return spans;
}

}  // namespace heliovel
