#pragma once
// The plot's one time axis: the UTC instant of every site's hour pass, and the passes of the
// other sites at the same UTC instant as each of site 1's. Integer arithmetic on the dates and
// hours, so that the plot needs no true-sky library.
#include <cstddef>
#include <deque>
#include <vector>

#include "figures/window.h"

namespace heliovel {

// PassInstant: the UTC instant (seconds from 1970) at which pass index i (24 * day index +
// k - 1) of site s of w begins, as figures/utc_rows.h's PassInstant gives it for its date,
// pass and zone meridian.
long long PassInstant(const WindowFigures& w, std::size_t s, std::size_t i);

// SameInstantPairs: every site's passes, given in order, paired with site 1's at the same UTC
// instant. A site's passes begin at non-decreasing instants (a zone clock's daylight-saving
// shift repeats or skips an hour), so each of the other sites' passes waits only until site 1
// has passed its instant: memory holds the passes between the sites' latest instants, not the
// window. Of two passes of a site at one instant the first is taken.
class SameInstantPairs {
 public:
  explicit SameInstantPairs(std::size_t sites) : queues_(sites), values_(sites), paired_(sites) {}

  // Add: site s's next pass, beginning at utcSeconds, and its value.
  void Add(std::size_t s, long long utcSeconds, double value) { queues_[s].push_back({utcSeconds, value}); }

  // Pair: pair(utcSeconds, values, paired) for every pass of site 1, in order, whose instant
  // every other site has reached (with ended, every one left): values[s] is site s's value at
  // that instant where paired[s] (site 1's own first).
  template <class Pair>
  void Take(bool ended, Pair pair) {
    while (!queues_[0].empty()) {
      const Timed first = queues_[0].front();
      for (std::size_t s = 1; s < queues_.size(); ++s) {
        std::deque<Timed>& q = queues_[s];
        while (!q.empty() && q.front().utcSeconds < first.utcSeconds) q.pop_front();
        if (q.empty() && !ended) return;
      }
      queues_[0].pop_front();
      values_[0] = first.value;
      paired_[0] = true;
      for (std::size_t s = 1; s < queues_.size(); ++s) {
        const std::deque<Timed>& q = queues_[s];
        paired_[s] = !q.empty() && q.front().utcSeconds == first.utcSeconds;
        if (paired_[s]) values_[s] = q.front().value;
      }
      pair(first.utcSeconds, values_, paired_);
    }
  }

 private:
  struct Timed {
    long long utcSeconds;
    double value;
  };
  std::vector<std::deque<Timed>> queues_;  // [site] passes not yet taken
  std::vector<double> values_;
  std::vector<bool> paired_;
};

}  // namespace heliovel
