#pragma once
// A command line split into words the way a POSIX shell splits it, without running a shell.
#include <string>
#include <string_view>
#include <vector>

namespace heliovel {

// SplitShellWords: the words of text. Blanks (space, tab, line end) part words; a backslash
// keeps the next character as it is (a backslash and a line end vanish); '...' keeps
// everything up to the next '; "..." keeps everything up to the next unescaped ", where a
// backslash escapes only $ ` " \ and the line end. "" and '' give an empty word. Nothing is
// expanded: $, `, *, ~, |, ; and the like are ordinary characters here.
// Gives false and a one-line reason in error for an unterminated quote.
bool SplitShellWords(std::string_view text, std::vector<std::string>& words, std::string& error);

}  // namespace heliovel
