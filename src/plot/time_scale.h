#pragma once
// The plot's one time axis: the UTC instant of every site's hour pass, and the passes of the
// other sites at the same UTC instant as each of site 1's. Integer arithmetic on the dates and
// hours, so that the plot needs no true-sky library.
#include <cstddef>
#include <vector>

#include "figures/window.h"

namespace heliovel {

// PassUtcSeconds: the UTC instant, seconds from 1970-01-01 00:00 UTC, at which hour pass k
// (1 to 24) of date begins: the zone clock's (k - 1):00 plus the zone meridian's offset,
// zoneMeridianDeg / 15 hours (degrees west, the daylight-saving shift included, as the pass
// gives it), to the nearest second.
long long PassUtcSeconds(const CivilDate& date, int k, double zoneMeridianDeg);

// PassUtcSeconds: the same for pass index i (24 * day index + k - 1) of site s of w.
long long PassUtcSeconds(const WindowFigures& w, std::size_t s, std::size_t i);

inline constexpr std::size_t kNoPass = static_cast<std::size_t>(-1);

// SameInstantWalk: site 1's passes in order, and for each the pass of every site that begins
// at the same UTC instant. A site's passes begin at non-decreasing instants (a zone clock's
// daylight-saving shift repeats or skips an hour), so each site is followed by one index that
// only moves on: memory does not grow with the window. Of two passes of a site at one
// instant the first is taken. Usage: while (walk.Next()) { walk.Pass(s) ... }.
class SameInstantWalk {
 public:
  explicit SameInstantWalk(const WindowFigures& w);

  // Next: moves to site 1's next pass; false after its last.
  bool Next();
  // UtcSeconds: the instant of site 1's current pass (seconds from 1970).
  long long UtcSeconds() const { return instant_; }
  // Pass: the index of site s's pass at that instant, kNoPass where it has none (site 0:
  // site 1's current pass).
  std::size_t Pass(std::size_t s) const { return paired_[s]; }

 private:
  const WindowFigures& w_;
  std::size_t next_ = 0;
  long long instant_ = 0;
  std::vector<std::size_t> cursor_;  // [site] the first pass not before the last instant
  std::vector<std::size_t> paired_;  // [site]
};

}  // namespace heliovel
