#pragma once
// The printed form of a number: a sign position, then at most 16 (double) or 7 (single)
// significant digits, no zero before the point, D or E exponents when needed.
#include <string>
#include <string_view>

namespace heliovel {

enum class Precision { kDouble, kSingle };

// NumberText: v as the sign position ("-" or a blank) followed by its digits; no trailing
// blank. The exact binary value is rounded to 16 significant digits (a half away from zero),
// and for single precision that result once more to 7.
std::string NumberText(double v, Precision precision = Precision::kDouble);

// Appends NumberText(v, precision) to out; returns the number of characters appended.
std::size_t AppendNumberText(std::string& out, double v, Precision precision = Precision::kDouble);

// The most characters a number text has (sign, 16 digits, point, exponent) with room to
// spare: the writer stores whole blocks of bytes and may write up to this many.
inline constexpr std::size_t kMaxNumberText = 40;

// Writes NumberText(v, precision) at out, which has room for kMaxNumberText characters;
// returns the end of what was written. No allocation, for the devices' buffers.
char* WriteNumberText(char* out, double v, Precision precision = Precision::kDouble);

}  // namespace heliovel
