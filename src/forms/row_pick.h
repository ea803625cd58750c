#pragma once
// The rows of a window that a printout of one instant shows (`heliovel now`): for each site
// the pass whose hour holds the instant.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace heliovel {

struct RowPick {
  long long utcSeconds = 0;             // the instant, seconds since 1970-01-01 00:00 UTC
  std::vector<std::size_t> passOfSite;  // [site] index in the window (24 * day + k - 1) of its pass

  // Shows: site's row of pass (a window index) is shown; ShowsRow: some site's is.
  bool Shows(std::size_t site, std::size_t pass) const { return passOfSite[site] == pass; }
  bool ShowsRow(std::size_t pass) const {
    return std::find(passOfSite.begin(), passOfSite.end(), pass) != passOfSite.end();
  }
};

}  // namespace heliovel
