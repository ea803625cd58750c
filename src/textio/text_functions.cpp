#include "textio/text_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace heliovel {

std::string LeftText(std::string_view text, double n) {
  if (!(n > 0)) return {};
  if (n >= static_cast<double>(text.size())) return std::string(text);
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string MidText(std::string_view text, double start, double length) {
  if (!(start >= 1) || !(length >= 0)) throw std::logic_error("Illegal function call");
  if (start > static_cast<double>(text.size())) return {};
  const std::size_t from = static_cast<std::size_t>(start) - 1;
  const double room = static_cast<double>(text.size() - from);
  const std::size_t count = length >= room ? text.size() - from : static_cast<std::size_t>(length);
  return std::string(text.substr(from, count));
}

std::string CharText(int code) { return std::string(1, static_cast<char>(static_cast<unsigned char>(code))); }

std::string DateText(const std::tm& date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", date.tm_mon + 1, date.tm_mday, date.tm_year + 1900);
  return buf;
}

std::optional<std::time_t> ParseSourceDateEpoch(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds > kLastSourceDateEpoch) return std::nullopt;
  return static_cast<std::time_t>(seconds);
}

namespace {

// Utf8Length: the length of the UTF-8 character at the start of text (1 to 4 bytes), or 0
// when text does not begin with one: a stray continuation byte, a cut or overlong sequence, a
// surrogate, a code point above U+10FFFF.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&text](std::size_t i) -> unsigned {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  if (lead >= 0xe0 && lead <= 0xef) length = 3;
  if (lead >= 0xf0 && lead <= 0xf4) length = 4;
  if (lead == 0xe0) low = 0xa0;
  if (lead == 0xed) high = 0x9f;
  if (lead == 0xf0) low = 0x90;
  if (lead == 0xf4) high = 0x8f;
  if (length == 0 || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

// IsControl: the character of length bytes at the start of text is a control character: C0,
// DEL, or one of U+0080 to U+009F (the C1 controls, 0xc2 0x80 to 0xc2 0x9f in UTF-8).
bool IsControl(std::string_view text, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (length == 1) return lead < 0x20 || lead == 0x7f;
  return length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[1]) < 0xa0;
}

void AppendEscaped(std::string& shown, unsigned char byte) {
  static const char kDigits[] = "0123456789abcdef";
  if (byte == '\t') {
    shown += "\\t";
  } else if (byte == '\n') {
    shown += "\\n";
  } else if (byte == '\r') {
    shown += "\\r";
  } else {
    shown += "\\x";
    shown += kDigits[byte >> 4];
    shown += kDigits[byte & 15];
  }
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t limit) {
  std::string shown;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    const std::size_t length = Utf8Length(rest);
    const std::size_t taken = std::max<std::size_t>(length, 1);
    if (taken > limit - std::min(limit, at)) break;
    if (length == 0 || IsControl(rest, length)) {
      for (std::size_t i = 0; i < taken; ++i) AppendEscaped(shown, static_cast<unsigned char>(rest[i]));
    } else {
      shown.append(rest.substr(0, length));
    }
    at += taken;
  }
  return shown;
}

std::string SystemDateText() {
  std::tm date{};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    const std::optional<std::time_t> t = ParseSourceDateEpoch(epoch);
    if (t && gmtime_r(&*t, &date) != nullptr) return DateText(date);
    // Once per run, on a line of its own on standard error; the run goes on with today.
    static bool warned = false;
    if (!warned) {
      warned = true;
      std::fprintf(stderr,
                   "heliovel: SOURCE_DATE_EPOCH='%s' is not a number of seconds from 0 to %lld; "
                   "today's date is used\n",
                   ShownText(epoch, 40).c_str(), kLastSourceDateEpoch);
      std::fflush(stderr);
    }
  }
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &date);
  return DateText(date);
}

}  // namespace heliovel
