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
// the classic passes lie. The step is safe because an hour is passed over only when, for some
// pair of sites, the difference has one sign at both ends and, bent as much as its curvature
// bound M allows (VelocitySeries::CurvatureBound: for the true sky and the Moon, the sites'
// turn with the Earth, sky_series.h), still stays out of the band: it cannot dip by more than
// M h^2 / 8 below the lower end. For the first example M is about 78 km/h per hour squared,
// under 10 km/h over an hour, so about one hour in twelve is looked at more closely, and no span
// of any length can hide inside the others. A longer step would only send more hours to the
// closer look; a shorter one would compute instants the search does not need.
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
