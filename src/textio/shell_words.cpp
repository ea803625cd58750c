/*
 * Cuts a command line into words in one left-to-right pass: quoted and unquoted pieces that touch
 * build up the same word, until an unquoted blank or the end of the text closes it. On failure,
 * words still holds those finished before the open quote.
 */
#include "textio/shell_words.h"

namespace heliovel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

bool SplitShellWords(std::string_view text, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::string word;
  bool inWord = false;  // a word has begun (it may still be empty: "")
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before the next word.
      word.clear();
      inWord = false;
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= text.size()) {  // a backslash at the very end stands for itself
        word.push_back('\\');
        inWord = true;
        ++i;
      } else {
        // A backslash and line end leave inWord alone: between a and b they give ab, between
        // blanks no word.
        if (text[i + 1] != '\n') {
          word.push_back(text[i + 1]);
          inWord = true;
        }
        i += 2;
      }
    } else if (c == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string_view::npos) {
        error = "unterminated single quote";
        return false;
      }
      word.append(text.substr(i + 1, close - i - 1));
      inWord = true;
      i = close + 1;
    } else if (c == '"') {
      inWord = true;
      ++i;
      for (;;) {
        if (i >= text.size()) {
          error = "unterminated double quote";
          return false;
        }
        const char d = text[i];
        if (d == '"') {
          ++i;
          break;
        }
        if (d == '\\' && i + 1 < text.size()) {
          const char e = text[i + 1];
          if (e == '$' || e == '`' || e == '"' || e == '\\') {
            word.push_back(e);
            i += 2;
            continue;
          }
          if (e == '\n') {
            i += 2;
            continue;
          }
        }
        // A backslash that escapes nothing lands here and is kept: "a\b" stays a\b, its b read on
        // the next round.
        word.push_back(d);
        ++i;
      }
    } else {
      word.push_back(c);
      inWord = true;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return true;
}

}  // namespace heliovel
