#include "textio/text_functions.h"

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

std::string ShownText(std::string_view text) {
  std::string shown;
  for (char c : text) {
    if (shown.size() == 40) break;
    shown.push_back(static_cast<unsigned char>(c) >= 32 && c != 127 ? c : '?');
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
                   ShownText(epoch).c_str(), kLastSourceDateEpoch);
      std::fflush(stderr);
    }
  }
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &date);
  return DateText(date);
}

}  // namespace heliovel
