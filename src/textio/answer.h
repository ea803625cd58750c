#pragma once
// Turning one typed answer line into a text or a number.
#include <string>
#include <string_view>

namespace heliovel {

enum class AnswerStatus { kReadable, kUnreadable, kOverflow };

struct TextAnswer {
  AnswerStatus status;
  std::string text;
};

struct NumberAnswer {
  AnswerStatus status;
  double value;
};

// ParseTextAnswer: leading blanks and tabs skipped; a text in double quotes runs to the next
// quote (or the line end); otherwise to the first comma or the line end, trailing blanks
// removed. Only blanks may follow.
TextAnswer ParseTextAnswer(std::string_view line);

// ParseNumberAnswer: an optional sign, digits with an optional point (at least one digit),
// an optional exponent E or D (either case) with an optional sign and at least one digit.
// Empty or blank reads as 0; beyond the range of a double is kOverflow; an underflow reads
// as the nearest double (0 included).
NumberAnswer ParseNumberAnswer(std::string_view line);

}  // namespace heliovel
