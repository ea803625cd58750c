#include "textio/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace heliovel {
namespace {

constexpr std::uint64_t kTen16 = 10000000000000000ull;
constexpr std::uint64_t kTen17 = 100000000000000000ull;

// Significant digits of |v| truncated (not rounded) to 17, as the whole number
// 10^16 <= leading < 10^17, and the decimal exponent of the first digit. The 17th digit alone
// decides a rounding to 16 with halves away from zero.
struct Leading17 {
  std::uint64_t leading;
  int exponent;
};

#ifdef __SIZEOF_INT128__
using Wide = unsigned __int128;

// 5^k for k = 0 .. 32 and 10^k for k = 0 .. 22 as 128-bit whole numbers (5^32 is below
// 2^75, so m * 5^k stays below 2^128 for every m below 2^53).
constexpr int kMaxFivePower = 32;
constexpr int kMaxTenPower = 22;
struct WidePowers {
  Wide five[kMaxFivePower + 1];
  Wide ten[kMaxTenPower + 1];
  constexpr WidePowers() : five(), ten() {
    five[0] = ten[0] = 1;
    for (int k = 1; k <= kMaxFivePower; ++k) five[k] = five[k - 1] * 5;
    for (int k = 1; k <= kMaxTenPower; ++k) ten[k] = ten[k - 1] * 10;
  }
};
constexpr WidePowers kWidePowers;

// floor(m * 2^e * 10^k) for the double m * 2^e (m below 2^53), exactly, in 128-bit whole
// numbers: for k >= 0 as m * 5^k shifted by e + k, for k < 0 as m * 2^e divided by 10^-k.
// False when the result or a step needs more bits (values below 1e-16 or above 2^127).
bool ScaledFloor(std::uint64_t m, int e, int k, std::uint64_t& out) {
  Wide x;
  if (k >= 0) {
    if (k > kMaxFivePower) return false;
    const Wide scaled = Wide(m) * kWidePowers.five[k];
    const int shift = e + k;
    if (shift >= 0) {
      if (shift > 63 || (scaled >> (64 - shift)) != 0) return false;
      x = scaled << shift;
    } else {
      if (shift < -127) return false;
      x = scaled >> -shift;
    }
  } else {
    // Only values of 10^16 and more get here: m * 2^e is a whole number.
    if (-k > kMaxTenPower || e < 0 || e > 74) return false;
    x = (Wide(m) << e) / kWidePowers.ten[-k];
  }
  if (x >> 64) return false;
  out = static_cast<std::uint64_t>(x);
  return true;
}

// The leading 17 digits of a positive finite a, exactly, without decimal conversion of the
// whole value: a = m * 2^e with 2^b <= a < 2^(b+1), so the first digit's power E is
// floor(b * log10(2)) or one more, and floor(a * 10^(16 - floor(b * log10(2)))) has 17 or 18
// digits; of 18 the last goes. False outside the 128-bit range.
bool FastLeading17(double a, Leading17& r) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52) & 0x7ff;
  if (biased == 0) return false;  // subnormal
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = biased - 1075;
  const int b = biased - 1023;
  // 78913 / 2^18 gives floor(b * log10(2)) exactly for every b a double has.
  int exponent = (b * 78913) >> 18;
  std::uint64_t x;
  if (!ScaledFloor(m, e, 16 - exponent, x)) return false;
  if (x >= kTen17) {
    x /= 10;  // floor(floor(y) / 10) is floor(y / 10)
    ++exponent;
  }
  r.leading = x;
  r.exponent = exponent;
  return true;
}
#else
bool FastLeading17(double, Leading17&) { return false; }
#endif

// Parses the output of to_chars(scientific, precision): "d.ddd...e+XX".
void ReadScientific(const char* first, const char* last, char* digits, int count, int& exponent) {
  digits[0] = first[0];
  int k = 1;
  const char* p = first + 2;  // after "d."
  for (; k < count; ++k, ++p) digits[k] = *p;
  const char* e = static_cast<const char*>(std::memchr(first, 'e', last - first));
  int value = 0;
  std::from_chars(e + 2, last, value);
  exponent = (e[1] == '-') ? -value : value;
}

std::uint64_t DigitsValue(const char* digits, int count) {
  std::uint64_t x = 0;
  for (int k = 0; k < count; ++k) x = x * 10 + static_cast<std::uint64_t>(digits[k] - '0');
  return x;
}

// The leading 17 digits by decimal conversion, for the values FastLeading17 leaves out.
Leading17 SlowLeading17(double a) {
  Leading17 r;
  char buf[40];
  // 24 correctly rounded digits: unless digits 18..24 all read 0 (a carry may have crossed
  // them), the first 17 are the exact value's first 17.
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 23);
  char digits[24];
  ReadScientific(buf, res.ptr, digits, 24, r.exponent);
  bool tailZero = true;
  for (int k = 17; k < 24; ++k) {
    if (digits[k] != '0') {
      tailZero = false;
      break;
    }
  }
  if (!tailZero) {
    r.leading = DigitsValue(digits, 17);
    return r;
  }
  // Rare: print every digit of the exact binary value (a double has at most 767).
  char big[800];
  auto res2 = std::to_chars(big, big + sizeof big, a, std::chars_format::scientific, 780);
  char exact[17];
  ReadScientific(big, res2.ptr, exact, 17, r.exponent);
  r.leading = DigitsValue(exact, 17);
  return r;
}

// "00" "01" ... "99" as two characters each, the first in the low byte.
struct DigitPairTable {
  std::uint16_t pair[100];
  constexpr DigitPairTable() : pair() {
    for (int k = 0; k < 100; ++k) pair[k] = static_cast<std::uint16_t>(('0' + k / 10) | (('0' + k % 10) << 8));
  }
};
constexpr DigitPairTable kPairs;

// The 8 decimal digits of x below 10^8, leading zeros included, as characters in the order
// they have in memory (the first digit in the lowest byte). The four pairs are independent
// lookups, put together in a register.
std::uint64_t EightDigits(std::uint32_t x) {
  const std::uint32_t high = x / 10000;
  const std::uint32_t low = x % 10000;
  return kPairs.pair[high / 100] | (std::uint64_t{kPairs.pair[high % 100]} << 16) |
         (std::uint64_t{kPairs.pair[low / 100]} << 32) | (std::uint64_t{kPairs.pair[low % 100]} << 48);
}

constexpr std::uint64_t kZeroDigits = 0x3030303030303030ull;  // "00000000"

// Stores 8 bytes at out.
void Store8(char* out, std::uint64_t bytes) { std::memcpy(out, &bytes, 8); }

// The zero digits at the end of eight digit characters (8 when all are zeros).
int TrailingZeroDigits(std::uint64_t digits) { return std::countl_zero(digits ^ kZeroDigits) / 8; }

// Writes x below 10^8 without leading zeros (0 as "0") at o; returns its end. Writes 8 bytes.
char* WriteShortInteger(char* o, std::uint32_t x) {
  const std::uint64_t digits = EightDigits(x);
  // The lowest bytes are the first digits; the eighth digit always stays.
  const int leadingZeros = std::countr_zero((digits ^ kZeroDigits) | (std::uint64_t{1} << 56)) / 8;
  Store8(o, digits >> (8 * leadingZeros));
  return o + 8 - leadingZeros;
}

// Writes the whole number n (below 10^16) without leading zeros at o; returns its end.
// Writes up to 16 bytes.
char* WriteInteger(char* o, std::uint64_t n) {
  // Hours, minutes and small counts: straight from the table.
  if (n < 100) {
    const std::uint16_t pair = kPairs.pair[n];
    if (n < 10) {
      *o = static_cast<char>(pair >> 8);
      return o + 1;
    }
    std::memcpy(o, &pair, 2);
    return o + 2;
  }
  if (n < 100000000) return WriteShortInteger(o, static_cast<std::uint32_t>(n));
  o = WriteShortInteger(o, static_cast<std::uint32_t>(n / 100000000));
  Store8(o, EightDigits(static_cast<std::uint32_t>(n % 100000000)));
  return o + 8;
}

// The 16 digit characters high (the first 8) and low, as they stand in memory, with a point
// after the first k (1 to 15) at o: 17 characters, up to 24 bytes written. Built in registers
// and stored whole, never read back.
void StoreWithPoint(char* o, std::uint64_t high, std::uint64_t low, int k) {
  Store8(o, high);
  if (k < 8) {
    Store8(o + k + 1, (high >> (8 * k)) | (low << (64 - 8 * k)));
    Store8(o + k + 9, low >> (8 * k));
  } else {
    Store8(o + 8, low);
    Store8(o + k + 1, low >> (8 * (k - 8)));
  }
  o[k] = '.';
}

// The fixed form of n significant digits (characters high, low; zeros after them), the last
// of power of ten p with n + p <= 16: the digits with zeros after (p >= 0), with a point among
// them, or after a point and zeros. Writes up to 32 bytes at o; returns the end.
char* WriteFixed(char* o, std::uint64_t high, std::uint64_t low, int n, int p) {
  if (p >= 0) {  // the zeros after the digits are the digits' own
    Store8(o, high);
    Store8(o + 8, low);
    return o + n + p;
  }
  const int whole = n + p;
  if (whole >= 1) {
    StoreWithPoint(o, high, low, whole);
    return o + n + 1;
  }
  *o++ = '.';
  Store8(o, kZeroDigits);
  Store8(o + 8, kZeroDigits);
  o -= whole;
  Store8(o, high);
  Store8(o + 8, low);
  return o + n;
}

// The digits part of a nonzero finite |v| = a (no sign) at o; returns its end. At most 22
// characters (the exponent form of 16 digits and a three-digit exponent), up to 33 bytes
// written.
char* WriteMagnitude(char* o, double a, Precision precision) {
  // Whole numbers of up to 15 digits print as themselves in both precisions' fixed form
  // when they need no rounding (single precision keeps at most 7 digits). A double from 1 to
  // 2^52 is whole when the mantissa bits below its point are zero.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
  const int power = static_cast<int>(bits >> 52) - 1023;  // 2^power <= a (normal a)
  if (power >= 0 && power < 52) {
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int fraction = 52 - power;
    const std::uint64_t whole = mantissa >> fraction;
    if ((mantissa & ((std::uint64_t{1} << fraction) - 1)) == 0 &&
        whole < (precision == Precision::kDouble ? 1000000000000000ull : 10000000ull)) {
      return WriteInteger(o, whole);
    }
  }

  Leading17 t;
  if (!FastLeading17(a, t)) t = SlowLeading17(a);
  int exponent = t.exponent;
  // Round to 16 digits on the 17th, a half up; a carry out of all nines gives 10^15.
  std::uint64_t kept = (t.leading + 5) / 10;
  if (kept == kTen16) {
    kept = kTen16 / 10;
    ++exponent;
  }
  // The significant digits as characters, the first 8 in high, and their count n.
  std::uint64_t high, low;
  int n;
  int maxDigits;
  if (precision == Precision::kDouble) {
    high = EightDigits(static_cast<std::uint32_t>(kept / 100000000));
    low = EightDigits(static_cast<std::uint32_t>(kept % 100000000));
    n = 16 - (low != kZeroDigits ? TrailingZeroDigits(low) : 8 + TrailingZeroDigits(high));
    maxDigits = 16;
  } else {
    // The 16-digit result once more to 7, on its 8th digit.
    kept = (kept / 100000000 + 5) / 10;
    if (kept == 10000000) {
      kept = 1000000;
      ++exponent;
    }
    high = EightDigits(static_cast<std::uint32_t>(kept * 10));
    low = kZeroDigits;
    n = 8 - TrailingZeroDigits(high);
    maxDigits = 7;
  }
  const int p = exponent - (n - 1);  // power of ten of the last digit

  if (std::abs(p) <= maxDigits && n + p <= maxDigits) return WriteFixed(o, high, low, n, p);
  if (n > 1) {
    StoreWithPoint(o, high, low, 1);
    o += n + 1;
  } else {
    *o++ = static_cast<char>(high);
  }
  *o++ = precision == Precision::kDouble ? 'D' : 'E';
  *o++ = exponent < 0 ? '-' : '+';
  const int e = std::abs(exponent);
  if (e < 10) *o++ = '0';
  return WriteInteger(o, static_cast<std::uint64_t>(e));
}
}  // namespace

char* WriteNumberText(char* o, double v, Precision precision) {
  *o++ = v < 0 ? '-' : ' ';
  if (v == 0) {
    *o++ = '0';
  } else if (!std::isfinite(v)) {
    // No longer a number the report can show: written as a word, never as digits.
    o = std::copy_n(std::isnan(v) ? "NaN" : "Inf", 3, o);
  } else {
    o = WriteMagnitude(o, std::fabs(v), precision);
  }
  return o;
}

std::size_t AppendNumberText(std::string& out, double v, Precision precision) {
  char text[kMaxNumberText];
  const char* end = WriteNumberText(text, v, precision);
  out.append(text, static_cast<std::size_t>(end - text));
  return static_cast<std::size_t>(end - text);
}

std::string NumberText(double v, Precision precision) {
  std::string s;
  AppendNumberText(s, v, precision);
  return s;
}

}  // namespace heliovel
