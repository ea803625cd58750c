#pragma once
// The plot's long windows drawn as ranges: values gathered into buckets of whole UTC days, each
// kept as its lowest and highest value, so that the picture holds a bounded number of ranges
// however long the window; and the matched hours gathered the same way into shaded spans.
#include <cstddef>
#include <vector>

#include "plot/draw/picture.h"

namespace heliovel {

// RangeBucketHours: the width (hours) of a range's bucket for an axis of spanHours: one day
// (24) while the window's days are no more than maxBuckets, else the fewest whole days a
// bucket for which the buckets are no more than maxBuckets.
double RangeBucketHours(double spanHours, double maxBuckets);

// RangeReducer: the lowest and highest value of every bucket [j * width, (j + 1) * width)
// of u (hours) from uStart to uEnd; a NaN value is left out. Its memory is one entry a bucket.
class RangeReducer {
 public:
  RangeReducer(double uStart, double uEnd, double width);

  void Add(double u, double v);
  // Ranges: every bucket that has a value, in order of u, each from its bucket's start to its
  // end (both within uStart to uEnd).
  std::vector<PlotRange> Ranges() const;

 private:
  struct Bucket {
    bool any = false;
    double low = 0;
    double high = 0;
  };
  double uStart_, uEnd_, width_;
  long long first_;  // the index of the first bucket
  std::vector<Bucket> buckets_;
};

// ShareReducer: the share of matched hours of every bucket, as RangeReducer gathers values.
class ShareReducer {
 public:
  ShareReducer(double uStart, double uEnd, double width);

  void Add(double u, bool matched);
  // Shades: every bucket with a matched hour, from its start to its end (within uStart to
  // uEnd), consecutive buckets of the same share joined into one span.
  std::vector<PlotShade> Shades() const;

 private:
  struct Bucket {
    int hours = 0;
    int matched = 0;
  };
  double uStart_, uEnd_, width_;
  long long first_;
  std::vector<Bucket> buckets_;
};

// JoinShades: spans that meet (u1 of one equal to u0 of the next) and share the same share
// joined, in order; spans given in order of u.
std::vector<PlotShade> JoinShades(const std::vector<PlotShade>& spans);

}  // namespace heliovel
