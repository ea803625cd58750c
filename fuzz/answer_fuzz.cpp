// Arbitrary bytes as typed answers: every line through both answer parsers, then the whole
// input through a console asking for numbers, and again asking for texts, until the input
// ends. A crash, a hang, a sanitizer report or a broken invariant is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "textio/answer.h"
#include "textio/console.h"
#include "textio/line_reader.h"

namespace {

using heliovel::AnswerStatus;

// Checks what the answer rules promise for any line: a readable number is finite, a blank
// line reads as 0, a readable text is a part of the line.
void ParseLine(std::string_view line) {
  const heliovel::NumberAnswer number = heliovel::ParseNumberAnswer(line);
  if (number.status == AnswerStatus::kReadable && !std::isfinite(number.value)) std::abort();
  if (line.find_first_not_of(" \t") == std::string_view::npos &&
      (number.status != AnswerStatus::kReadable || number.value != 0)) {
    std::abort();
  }
  const heliovel::TextAnswer text = heliovel::ParseTextAnswer(line);
  if (text.status == AnswerStatus::kReadable && line.find(text.text) == std::string_view::npos) std::abort();
}

// Asks one kind of question until the input ends; every answer leaves the cursor at column 1.
template <typename Ask>
void AskUntilTheEnd(const std::string& input, Ask ask) {
  heliovel::Console console(std::make_unique<heliovel::StringLineReader>(input), "/dev/null");
  try {
    for (;;) {
      ask(console);
      if (console.screen().Column() != 1) std::abort();
    }
  } catch (const heliovel::InputEnded&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  ParseLine(input);  // newlines and all, as one line
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    ParseLine(std::string_view(input).substr(start, end - start));
    start = end + 1;
  }
  AskUntilTheEnd(input, [](heliovel::Console& c) { (void)c.AskNumber("Latitude"); });
  AskUntilTheEnd(input, [](heliovel::Console& c) { (void)c.AskText(""); });
  return 0;
}
