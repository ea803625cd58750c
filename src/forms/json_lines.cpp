/*
 * Converts CSV text into JSON Lines as it arrives, one character at a time. The state of the open
 * field, the quotes and the row lives in members, so a piece given to Put may end anywhere, even
 * between two quotes. A comma or a line feed closes a field, and a line feed outside quotes also
 * closes the row: the first row becomes the keys, each later one an object handed to out_. Once
 * out_ returns false, Put takes no more input.
 */
#include "forms/json_lines.h"

#include <cstdio>

namespace heliovel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Walks the sign, integer, fraction and exponent in turn and accepts the text when nothing is left
// over; "-", "1." and an empty text fail.
bool IsJsonNumber(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  if (i >= t.size() || !IsDigit(t[i])) return false;
  // A leading zero stands alone: in "007" the walk stops after the first digit and the text
  // becomes a string.
  if (t[i] == '0') {
    ++i;
  } else {
    while (i < t.size() && IsDigit(t[i])) ++i;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (i >= t.size() || !IsDigit(t[i])) return false;
    while (i < t.size() && IsDigit(t[i])) ++i;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i >= t.size() || !IsDigit(t[i])) return false;
    while (i < t.size() && IsDigit(t[i])) ++i;
  }
  return i == t.size();
}

std::string JsonString(std::string_view text) {
  std::string s = "\"";
  for (char c : text) {
    // Unsigned, so that the bytes of UTF-8 from 0x80 up are not negative and pass through
    // unescaped.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      s += '\\';
      s += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      s += buf;
    } else {
      s += c;
    }
  }
  return s + "\"";
}

void JsonLines::EndField() {
  fields_.push_back(std::move(field_));
  // A moved-from string has no certain content, so it is cleared before the next field.
  field_.clear();
  quoteSeen_ = false;
}

bool JsonLines::EndRow() {
  std::vector<std::string> fields = std::move(fields_);
  fields_.clear();
  if (!headerDone_) {
    keys_ = std::move(fields);
    headerDone_ = true;
    return true;
  }
  std::string line = "{";
  for (std::size_t i = 0; i < fields.size() && i < keys_.size(); ++i) {
    const std::string& f = fields[i];
    if (f.empty()) continue;
    // Tests what is written, not i: with the first fields empty, the first one kept still gets no
    // comma.
    if (line.size() > 1) line += ',';
    line += JsonString(keys_[i]);
    line += ':';
    if (IsJsonNumber(f)) {
      line += f;
    } else if (f == "Inf" || f == "-Inf" || f == "NaN") {
      line += "null";
    } else {
      line += JsonString(f);
    }
  }
  line += "}\n";
  return out_(line);
}

bool JsonLines::Put(std::string_view csv) {
  if (failed_) return false;
  for (char c : csv) {
    if (quoted_) {
      if (quoteSeen_) {
        // The character after a quote decides: a second quote is one literal quote, anything else
        // shows that the field had ended.
        quoteSeen_ = false;
        if (c == '"') {
          field_ += '"';
          continue;
        }
        quoted_ = false;  // the closing quote: c is read as outside
      } else if (c == '"') {
        quoteSeen_ = true;
        continue;
      } else {
        field_ += c;
        continue;
      }
    }
    // A quote opens a quoted field just at the field's start; later in an unquoted field it is an
    // ordinary character.
    if (c == '"' && field_.empty()) {
      quoted_ = true;
    } else if (c == ',') {
      EndField();
    } else if (c == '\n') {
      EndField();
      if (!EndRow()) {
        failed_ = true;
        return false;
      }
    } else if (c != '\r') {
      field_ += c;
    }
  }
  return true;
}

}  // namespace heliovel
