/*
 * Parses a typed line by hand, character by character, and gives back a status with the value.
 * Numbers are first checked and copied into a plain form, and only that copy reaches strtod, so
 * spellings such as "inf" or "0x10" are refused before the library could accept them. Texts are
 * cut straight from the line.
 */
#include "textio/answer.h"

#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace heliovel {
namespace {

std::size_t SkipLeading(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i;
}

// Tabs do not count here, unlike in SkipLeading, so a tab after a number makes it unreadable.
bool OnlyBlanksFrom(std::string_view line, std::size_t i) {
  for (; i < line.size(); ++i) {
    if (line[i] != ' ') return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strtod in the "C" locale, whatever the process locale is: the point is always ".".
double StrtodC(const char* text, bool& overflow) {
  // Made once, at the first call, and kept for the life of the program.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  errno = 0;
  const double v = strtod_l(text, nullptr, cLocale);
  // ERANGE is set for underflow too; only an infinite result marks a number too large.
  overflow = errno == ERANGE && std::isinf(v);
  return v;
}

}  // namespace

TextAnswer ParseTextAnswer(std::string_view line) {
  std::size_t i = SkipLeading(line);
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return {AnswerStatus::kReadable, std::string(line.substr(i + 1))};
    if (!OnlyBlanksFrom(line, close + 1)) return {AnswerStatus::kUnreadable, {}};
    return {AnswerStatus::kReadable, std::string(line.substr(i + 1, close - i - 1))};
  }
  const std::size_t comma = line.find(',', i);
  // A comma is accepted only inside quotes: "a,b" without them is unreadable.
  if (comma != std::string_view::npos) return {AnswerStatus::kUnreadable, {}};
  std::size_t end = line.size();
  while (end > i && line[end - 1] == ' ') --end;
  return {AnswerStatus::kReadable, std::string(line.substr(i, end - i))};
}

NumberAnswer ParseNumberAnswer(std::string_view line) {
  std::size_t i = SkipLeading(line);
  // Past this test line[i] exists, so the sign check below needs no bound.
  if (OnlyBlanksFrom(line, i)) return {AnswerStatus::kReadable, 0.0};

  // Copy the number in the form strtod reads, with D turned into E.
  std::string number;
  if (line[i] == '+' || line[i] == '-') number.push_back(line[i++]);
  std::size_t digits = 0;
  while (i < line.size() && IsDigit(line[i])) {
    number.push_back(line[i++]);
    ++digits;
  }
  if (i < line.size() && line[i] == '.') {
    number.push_back(line[i++]);
    while (i < line.size() && IsDigit(line[i])) {
      number.push_back(line[i++]);
      ++digits;
    }
  }
  // Refuses a lone sign or point, while "5." and ".5" pass.
  if (digits == 0) return {AnswerStatus::kUnreadable, 0.0};
  if (i < line.size() && (line[i] == 'E' || line[i] == 'e' || line[i] == 'D' || line[i] == 'd')) {
    // "1.5D3" is copied as "1.5e3" and reads as 1500.
    number.push_back('e');
    ++i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) number.push_back(line[i++]);
    std::size_t expDigits = 0;
    while (i < line.size() && IsDigit(line[i])) {
      number.push_back(line[i++]);
      ++expDigits;
    }
    if (expDigits == 0) return {AnswerStatus::kUnreadable, 0.0};
  }
  if (!OnlyBlanksFrom(line, i)) return {AnswerStatus::kUnreadable, 0.0};

  bool overflow = false;
  const double v = StrtodC(number.c_str(), overflow);
  if (overflow) return {AnswerStatus::kOverflow, 0.0};
  return {AnswerStatus::kReadable, v};
}

}  // namespace heliovel
