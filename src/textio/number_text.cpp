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
// whole value: a = m * 2^e, the first digit's power E found from the binary exponent and
// confirmed by 10^16 <= floor(a * 10^(16 - E)) < 10^17. False outside the 128-bit range.
bool FastLeading17(double a, Leading17& r) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52) & 0x7ff;
  if (biased == 0) return false;  // subnormal
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = biased - 1075;
  const int b = biased - 1023;  // 2^b <= a < 2^(b+1)
  // About floor(b * log10(2)) (78913 / 2^18 is log10(2) to within 2^-20): E itself or one
  // off, and the test below steps to E.
  int exponent = (b * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::uint64_t x;
    if (!ScaledFloor(m, e, 16 - exponent, x)) return false;
    if (x >= kTen17) {
      ++exponent;
    } else if (x < kTen16) {
      --exponent;
    } else {
      r.leading = x;
      r.exponent = exponent;
      return true;
    }
  }
  return false;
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

// "00" "01" ... "99": two digits per division.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Writes the count (at most 8) decimal digits of x, leading zeros included, ending just
// before end.
void WriteDigits8(char* end, std::uint32_t x, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (x % 100), 2);
    x /= 100;
  }
  if (count == 1) *--end = static_cast<char>('0' + x % 10);
}

// The 8 digits of x below 10^8 at out: halves, then pairs, each split independent of the
// others, so that the divisions overlap instead of waiting on one another.
void WriteEightDigits(char* out, std::uint32_t x) {
  const std::uint32_t high = x / 10000;
  const std::uint32_t low = x % 10000;
  std::memcpy(out, kDigitPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kDigitPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kDigitPairs + 2 * (low % 100), 2);
}

// The same for count up to 16 digits: two halves in 32-bit arithmetic.
void WriteDigits(char* end, std::uint64_t x, int count) {
  if (count == 16) {
    WriteEightDigits(end - 16, static_cast<std::uint32_t>(x / 100000000));
    WriteEightDigits(end - 8, static_cast<std::uint32_t>(x % 100000000));
    return;
  }
  if (count > 8) {
    WriteDigits8(end, static_cast<std::uint32_t>(x % 100000000), 8);
    WriteDigits8(end - 8, static_cast<std::uint32_t>(x / 100000000), count - 8);
  } else {
    WriteDigits8(end, static_cast<std::uint32_t>(x), count);
  }
}

// 10^k for k = 0 .. 15.
constexpr std::uint64_t kPowersOfTen[16] = {
    1,         10,         100,         1000,         10000,         100000,         1000000,         10000000,
    100000000, 1000000000, 10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000, 1000000000000000};

// Writes the whole number n (below 10^16) without leading zeros at o; returns its end.
char* WriteInteger(char* o, std::uint64_t n) {
  // Hours, minutes and small counts: straight from the table.
  if (n < 100) {
    if (n < 10) {
      *o = static_cast<char>('0' + n);
      return o + 1;
    }
    std::memcpy(o, kDigitPairs + 2 * n, 2);
    return o + 2;
  }
  // Digits from the bit length: 1233 / 4096 is just below log10(2), so the estimate is the
  // count or one less.
  const int bits = 64 - std::countl_zero(n | 1);
  int count = (bits * 1233) >> 12;
  if (count < 16 && n >= kPowersOfTen[count]) ++count;
  if (count == 0) count = 1;
  WriteDigits(o + count, n, count);
  return o + count;
}

// The digits part of a nonzero finite |v| = a (no sign) at o; returns its end. At most 22
// characters (the exponent form of 16 digits and a three-digit exponent).
char* WriteMagnitude(char* o, double a, Precision precision) {
  // Whole numbers of up to 15 digits print as themselves in both precisions' fixed form
  // when they need no rounding (single precision keeps at most 7 digits). The cast is exact
  // and cheaper than floor for the values below 10^15 it is tried on.
  if (a < 1e15 && static_cast<double>(static_cast<std::int64_t>(a)) == a &&
      (precision == Precision::kDouble || a < 1e7)) {
    return WriteInteger(o, static_cast<std::uint64_t>(a));
  }

  Leading17 t;
  if (!FastLeading17(a, t)) t = SlowLeading17(a);
  int exponent = t.exponent;
  // Round to 16 digits on the 17th, a half up; a carry out of all nines gives 10^15.
  std::uint64_t kept = t.leading / 10 + (t.leading % 10 >= 5 ? 1 : 0);
  if (kept == kTen16) {
    kept = kTen16 / 10;
    ++exponent;
  }
  int n = 16;
  int maxDigits = 16;
  if (precision == Precision::kSingle) {
    // The 16-digit result once more to 7, on its 8th digit.
    maxDigits = 7;
    n = 7;
    const bool up = (kept / 100000000) % 10 >= 5;
    kept = kept / 1000000000 + (up ? 1 : 0);
    if (kept == 10000000) {
      kept = 1000000;
      ++exponent;
    }
  }
  // kept has exactly n digits: its trailing zeros are its trailing zero digits.
  while (n > 1 && kept % 10 == 0) {
    kept /= 10;
    --n;
  }
  const int p = exponent - (n - 1);  // power of ten of the last digit

  // The digits go straight to the output; where a point stands among them, they are written
  // one place on and the part before the point is moved back.
  if (std::abs(p) <= maxDigits && n + p <= maxDigits) {
    if (p >= 0) {
      WriteDigits(o + n, kept, n);
      o = std::fill_n(o + n, p, '0');
    } else if (n + p >= 1) {
      const int whole = n + p;
      WriteDigits(o + 1 + n, kept, n);
      for (int i = 0; i < whole; ++i) o[i] = o[i + 1];
      o[whole] = '.';
      o += n + 1;
    } else {
      *o++ = '.';
      o = std::fill_n(o, -(n + p), '0');
      WriteDigits(o + n, kept, n);
      o += n;
    }
  } else {
    WriteDigits(o + 1 + n, kept, n);
    o[0] = o[1];
    if (n > 1) {
      o[1] = '.';
      o += n + 1;
    } else {
      o += 1;
    }
    *o++ = precision == Precision::kDouble ? 'D' : 'E';
    *o++ = exponent < 0 ? '-' : '+';
    const int e = std::abs(exponent);
    if (e < 10) *o++ = '0';
    o = WriteInteger(o, static_cast<std::uint64_t>(e));
  }
  return o;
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
