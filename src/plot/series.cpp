/*
 * Gathers values, or matched flags, into equal buckets along u and turns the filled buckets into
 * ranges or shades for the plot. The constructors lay the buckets out once, aligned to multiples
 * of width counted from u = 0. Add then updates a single bucket, so its calls may come in any
 * order, and Ranges and Shades read the result, clipped to uStart and uEnd.
 */
#include "plot/series.h"

#include <algorithm>
#include <cmath>

namespace heliovel {
namespace {

// floor keeps the buckets equal below zero: at width 24, u = -1 falls in bucket -1, where
// truncation would give 0.
long long BucketOf(double u, double width) { return static_cast<long long>(std::floor(u / width)); }

// A uEnd on a boundary opens a bucket of its own: 0 to 48 at width 24 counts 3. uEnd must not lie
// before uStart.
std::size_t BucketCount(double uStart, double uEnd, double width) {
  return static_cast<std::size_t>(BucketOf(uEnd, width) - BucketOf(uStart, width) + 1);
}

}  // namespace

double RangeBucketHours(double spanHours, double maxBuckets) {
  const double days = std::ceil(spanHours / 24);
  // 240 hours with maxBuckets 4 are 10 days, so ceil(2.5) = 3 days a bucket, 72 hours.
  return 24 * std::max(1.0, std::ceil(days / maxBuckets));
}

RangeReducer::RangeReducer(double uStart, double uEnd, double width)
    : uStart_(uStart),
      uEnd_(uEnd),
      width_(width),
      first_(BucketOf(uStart, width)),
      buckets_(BucketCount(uStart, uEnd, width)) {}

void RangeReducer::Add(double u, double v) {
  if (std::isnan(v)) return;
  const long long j = BucketOf(u, width_) - first_;
  if (j < 0 || j >= static_cast<long long>(buckets_.size())) return;
  Bucket& b = buckets_[static_cast<std::size_t>(j)];
  if (!b.any) {
    // The first value sets both ends, so the starting zeros never enter the range.
    b = {true, v, v};
  } else {
    b.low = std::min(b.low, v);
    b.high = std::max(b.high, v);
  }
}

std::vector<PlotRange> RangeReducer::Ranges() const {
  std::vector<PlotRange> ranges;
  for (std::size_t j = 0; j < buckets_.size(); ++j) {
    if (!buckets_[j].any) continue;
    const double u0 = static_cast<double>(first_ + static_cast<long long>(j)) * width_;
    ranges.push_back({std::max(u0, uStart_), std::min(u0 + width_, uEnd_), buckets_[j].low, buckets_[j].high});
  }
  return ranges;
}

ShareReducer::ShareReducer(double uStart, double uEnd, double width)
    : uStart_(uStart),
      uEnd_(uEnd),
      width_(width),
      first_(BucketOf(uStart, width)),
      buckets_(BucketCount(uStart, uEnd, width)) {}

void ShareReducer::Add(double u, bool matched) {
  const long long j = BucketOf(u, width_) - first_;
  if (j < 0 || j >= static_cast<long long>(buckets_.size())) return;
  Bucket& b = buckets_[static_cast<std::size_t>(j)];
  ++b.hours;
  b.matched += matched ? 1 : 0;
}

std::vector<PlotShade> ShareReducer::Shades() const {
  std::vector<PlotShade> spans;
  for (std::size_t j = 0; j < buckets_.size(); ++j) {
    // Skipping unmatched buckets also keeps hours = 0 out of the division below.
    if (buckets_[j].matched == 0) continue;
    const double u0 = static_cast<double>(first_ + static_cast<long long>(j)) * width_;
    spans.push_back({std::max(u0, uStart_), std::min(u0 + width_, uEnd_),
                     static_cast<double>(buckets_[j].matched) / buckets_[j].hours});
  }
  return JoinShades(spans);
}

std::vector<PlotShade> JoinShades(const std::vector<PlotShade>& spans) {
  std::vector<PlotShade> joined;
  for (const PlotShade& s : spans) {
    if (!joined.empty() && joined.back().u1 == s.u0 && joined.back().share == s.share) {
      joined.back().u1 = s.u1;
    } else {
      joined.push_back(s);
    }
  }
  return joined;
}

}  // namespace heliovel
