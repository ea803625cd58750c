#pragma once
// Root finding on whole UTC seconds: where a function of time changes sign, and where it is
// smallest, each to the second.
#include <functional>
#include <optional>

namespace heliovel {

// A function of a UTC second (seconds from 1970).
using SecondFunction = std::function<double(long long)>;

// ChangeSecond: the second x in [a, b) with (g(x) > 0) != (g(x + 1) > 0), given a < b, ga =
// g(a) and gb = g(b) on opposite sides ((ga > 0) != (gb > 0)). Regula falsi with the Illinois
// halving, every trial rounded to a whole second, the first trial at guess when one is given
// (inside (a, b)); ends when the bracket is one second wide. gAtX, when given, receives g(x).
long long ChangeSecond(const SecondFunction& g, long long a, double ga, long long b, double gb,
                       std::optional<double> guess = std::nullopt, double* gAtX = nullptr, double* gAfterX = nullptr);

// LowestSecond: a second x of [a, b] (a <= b) where f is smallest, by golden-section search on
// whole seconds (f taken as having one minimum there), fa = f(a), fb = f(b); fx, when given,
// receives f(x).
long long LowestSecond(const SecondFunction& f, long long a, double fa, long long b, double fb, double* fx = nullptr);

}  // namespace heliovel
