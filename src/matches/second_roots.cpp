/*
 * Both searches shrink a bracket of whole seconds, reusing values already known. ChangeSecond
 * keeps the two signs at its ends apart; LowestSecond keeps two inner probes and remembers the
 * best second met.
 */
#include "matches/second_roots.h"

#include <algorithm>
#include <cmath>

namespace heliovel {

long long ChangeSecond(const SecondFunction& g, long long a, double ga, long long b, double gb,
                       std::optional<double> guess, double* gAtX, double* gAfterX) {
  const bool aSide = ga > 0;
  int kept = 0;  // which end stayed the last time: -1 a, +1 b
  bool first = true;
  while (b - a > 1) {
    double x = first && guess ? *guess : a + (b - a) * (ga / (ga - gb));
    first = false;
    // An infinite ga makes the quotient NaN; the middle is tried instead.
    if (!std::isfinite(x)) x = a + (b - a) / 2.0;
    // Staying strictly inside makes each trial shorten the bracket, so the loop ends.
    const long long m = std::clamp<long long>(std::llround(x), a + 1, b - 1);
    const double gm = g(m);
    if ((gm > 0) == aSide) {
      a = m;
      ga = gm;
      if (kept == 1) gb /= 2;  // the far end kept twice: halve it, so the trials close in
      kept = 1;
    } else {
      b = m;
      gb = gm;
      if (kept == -1) ga /= 2;
      kept = -1;
    }
  }
  // The halved ends are no longer g's values: give them from g itself when asked.
  if (gAtX != nullptr) *gAtX = kept == 1 || kept == 0 ? ga : g(a);
  if (gAfterX != nullptr) *gAfterX = kept == -1 || kept == 0 ? gb : g(b);
  return a;
}

long long LowestSecond(const SecondFunction& f, long long a, double fa, long long b, double fb, double* fx) {
  constexpr double kInverseGolden = 0.6180339887498949;
  long long bestX = fa <= fb ? a : b;
  double best = std::min(fa, fb);
  auto keep = [&](long long x, double v) {
    if (v < best) {
      best = v;
      bestX = x;
    }
  };
  long long c = b - std::llround((b - a) * kInverseGolden);
  long long d = a + std::llround((b - a) * kInverseGolden);
  // Rounding can merge the probes: a width of 4 puts both at a + 2, so d moves to a + 3.
  if (b - a > 3 && d <= c) d = c + 1;
  double fc = c > a && c < b ? f(c) : fa;
  // In brackets under 3 seconds a probe may fall on an end or on the other probe, whose value is
  // then reused.
  double fd = d > a && d < b ? (d == c ? fc : f(d)) : fb;
  keep(c, fc);
  keep(d, fd);
  while (b - a > 3) {
    if (fc <= fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - std::llround((b - a) * kInverseGolden);
      // The new probe must stay below the kept one, or the comparison of fc and fd would cut the
      // wrong side.
      if (c >= d) c = d - 1;
      fc = f(c);
      keep(c, fc);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + std::llround((b - a) * kInverseGolden);
      if (d <= c) d = c + 1;
      fd = f(d);
      keep(d, fd);
    }
  }
  // At most two inner seconds remain; those not probed yet are tried directly.
  for (long long x = a + 1; x < b; ++x) {
    if (x != c && x != d) keep(x, f(x));
  }
  if (fx != nullptr) *fx = best;
  return bestX;
}

}  // namespace heliovel
