#pragma once
// Small text functions of the reports: substrings, one-character texts, the system date.
#include <ctime>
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

// SystemDateText: the date as "MM-DD-YYYY". Today's date in local time, or, when the
// environment sets SOURCE_DATE_EPOCH (seconds since 1970, UTC), that instant's UTC date.
std::string SystemDateText();

// The same text for a given calendar date.
std::string DateText(const std::tm& date);

}  // namespace heliovel
