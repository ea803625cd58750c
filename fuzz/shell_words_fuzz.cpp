// Arbitrary bytes as a spooler command (the text after '|' of a printer target): its words or
// a one-line reason, and words that, quoted again, split back into the same words. A crash, a
// sanitizer report or a broken promise is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "textio/printer_target.h"
#include "textio/shell_words.h"

namespace {

// Quoted: word in single quotes, each quote in it written '\''.
std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  std::string error;
  if (!heliovel::SplitShellWords(text, words, error)) {
    heliovel::fuzz::RequireOneLine(error);
  } else {
    std::string again;
    for (const std::string& w : words) again += (again.empty() ? "" : " ") + Quoted(w);
    std::vector<std::string> back;
    if (!heliovel::SplitShellWords(again, back, error) || back != words) std::abort();
  }
  const std::string why = heliovel::CheckPrinterTarget("|" + std::string(text));
  if (!why.empty()) heliovel::fuzz::RequireOneLine(why);
  return 0;
}
