#pragma once
// Remembered sines and cosines. A libm function given the same argument bits returns the same
// result bits, so a value the pass already took (the latitude's, the obliquity's, the
// declination's) is taken from its memo instead of being computed again. Each memo stands for
// one function: SineCosineMemo for the sine and cosine taken together (the compiler's sincos),
// SineMemo and CosineMemo for a sine or a cosine taken alone.
#include <bit>
#include <cmath>
#include <cstdint>

namespace heliovel {

struct SineCosineMemo {
  std::uint64_t argumentBits = 0;
  bool valid = false;
  double sine = 0;
  double cosine = 0;
};

struct SineMemo {
  std::uint64_t argumentBits = 0;
  bool valid = false;
  double value = 0;
};

using CosineMemo = SineMemo;

// The computing halves stay out of line: each holds its own libm calls, so the compiler can
// neither merge a lone sine with a cosine elsewhere nor hoist a call above the memo's test.
[[gnu::noinline]] inline void FillSineCosine(SineCosineMemo& memo, double x) {
  memo.sine = std::sin(x);
  memo.cosine = std::cos(x);
  memo.argumentBits = std::bit_cast<std::uint64_t>(x);
  memo.valid = true;
}

[[gnu::noinline]] inline double FillSine(SineMemo& memo, double x) {
  memo.value = std::sin(x);
  memo.argumentBits = std::bit_cast<std::uint64_t>(x);
  memo.valid = true;
  return memo.value;
}

[[gnu::noinline]] inline double FillCosine(CosineMemo& memo, double x) {
  memo.value = std::cos(x);
  memo.argumentBits = std::bit_cast<std::uint64_t>(x);
  memo.valid = true;
  return memo.value;
}

// SineCosineOf: std::sin(x) and std::cos(x), computed together unless the memo holds x's bits.
inline const SineCosineMemo& SineCosineOf(SineCosineMemo& memo, double x) {
  if (!memo.valid || memo.argumentBits != std::bit_cast<std::uint64_t>(x)) FillSineCosine(memo, x);
  return memo;
}

// SineOf, CosineOf: std::sin(x) or std::cos(x) alone, unless the memo holds x's bits.
inline double SineOf(SineMemo& memo, double x) {
  if (memo.valid && memo.argumentBits == std::bit_cast<std::uint64_t>(x)) return memo.value;
  return FillSine(memo, x);
}

// RememberedSine: the memo's std::sin when it holds x's bits, else std::sin(x), leaving the
// memo as it is (for a value another routine fills).
inline double RememberedSine(const SineMemo& memo, double x) {
  if (memo.valid && memo.argumentBits == std::bit_cast<std::uint64_t>(x)) return memo.value;
  return std::sin(x);
}

inline double CosineOf(CosineMemo& memo, double x) {
  if (memo.valid && memo.argumentBits == std::bit_cast<std::uint64_t>(x)) return memo.value;
  return FillCosine(memo, x);
}

}  // namespace heliovel
