#pragma once
// Small text functions of the reports: substrings, one-character texts, the system date.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace heliovel {

// LeftText: the first n characters of text (all of it when n exceeds its length).
std::string LeftText(std::string_view text, double n);

// MidText: at most length characters of text from position start (1-based); empty when
// start lies beyond the end. start < 1 or length < 0 is a program error (std::logic_error).
std::string MidText(std::string_view text, double start, double length);

// CharText: the one-character text of code (0 to 255).
std::string CharText(int code);

// The last instant SOURCE_DATE_EPOCH may name: 9999-12-31 23:59:59 UTC, the last second
// whose year has four digits.
inline constexpr long long kLastSourceDateEpoch = 253402300799;

// ShownText: outside text (an option's value, an environment variable, a value or name read
// from a file) as every message shows it, so that it cannot break the message's line or talk
// to the terminal: tab, line feed and carriage return as \t, \n, \r, every other control
// character (C0, DEL, and C1 written in UTF-8) and every byte that is not part of UTF-8 text
// as \xNN (\x1b); the rest as it is. At most the first limit bytes of text are shown.
std::string ShownText(std::string_view text, std::size_t limit = std::string_view::npos);

// ParseSourceDateEpoch: seconds since 1970 from a text of decimal digits only, 0 to
// kLastSourceDateEpoch; nothing for any other text.
std::optional<std::time_t> ParseSourceDateEpoch(std::string_view text);

// SystemDateText: the date as "MM-DD-YYYY", always 10 characters. Today's date in local
// time, or, when the environment sets SOURCE_DATE_EPOCH (seconds since 1970, UTC), that
// instant's UTC date. A value that is not such a number is refused with a one-line warning
// on standard error (once per run) and today's date is used.
std::string SystemDateText();

// The same text for a given calendar date.
std::string DateText(const std::tm& date);

}  // namespace heliovel
