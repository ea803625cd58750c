// The matched spans' search: whole-second roots, spans of functions whose answer is known,
// the classic passes' interpolation and its gaps, and the true sky over the first example's
// window (1994-12-25 to 1995-01-14, 46 N 124 W and 40.7 N 74 W).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "figures/civil_date.h"
#include "figures/utc_rows.h"
#include "figures/window.h"
#include "matches/pass_series.h"
#include "matches/second_roots.h"
#include "matches/sky_series.h"
#include "matches/span_finder.h"

namespace heliovel {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(MatchesRoots, ChangeSecondBracketsTheSignChangeToOneSecond) {
  struct Case {
    const char* what;
    std::function<double(double)> g;
    long long a, b;
    long long want;  // the last second before the change
  };
  const Case cases[] = {
      {"a line", [](double t) { return 1000.5 - t; }, 0, 3600, 1000},
      {"steep then flat", [](double t) { return std::atan((2000.25 - t) / 50); }, 0, 3600, 2000},
      {"rising", [](double t) { return std::sin(2 * kPi * (t - 1800.7) / 86400); }, 0, 3600, 1800},
      {"at the far end", [](double t) { return 3599.5 - t; }, 0, 3600, 3599},
  };
  for (const Case& c : cases) {
    auto g = [&c](long long t) { return c.g(static_cast<double>(t)); };
    const long long x = ChangeSecond(g, c.a, g(c.a), c.b, g(c.b));
    EXPECT_EQ(x, c.want) << c.what;
    EXPECT_NE(g(x) > 0, g(x + 1) > 0) << c.what;
    // A good guess and a wrong one find the same second.
    EXPECT_EQ(ChangeSecond(g, c.a, g(c.a), c.b, g(c.b), static_cast<double>(c.want)), c.want) << c.what;
    EXPECT_EQ(ChangeSecond(g, c.a, g(c.a), c.b, g(c.b), static_cast<double>(c.a + 1)), c.want) << c.what;
  }
}

TEST(MatchesRoots, LowestSecondFindsTheMinimum) {
  for (long long want : {0LL, 1LL, 1234LL, 3599LL, 3600LL}) {
    auto f = [want](long long t) { return std::fabs(static_cast<double>(t - want) + 0.25); };
    double at = 0;
    EXPECT_EQ(LowestSecond(f, 0, f(0), 3600, f(3600), &at), want);
    EXPECT_EQ(at, f(want));
  }
}

// Sites whose velocities are given functions of time, with the curvature bound they obey.
class FunctionSeries : public VelocitySeries {
 public:
  FunctionSeries(std::vector<std::function<double(double)>> f, double curvature)
      : f_(std::move(f)), curvature_(curvature) {}
  std::size_t Sites() const override { return f_.size(); }
  bool At(long long t, double* out) override {
    ++calls;
    for (std::size_t s = 0; s < f_.size(); ++s) out[s] = f_[s](static_cast<double>(t));
    return true;
  }
  double CurvatureBound(std::size_t, std::size_t, long long, long long) override { return curvature_; }
  bool Interpolated() const override { return false; }
  int calls = 0;

 private:
  std::vector<std::function<double(double)>> f_;
  double curvature_;
};

// A difference of amplitude a km/h turning once a day, its curvature a (2 pi / 24)^2.
std::function<double(double)> Turning(double a, double phase) {
  return [a, phase](double t) { return a * std::sin(2 * kPi * t / 86400 + phase); };
}
double TurningCurvature(double a) { return a * std::pow(2 * kPi / 24, 2); }

// Every span's ends lie within the band, and a second further out lies outside.
void ExpectEndsExact(VelocitySeries& series, const MatchSpan& span, double band, long long from, long long to) {
  std::vector<double> v(series.Sites());
  auto spread = [&](long long t) {
    EXPECT_TRUE(series.At(t, v.data()));
    return Spread(v.data(), v.size());
  };
  EXPECT_LE(spread(span.startUtc), band);
  EXPECT_LE(spread(span.endUtc), band);
  if (span.startUtc > from) {
    EXPECT_GT(spread(span.startUtc - 1), band);
  }
  if (span.endUtc < to) {
    EXPECT_GT(spread(span.endUtc + 1), band);
  }
  EXPECT_LE(span.startUtc, span.crossingUtc);
  EXPECT_LE(span.crossingUtc, span.endUtc);
}

TEST(MatchesSpans, TwoSitesCrossingTwiceADay) {
  const double a = 860;
  FunctionSeries series({Turning(a, 0.3), [](double) { return 0.0; }}, TurningCurvature(a));
  const long long days = 5;
  const std::vector<MatchSpan> spans = FindSpans(series, 0, days * 86400, 10);
  ASSERT_EQ(spans.size(), 2 * days);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // sin(wt + 0.3) = 0 at t = (i pi - 0.3) / w.
    const double exact = (static_cast<double>(i + 1) * kPi - 0.3) / (2 * kPi / 86400);
    EXPECT_LE(std::fabs(static_cast<double>(spans[i].crossingUtc) - exact), 0.5) << i;
    EXPECT_NEAR(static_cast<double>(spans[i].LengthSeconds()), 2 * 10 / (a * 2 * kPi / 86400), 2) << i;
    ExpectEndsExact(series, spans[i], 10, 0, days * 86400);
  }
  // The hourly grid and a few trials a span, not a scan of every second.
  EXPECT_LT(series.calls, 24 * days + 1 + 30 * static_cast<int>(spans.size()));
}

TEST(MatchesSpans, NearMissesAndTouchesBetweenGridInstants) {
  // A difference that comes down to 9 km/h (a span) or 11 km/h (none) between two whole hours.
  for (double lowest : {9.0, 11.0}) {
    auto f = [lowest](double t) { return lowest + 200 * std::pow((t - 5400.5) / 3600, 2); };
    FunctionSeries series({f, [](double) { return 0.0; }}, 400);
    const std::vector<MatchSpan> spans = FindSpans(series, 0, 3 * 3600, 10);
    ASSERT_EQ(spans.size(), lowest < 10 ? 1u : 0u) << lowest;
    if (!spans.empty()) {
      EXPECT_LE(std::llabs(spans[0].crossingUtc - 5400), 1);
      ExpectEndsExact(series, spans[0], 10, 0, 3 * 3600);
    }
  }
}

TEST(MatchesSpans, CutAtTheWindowAndJoinedAcrossRuns) {
  // Within the band from 1000 s before 3600 to far after it.
  auto f = [](double t) { return (t - 2600) / 100 - 10; };
  FunctionSeries series({f, [](double) { return 0.0; }}, 1);
  std::vector<MatchSpan> first = FindSpans(series, 0, 3600, 10);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].startUtc, 2600);
  EXPECT_EQ(first[0].startCut, SpanCut::kNone);
  EXPECT_EQ(first[0].endUtc, 3600);
  EXPECT_EQ(first[0].endCut, SpanCut::kWindow);
  std::vector<MatchSpan> second = FindSpans(series, 3600, 7200, 10);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].startCut, SpanCut::kWindow);
  EXPECT_EQ(second[0].endUtc, 4600);
  JoinSpans(first, second, 3600);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].startUtc, 2600);
  EXPECT_EQ(first[0].endUtc, 4600);
  EXPECT_EQ(first[0].endCut, SpanCut::kNone);
  EXPECT_EQ(first[0].crossingUtc, 3600);
}

TEST(MatchesSpans, ThreeSitesTheSmallestSpread) {
  FunctionSeries series({Turning(800, 0.3), Turning(600, 0.3), [](double) { return 0.0; }}, TurningCurvature(800));
  const std::vector<MatchSpan> spans = FindSpans(series, 0, 86400, 10);
  ASSERT_EQ(spans.size(), 2u);
  for (const MatchSpan& s : spans) {
    ExpectEndsExact(series, s, 10, 0, 86400);
    EXPECT_LT(s.spreadKmh, 0.5);
    ASSERT_EQ(s.velocitiesKmh.size(), 3u);
  }
}

TEST(MatchesPassSeries, CubicThroughFourPassesAndNoBridgeOverAGap) {
  // Passes of a cubic are the cubic itself between them; a missing pass leaves a gap.
  auto cubic = [](double h) { return 2 * h * h * h - 5 * h * h + h + 7; };
  PassSamples p;
  for (int k = 0; k < 8; ++k) {
    p.kmh.push_back(cubic(k));
    p.present.push_back(k != 5);
  }
  PassSamples flat{std::vector<double>(8, 0), std::vector<char>(8, 1), {}};
  PassSeries series({p, flat}, 0);
  double v[2];
  ASSERT_TRUE(series.At(2 * 3600 + 1800, v));
  EXPECT_NEAR(v[0], cubic(2.5), 1e-9);
  ASSERT_TRUE(series.At(3 * 3600, v));
  EXPECT_EQ(v[0], cubic(3));
  EXPECT_FALSE(series.At(4 * 3600 + 1, v));  // 4 to 5: pass 5 missing
  EXPECT_FALSE(series.At(5 * 3600, v));
  EXPECT_FALSE(series.At(5 * 3600 + 1800, v));
  ASSERT_TRUE(series.At(3 * 3600 + 1800, v));  // 3 to 4: a parabola through 2, 3, 4
  EXPECT_TRUE(std::isfinite(v[0]));
  EXPECT_TRUE(series.Interpolated());
}

TEST(MatchesPassSeries, SpanCutAtAGapAndNoSpanFromTheSameSignOnBothSides) {
  // Site 1's passes fall through the band between 2 and 3; pass 4 is missing.
  PassSamples p{{60, 40, 20, -20, -40, -60, -80}, {1, 1, 1, 1, 0, 1, 1}, {}};
  PassSamples zero{std::vector<double>(7, 0), std::vector<char>(7, 1), {}};
  PassSeries series({p, zero}, 0);
  std::vector<MatchSpan> spans = FindSpans(series, 0, 6 * 3600, 10);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_TRUE(spans[0].interpolated);
  EXPECT_GT(spans[0].crossingUtc, 2 * 3600);
  EXPECT_LT(spans[0].crossingUtc, 3 * 3600);
  // Passes 40, 30, 35, 50: one sign on both sides, none within 10, the cubic never below 29.
  PassSamples same{{40, 30, 35, 50}, {1, 1, 1, 1}, {}};
  PassSeries none({same, PassSamples{std::vector<double>(4, 0), std::vector<char>(4, 1), {}}}, 0);
  EXPECT_TRUE(FindSpans(none, 0, 3 * 3600, 10).empty());
}

#ifdef HELIOVEL_HAVE_TRUESKY
// The first example's window, paired by UTC: 1994-12-25 00:00 to 1995-01-15 00:00.
constexpr long long kExampleFrom = 788313600;  // 1994-12-25T00:00:00Z
constexpr long long kExampleTo = kExampleFrom + 21 * 86400;

TEST(MatchesTrueSky, FirstExampleHasTwoSpansADayEachBetweenItsSignChangingHours) {
  SkySeries series({{46, 124, 0}, {40.7, 74, 33}}, MatchKind::kTrueSky);
  ASSERT_EQ(UtcIsoText(kExampleFrom), "1994-12-25T00:00:00Z");
  const std::vector<MatchSpan> spans = FindSpans(series, kExampleFrom, kExampleTo, 10);
  ASSERT_EQ(spans.size(), 42u);
  // The hourly figures the scan shows: the change over the hour from each whole hour.
  for (const MatchSpan& s : spans) {
    ExpectEndsExact(series, s, 10, kExampleFrom, kExampleTo);
    const long long hour = s.crossingUtc - (s.crossingUtc - kExampleFrom) % 3600;
    const TrueSkySite a{46, 124, 0};
    const TrueSkySite b{40.7, 74, 33};
    double jd1 = 0;
    double jd2 = 0;
    UtcSecondsToJd(hour, jd1, jd2);
    const double before = TrueSkyHourChange(a, jd1, jd2).topocentricKmh - TrueSkyHourChange(b, jd1, jd2).topocentricKmh;
    UtcSecondsToJd(hour + 3600, jd1, jd2);
    const double after = TrueSkyHourChange(a, jd1, jd2).topocentricKmh - TrueSkyHourChange(b, jd1, jd2).topocentricKmh;
    EXPECT_NE(before > 0, after > 0) << UtcIsoText(s.crossingUtc);
    EXPECT_GT(s.LengthSeconds(), 200);
    EXPECT_LT(s.LengthSeconds(), 600);
  }
}

TEST(MatchesTrueSky, TheMoonsSpansEndsAreExactAndThreeSitesMeetAtTheirSmallestSpread) {
  SkySeries moon({{46, 124, 0}, {40.7, 74, 33}}, MatchKind::kMoon);
  const std::vector<MatchSpan> spans = FindSpans(moon, kExampleFrom, kExampleFrom + 3 * 86400, 10);
  EXPECT_GE(spans.size(), 5u);
  for (const MatchSpan& s : spans) ExpectEndsExact(moon, s, 10, kExampleFrom, kExampleFrom + 3 * 86400);
  SkySeries three({{46, 124, 0}, {40.7, 74, 33}, {-33.87, -151.21, 190}}, MatchKind::kTrueSky);
  for (const MatchSpan& s : FindSpans(three, kExampleFrom, kExampleFrom + 3 * 86400, 300)) {
    ExpectEndsExact(three, s, 300, kExampleFrom, kExampleFrom + 3 * 86400);
    // The smallest spread: a second either side is no smaller.
    std::vector<double> v(3);
    for (long long t : {s.crossingUtc - 1, s.crossingUtc + 1}) {
      if (t < s.startUtc || t > s.endUtc) continue;
      three.At(t, v.data());
      EXPECT_GE(Spread(v.data(), 3), s.spreadKmh);
    }
  }
}

TEST(MatchesTrueSky, TheRateBoundHoldsOverADay) {
  const TrueSkySite a{46, 124, 0};
  const TrueSkySite b{40.7, 74, 33};
  for (MatchKind kind : {MatchKind::kTrueSky, MatchKind::kMoon}) {
    SkySeries series({a, b}, kind);
    const double bound = SkyDifferenceRateBound(a, b, kind);
    double fastest = 0;
    double v0[2];
    double v1[2];
    for (long long t = kExampleFrom; t < kExampleFrom + 86400; t += 600) {
      series.At(t, v0);
      series.At(t + 600, v1);
      fastest = std::max(fastest, std::fabs((v1[0] - v1[1]) - (v0[0] - v0[1])) * 6);
    }
    EXPECT_LT(fastest, bound);
    EXPECT_GT(fastest, bound / 2);  // and it is not loose
  }
}
#endif

TEST(MatchesClassic, FirstExampleHasTwoSpansADay) {
  ObserverSite a;
  a.latitudeDeg = 46;
  a.longitudeDeg = 124;
  ObserverSite b;
  b.latitudeDeg = 40.7;
  b.longitudeDeg = 74;
  b.elevationFeet = 33;
  const long long from = 788313600;
  const std::size_t count = 21 * 24 + 1;
  PassSeries series({ClassicSamples(a, from, count), ClassicSamples(b, from, count)}, from);
  const std::vector<MatchSpan> spans = FindSpans(series, from, from + 21 * 86400, 10);
  EXPECT_EQ(spans.size(), 42u);
  for (const MatchSpan& s : spans) {
    EXPECT_TRUE(s.interpolated);
    ExpectEndsExact(series, s, 10, from, from + 21 * 86400);
  }
}

}  // namespace
}  // namespace heliovel
