#include "textio/text_functions.h"

#include <cerrno>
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

std::string SystemDateText() {
  std::tm date{};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (errno == 0 && end != epoch && *end == '\0') {
      const std::time_t t = static_cast<std::time_t>(seconds);
      if (gmtime_r(&t, &date) != nullptr) return DateText(date);
    }
  }
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &date);
  return DateText(date);
}

}  // namespace heliovel
