#pragma once
// The matched spans of a window: the stretches of time during which every site's velocity
// lies within the band of the others' (the largest minus the smallest at most the band), each
// to the second, with its crossing, the instant the velocities come closest.
#include <cstddef>
#include <vector>

#include "matches/velocity_series.h"

namespace heliovel {

// Why a span ends where it does: the band is left there, or the window (or a run of days
// later joined to the next) ends there, or a site's passes leave a gap there.
enum class SpanCut { kNone, kWindow, kGap };

struct MatchSpan {
  long long startUtc = 0;  // the first second within the band (seconds from 1970, UTC)
  long long endUtc = 0;    // the last second within the band
  SpanCut startCut = SpanCut::kNone;
  SpanCut endCut = SpanCut::kNone;
  // Two sites: the second nearest to where the velocities are equal; more: the second of the
  // smallest spread.
  long long crossingUtc = 0;
  double spreadKmh = 0;               // the largest minus the smallest velocity there
  std::vector<double> velocitiesKmh;  // [site] at the crossing, km/h
  bool interpolated = false;          // found on interpolated curves (the classic passes)
  // [site] the meridian (degrees west, the daylight-saving shift included) of the site's
  // classic zone clock at the crossing; set by the window's search (match_window.h).
  std::vector<double> zoneMeridianDeg;

  long long LengthSeconds() const { return endUtc - startUtc; }
};

// The grid the search steps along: whole hours, the instants at which the true sky's hourly
// change is computed anyway (each instant serves two evaluations an hour apart) and at which
// the classic passes lie.
inline constexpr long long kSpanGridSeconds = 3600;

// FindSpans: the spans of series within [from, to] (UTC seconds; to - from a whole number of
// grid steps) for a band of bandKmh (> 0), in order. A span reaching from or to is cut there
// (SpanCut::kWindow). series gives at least two sites.
std::vector<MatchSpan> FindSpans(VelocitySeries& series, long long from, long long to, double bandKmh);

// JoinSpans: run (the spans of the run of days that begins at runFrom) appended to out, the
// span of out cut at runFrom joined with the run's span cut there.
void JoinSpans(std::vector<MatchSpan>& out, std::vector<MatchSpan> run, long long runFrom);

// Spread: the largest minus the smallest of n values.
double Spread(const double* values, std::size_t n);

}  // namespace heliovel
