#include "matches/span_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "matches/second_roots.h"

namespace heliovel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The values of every site at one second, or none.
struct Sample {
  long long t = 0;
  bool ok = false;
  bool filled = false;  // a kept sample that holds the values of t
  std::vector<double> v;
  double spread = kNaN;
};

class SpanSearch {
 public:
  SpanSearch(VelocitySeries& series, long long from, long long to, double band)
      : series_(series), n_(series.Sites()), from_(from), to_(to), band_(band) {}

  std::vector<MatchSpan> Run();

 private:
  // At: the sample at t, from the few kept when it was just computed.
  const Sample& At(long long t);
  // Excluded: no second between a and b can be within the band. For some pair of sites the
  // difference has one sign at both ends and, bent as much as its curvature bound allows, it
  // cannot come down to the band between them: a function whose second derivative is at most
  // M in size lies above the lower of its ends less M (b - a)^2 / 8.
  bool Excluded(const Sample& a, const Sample& b);
  // Core: the crossing between a and b (the second with the least spread, or for two sites
  // where their difference changes sign); false when there is none within the band.
  bool Core(const Sample& a, const Sample& b, MatchSpan& span, double& slope);
  void Start(MatchSpan& span, double slope);
  void End(MatchSpan& span, double slope);
  // Recentre: a span found from its first hour alone, reaching over more hours, takes the
  // crossing of the whole span: for two sites the first second where their velocities are
  // equal, else the second of the least spread near the grid's least.
  void Recentre(MatchSpan& span);
  void SetCrossing(MatchSpan& span, long long x);
  double Difference(long long t) {
    const Sample& s = At(t);
    return s.v[0] - s.v[1];
  }
  double Excess(long long t) {
    const Sample& s = At(t);
    return s.ok ? s.spread - band_ : std::numeric_limits<double>::infinity();
  }
  long long GridAt(long long index) const { return from_ + index * kSpanGridSeconds; }

  VelocitySeries& series_;
  std::size_t n_;
  long long from_, to_;
  double band_;
  std::vector<Sample> grid_;
  std::vector<Sample> kept_;  // the latest samples off the grid
  std::size_t next_ = 0;
};

const Sample& SpanSearch::At(long long t) {
  if ((t - from_) % kSpanGridSeconds == 0 && t >= from_ && t <= to_ && !grid_.empty()) {
    return grid_[static_cast<std::size_t>((t - from_) / kSpanGridSeconds)];
  }
  for (const Sample& s : kept_) {
    if (s.filled && s.t == t) return s;
  }
  if (kept_.size() < 4) kept_.emplace_back();
  Sample& s = kept_[next_];
  next_ = (next_ + 1) % 4;
  s.t = t;
  s.filled = true;
  s.v.assign(n_, kNaN);
  s.ok = series_.At(t, s.v.data());
  s.spread = s.ok ? Spread(s.v.data(), n_) : kNaN;
  return s;
}

bool SpanSearch::Excluded(const Sample& a, const Sample& b) {
  const double hours = static_cast<double>(b.t - a.t) / 3600;
  for (std::size_t i = 0; i < n_; ++i) {
    for (std::size_t j = i + 1; j < n_; ++j) {
      const double d0 = a.v[i] - a.v[j];
      const double d1 = b.v[i] - b.v[j];
      if ((d0 > 0) != (d1 > 0) || d0 == 0 || d1 == 0) continue;
      const double bend = series_.CurvatureBound(i, j, a.t, b.t) * hours * hours / 8;
      if (std::min(std::fabs(d0), std::fabs(d1)) - bend > band_) return true;
    }
  }
  return false;
}

bool SpanSearch::Core(const Sample& a, const Sample& b, MatchSpan& span, double& slope) {
  slope = 0;
  const double d0 = n_ == 2 ? a.v[0] - a.v[1] : 0;
  const double d1 = n_ == 2 ? b.v[0] - b.v[1] : 0;
  long long x = 0;
  if (n_ == 2 && (d0 > 0) != (d1 > 0)) {
    double gx = 0;
    double gAfter = 0;
    const long long at =
        ChangeSecond([this](long long t) { return Difference(t); }, a.t, d0, b.t, d1, std::nullopt, &gx, &gAfter);
    x = std::fabs(gAfter) < std::fabs(gx) ? at + 1 : at;
    slope = std::fabs(gAfter - gx);  // km/h per second
  } else {
    x = LowestSecond([this](long long t) { return At(t).ok ? At(t).spread : std::numeric_limits<double>::infinity(); },
                     a.t, a.spread, b.t, b.spread);
  }
  const Sample& c = At(x);
  if (!c.ok || c.spread > band_) return false;
  span.crossingUtc = x;
  span.spreadKmh = c.spread;
  span.velocitiesKmh = c.v;
  span.interpolated = series_.Interpolated();
  return true;
}

void SpanSearch::Start(MatchSpan& span, double slope) {
  long long in = span.crossingUtc;
  long long j = (in - from_ + kSpanGridSeconds - 1) / kSpanGridSeconds - 1;  // the last grid index before in
  while (j >= 0 && grid_[static_cast<std::size_t>(j)].ok && grid_[static_cast<std::size_t>(j)].spread <= band_) {
    in = GridAt(j--);
  }
  if (j < 0 || !grid_[static_cast<std::size_t>(j)].ok) {
    span.startUtc = in;
    span.startCut = j < 0 ? SpanCut::kWindow : SpanCut::kGap;
    return;
  }
  const long long out = GridAt(j);
  std::optional<double> guess;
  if (slope > 0 && in == span.crossingUtc) guess = static_cast<double>(in) - band_ / slope;
  if (guess && !(*guess > out && *guess < in)) guess.reset();
  span.startUtc = ChangeSecond([this](long long t) { return Excess(t); }, out, Excess(out), in, Excess(in), guess) + 1;
}

void SpanSearch::End(MatchSpan& span, double slope) {
  long long in = span.crossingUtc;
  long long j = (in - from_) / kSpanGridSeconds + 1;  // the first grid index after in
  const long long last = (to_ - from_) / kSpanGridSeconds;
  while (j <= last && grid_[static_cast<std::size_t>(j)].ok && grid_[static_cast<std::size_t>(j)].spread <= band_) {
    in = GridAt(j++);
  }
  if (j > last || !grid_[static_cast<std::size_t>(j)].ok) {
    span.endUtc = in;
    span.endCut = j > last ? SpanCut::kWindow : SpanCut::kGap;
    return;
  }
  const long long out = GridAt(j);
  std::optional<double> guess;
  if (slope > 0 && in == span.crossingUtc) guess = static_cast<double>(in) + band_ / slope;
  if (guess && !(*guess > in && *guess < out)) guess.reset();
  span.endUtc = ChangeSecond([this](long long t) { return Excess(t); }, in, Excess(in), out, Excess(out), guess);
}

void SpanSearch::SetCrossing(MatchSpan& span, long long x) {
  const Sample& c = At(x);
  span.crossingUtc = x;
  span.spreadKmh = c.spread;
  span.velocitiesKmh = c.v;
}

void SpanSearch::Recentre(MatchSpan& span) {
  const long long first = (span.startUtc - from_ + kSpanGridSeconds - 1) / kSpanGridSeconds;
  const long long last = (span.endUtc - from_) / kSpanGridSeconds;
  if (last <= first) return;  // within an hour or two of the grid: the core's search covered it
  auto at = [this](long long k) -> const Sample& { return grid_[static_cast<std::size_t>(k)]; };
  if (n_ == 2) {
    for (long long k = first; k < last; ++k) {
      const double d0 = at(k).v[0] - at(k).v[1];
      const double d1 = at(k + 1).v[0] - at(k + 1).v[1];
      if ((d0 > 0) == (d1 > 0)) continue;
      double gx = 0;
      double gAfter = 0;
      const long long x = ChangeSecond([this](long long t) { return Difference(t); }, at(k).t, d0, at(k + 1).t, d1,
                                       std::nullopt, &gx, &gAfter);
      SetCrossing(span, std::fabs(gAfter) < std::fabs(gx) ? x + 1 : x);
      return;
    }
  }
  long long best = first;
  for (long long k = first; k <= last; ++k) {
    if (at(k).spread < at(best).spread) best = k;
  }
  const long long a = std::max(span.startUtc, at(best).t - kSpanGridSeconds);
  const long long b = std::min(span.endUtc, at(best).t + kSpanGridSeconds);
  double low = 0;
  const long long x =
      LowestSecond([this](long long t) { return At(t).spread; }, a, At(a).spread, b, At(b).spread, &low);
  if (low < span.spreadKmh) SetCrossing(span, x);
}

std::vector<MatchSpan> SpanSearch::Run() {
  const long long steps = (to_ - from_) / kSpanGridSeconds;
  for (long long k = 0; k <= steps; ++k) {
    Sample s;
    s.t = GridAt(k);
    s.v.assign(n_, kNaN);
    s.ok = series_.At(s.t, s.v.data());
    s.spread = s.ok ? Spread(s.v.data(), n_) : kNaN;
    grid_.push_back(std::move(s));
  }
  std::vector<MatchSpan> spans;
  long long covered = from_ - 1;  // the last second of the spans found
  for (long long k = 0; k < steps; ++k) {
    const Sample& b = grid_[static_cast<std::size_t>(k + 1)];
    if (!grid_[static_cast<std::size_t>(k)].ok || !b.ok || b.t <= covered) continue;
    // The part of the hour after the last span found: a copy, the kept samples move on.
    const Sample a =
        grid_[static_cast<std::size_t>(k)].t > covered ? grid_[static_cast<std::size_t>(k)] : At(covered + 1);
    if (!a.ok || Excluded(a, b)) continue;
    MatchSpan span;
    double slope = 0;
    if (!Core(a, b, span, slope)) continue;
    Start(span, slope);
    End(span, slope);
    if (slope == 0) Recentre(span);
    covered = span.endUtc;
    spans.push_back(std::move(span));
  }
  return spans;
}

}  // namespace

double Spread(const double* values, std::size_t n) {
  const auto [low, high] = std::minmax_element(values, values + n);
  return *high - *low;
}

std::vector<MatchSpan> FindSpans(VelocitySeries& series, long long from, long long to, double bandKmh) {
  return SpanSearch(series, from, to, bandKmh).Run();
}

void JoinSpans(std::vector<MatchSpan>& out, std::vector<MatchSpan> run, long long runFrom) {
  std::size_t i = 0;
  if (!out.empty() && !run.empty() && out.back().endCut == SpanCut::kWindow && out.back().endUtc == runFrom &&
      run.front().startCut == SpanCut::kWindow && run.front().startUtc == runFrom) {
    MatchSpan& joined = out.back();
    const MatchSpan& next = run.front();
    if (next.spreadKmh < joined.spreadKmh) {
      joined.crossingUtc = next.crossingUtc;
      joined.spreadKmh = next.spreadKmh;
      joined.velocitiesKmh = next.velocitiesKmh;
    }
    joined.endUtc = next.endUtc;
    joined.endCut = next.endCut;
    i = 1;
  }
  for (; i < run.size(); ++i) out.push_back(std::move(run[i]));
}

}  // namespace heliovel
