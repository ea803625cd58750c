#pragma once
// The matched spans of a printout window, searched a run of days at a time on every core and
// handed over in order, a span cut at the end of a run joined to its rest in the next.
#include <cstddef>
#include <functional>
#include <vector>

#include "doppler/observer_site.h"
#include "figures/civil_date.h"
#include "figures/kinds.h"
#include "matches/span_finder.h"

namespace heliovel {

struct MatchWindow {
  std::vector<ObserverSite> sites;  // latitude, longitude and elevation set; two or more
  MatchKind kind = MatchKind::kDoppler;
  CivilDate first;          // the window: first 00:00 UTC ...
  CivilDate last;           // ... to the day after last, 00:00 UTC
  double bandKmh = 10;      // above 0
  std::size_t workers = 0;  // 0: one per core
};

// MatchWindowFrom, MatchWindowTo: the window's first and last instant (seconds from 1970, UTC).
long long MatchWindowFrom(const MatchWindow& w);
long long MatchWindowTo(const MatchWindow& w);

// ForEachMatchSpan: deliver(span) for every span of the window, in order, on the calling
// thread; deliver returns false to stop. Returns true when every span was delivered. A span
// cut at the window's first or last instant says so (SpanCut::kWindow). Each span carries
// every site's zone meridian at its crossing. Memory: a few runs of days' spans at a time.
bool ForEachMatchSpan(const MatchWindow& w, const std::function<bool(const MatchSpan&)>& deliver);

// MatchSpansOf: every span of the window at once (for the plot's shading and `now`).
std::vector<MatchSpan> MatchSpansOf(const MatchWindow& w);

}  // namespace heliovel
