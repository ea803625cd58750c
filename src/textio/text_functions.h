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

// ShownText: at most the first 40 characters of outside text, each control character as '?',
// so that quoting it in a message cannot break the message's line.
std::string ShownText(std::string_view text);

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
