#include "textio/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace heliovel {
namespace {

// Significant digits of |v| truncated (not rounded) to 17, and the decimal exponent of the
// first one. The 17th digit alone decides a rounding to 16 with halves away from zero.
struct Digits17 {
  char d[17];
  int exponent;
};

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

Digits17 TruncatedDigits(double a) {
  Digits17 r;
  char buf[40];
  // 24 correctly rounded digits: unless digits 18..24 all read 0 (a carry may have crossed
  // them), the first 17 are the exact value's first 17.
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 23);
  char digits[24];
  ReadScientific(buf, res.ptr, digits, 24, r.exponent);
  bool tailZero = true;
  for (int k = 17; k < 24; ++k) {
    if (digits[k] != '0') { tailZero = false; break; }
  }
  if (!tailZero) {
    std::memcpy(r.d, digits, 17);
    return r;
  }
  // Rare: print every digit of the exact binary value (a double has at most 767).
  static thread_local char big[800];
  auto res2 = std::to_chars(big, big + sizeof big, a, std::chars_format::scientific, 780);
  ReadScientific(big, res2.ptr, r.d, 17, r.exponent);
  return r;
}

// Rounds digits[0..count) up by one unit in the last place; returns true on a carry out
// of the first digit (all nines), in which case digits hold "100..." shifted by one.
bool IncrementDigits(char* digits, int count) {
  for (int k = count - 1; k >= 0; --k) {
    if (digits[k] != '9') {
      ++digits[k];
      return false;
    }
    digits[k] = '0';
  }
  digits[0] = '1';
  return true;
}

void AppendInteger(std::string& out, unsigned long long n) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

}  // namespace

std::size_t AppendNumberText(std::string& out, double v, Precision precision) {
  const std::size_t start = out.size();
  out.push_back(v < 0 ? '-' : ' ');
  if (v == 0) {
    out.push_back('0');
    return out.size() - start;
  }
  if (!std::isfinite(v)) {
    // No longer a number the report can show: written as a word, never as digits.
    out.append(std::isnan(v) ? "NaN" : "Inf");
    return out.size() - start;
  }
  const double a = std::fabs(v);
  // Whole numbers of up to 15 digits print as themselves in both precisions' fixed form
  // when they need no rounding (single precision keeps at most 7 digits).
  if (a < 1e15 && a == std::floor(a) && (precision == Precision::kDouble || a < 1e7)) {
    AppendInteger(out, static_cast<unsigned long long>(a));
    return out.size() - start;
  }

  Digits17 t = TruncatedDigits(a);
  char digits[17];
  std::memcpy(digits, t.d, 16);
  int exponent = t.exponent;
  if (t.d[16] >= '5' && IncrementDigits(digits, 16)) ++exponent;
  int n = 16;
  int maxDigits = 16;
  if (precision == Precision::kSingle) {
    maxDigits = 7;
    n = 7;
    if (digits[7] >= '5' && IncrementDigits(digits, 7)) ++exponent;
  }
  while (n > 1 && digits[n - 1] == '0') --n;
  const int p = exponent - (n - 1);  // power of ten of the last digit

  if (std::abs(p) <= maxDigits && n + p <= maxDigits) {
    if (p >= 0) {
      out.append(digits, n);
      out.append(p, '0');
    } else if (n + p >= 1) {
      out.append(digits, n + p);
      out.push_back('.');
      out.append(digits + n + p, -p);
    } else {
      out.push_back('.');
      out.append(-(n + p), '0');
      out.append(digits, n);
    }
  } else {
    out.push_back(digits[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(digits + 1, n - 1);
    }
    out.push_back(precision == Precision::kDouble ? 'D' : 'E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int e = std::abs(exponent);
    if (e < 10) out.push_back('0');
    AppendInteger(out, static_cast<unsigned long long>(e));
  }
  return out.size() - start;
}

std::string NumberText(double v, Precision precision) {
  std::string s;
  AppendNumberText(s, v, precision);
  return s;
}

}  // namespace heliovel
