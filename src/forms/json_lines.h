#pragma once
// JSON Lines from the CSV form: one object a CSV row, the header's column names as keys, in
// the columns' order. A field that is a JSON number as written (the CSV's shortest digits that
// read back to the same double) is a number, Inf, -Inf and NaN are null, any other field a
// string; an empty field is left out.
#include <string>
#include <string_view>
#include <vector>

#include "forms/text_form.h"

namespace heliovel {

class JsonLines {
 public:
  // out: where the JSON lines go, each ended by "\n".
  explicit JsonLines(TextPut out) : out_(std::move(out)) {}

  // Put: CSV bytes (RFC 4180, rows ended by CR LF) after the ones before; false once out has
  // failed.
  bool Put(std::string_view csv);
  // AsPut: this converter as a put for the CSV writers (it must outlive the put).
  TextPut AsPut() {
    return [this](std::string_view bytes) { return Put(bytes); };
  }

 private:
  void EndField();
  bool EndRow();

  TextPut out_;
  std::vector<std::string> keys_;
  std::vector<std::string> fields_;
  std::string field_;
  bool quoted_ = false;     // inside a quoted field
  bool quoteSeen_ = false;  // a quote just read inside a quoted field
  bool headerDone_ = false;
  bool failed_ = false;
};

// IsJsonNumber: text is a number as JSON writes one.
bool IsJsonNumber(std::string_view text);
// JsonString: text as a JSON string, quoted, with the escapes JSON needs.
std::string JsonString(std::string_view text);

}  // namespace heliovel
