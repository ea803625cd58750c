#pragma once
// A slow but exact reference for the printed form of a number, built independently of
// NumberText: the full decimal expansion of the binary value from a small bignum, rounded
// digit by digit, then laid out in the fixed or exponent form. No printf, no to_chars.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace heliovel_test {

// All significant digits of a positive finite double, exactly: no leading or trailing zeros
// in digits; exponent is the power of ten of the first digit.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

namespace exact_detail {

// An unsigned whole number in base 10^9, least significant limb first.
using BigNumber = std::vector<std::uint32_t>;
inline constexpr std::uint64_t kLimbBase = 1000000000u;

// Multiplies n by factor (factor below 2^34, so that limb * factor + carry fits 64 bits).
inline void MultiplySmall(BigNumber& n, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : n) {
    const std::uint64_t t = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(t % kLimbBase);
    carry = t / kLimbBase;
  }
  while (carry != 0) {
    n.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

// Multiplies n by base^count, in steps of base^chunk (each step a factor below 2^34).
inline void MultiplyPower(BigNumber& n, std::uint64_t base, int count, int chunk) {
  std::uint64_t step = 1;
  for (int k = 0; k < chunk; ++k) step *= base;
  for (; count >= chunk; count -= chunk) MultiplySmall(n, step);
  std::uint64_t rest = 1;
  for (int k = 0; k < count; ++k) rest *= base;
  if (rest != 1) MultiplySmall(n, rest);
}

// The decimal digits of n, most significant first, written out one digit at a time.
inline std::string DecimalDigits(const BigNumber& n) {
  std::string out;
  bool leading = true;
  for (std::size_t i = n.size(); i-- > 0;) {
    char nine[9];
    std::uint32_t limb = n[i];
    for (int k = 8; k >= 0; --k) {
      nine[k] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    for (char c : nine) {
      if (leading && c == '0') continue;
      leading = false;
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace exact_detail

// ExactDecimalOf: takes a positive finite double, gives its exact decimal expansion.
inline ExactDecimal ExactDecimalOf(double a) {
  using namespace exact_detail;
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int power2;  // a = mantissa * 2^power2
  if (biased == 0) {
    power2 = -1074;  // subnormal
  } else {
    mantissa |= std::uint64_t{1} << 52;
    power2 = biased - 1075;
  }
  BigNumber n;
  for (std::uint64_t m = mantissa; m != 0; m /= kLimbBase) n.push_back(static_cast<std::uint32_t>(m % kLimbBase));
  int scale = 0;  // a = n * 10^-scale
  if (power2 >= 0) {
    MultiplyPower(n, 2, power2, 33);
  } else {
    // m / 2^k = m * 5^k / 10^k
    MultiplyPower(n, 5, -power2, 14);
    scale = -power2;
  }
  ExactDecimal r;
  r.digits = DecimalDigits(n);
  r.exponent = static_cast<int>(r.digits.size()) - 1 - scale;
  while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
  return r;
}

// RoundDecimal: keeps at most count significant digits of d, a half (or more) rounding the
// magnitude up; trailing zeros are dropped from the result.
inline ExactDecimal RoundDecimal(ExactDecimal d, int count) {
  if (static_cast<int>(d.digits.size()) > count) {
    const bool up = d.digits[count] >= '5';
    d.digits.resize(count);
    if (up) {
      int k = count - 1;
      while (k >= 0 && d.digits[k] == '9') d.digits[k--] = '0';
      if (k >= 0) {
        ++d.digits[k];
      } else {
        d.digits = "1";  // all nines: the next power of ten
        ++d.exponent;
      }
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// ReferenceTextFromExact: takes the sign, the exact expansion of the magnitude (not zero)
// and whether it is printed as a single, gives the sign position and the digits in the fixed
// form (whole number, digits around a point, or a point and leading zeros) or the exponent
// form with D (double) or E (single).
inline std::string ReferenceTextFromExact(bool negative, const ExactDecimal& exact, bool single) {
  std::string out(1, negative ? '-' : ' ');
  ExactDecimal d = RoundDecimal(exact, 16);
  if (single) d = RoundDecimal(d, 7);
  const int limit = single ? 7 : 16;
  const int n = static_cast<int>(d.digits.size());
  const int p = d.exponent - (n - 1);  // the power of ten of the last digit

  if (std::abs(p) <= limit && n + p <= limit) {
    if (p >= 0) {
      out += d.digits;
      out.append(static_cast<std::size_t>(p), '0');
    } else if (n + p >= 1) {
      out += d.digits.substr(0, static_cast<std::size_t>(n + p));
      out += '.';
      out += d.digits.substr(static_cast<std::size_t>(n + p));
    } else {
      out += '.';
      out.append(static_cast<std::size_t>(-(n + p)), '0');
      out += d.digits;
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) {
    out += '.';
    out += d.digits.substr(1);
  }
  out += single ? 'E' : 'D';
  const int e = p + n - 1;
  out += e < 0 ? '-' : '+';
  int magnitude = e < 0 ? -e : e;
  std::string exponentDigits;
  do {
    exponentDigits.insert(exponentDigits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (exponentDigits.size() < 2) exponentDigits.insert(exponentDigits.begin(), '0');
  return out + exponentDigits;
}

// ReferenceNumberText: takes a value and whether it is printed as a single, gives its text as
// the program must write it; infinities and NaN as the sign position and a word.
inline std::string ReferenceNumberText(double v, bool single) {
  if (std::isnan(v)) return " NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : " Inf";
  if (v == 0) return " 0";  // a negative zero included
  return ReferenceTextFromExact(v < 0, ExactDecimalOf(std::fabs(v)), single);
}

}  // namespace heliovel_test
