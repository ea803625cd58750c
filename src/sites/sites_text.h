#pragma once
// The sites file's bytes: read safely whatever lies at its path, and held to a shape that the
// TOML reader is known to take without harm, before it reads them.
#include <optional>
#include <string>

namespace heliovel {

// The largest sites file read (bytes).
constexpr std::size_t kLargestSitesFile = 1 << 20;

// ReadSitesText: the bytes of the regular file at path (symbolic links followed), at most
// kLargestSitesFile. Nothing when there is no such file (no entry, or a path through a file).
// Throws SiteSpecError "PATH: ..." (one line) for anything else that is not a readable
// regular file that small: a folder, a FIFO or device, no permission, a read that fails.
std::optional<std::string> ReadSitesText(const std::string& path);

// CheckSitesShape: throws SiteSpecError "PATH:LINE: not TOML: ..." unless text, outside its
// quoted texts and comments, holds only ASCII letters, digits, blanks and the signs TOML
// writes (_ - + . , = : [ ] { } " ' #), opens a quoted text only where a key or value
// begins, has no date and time apart by a blank, nests brackets and braces at most 8 deep and has at most 16 dots on a
// line (a key of at most 17 dotted parts); and, inside its texts, has only ASCII after a backslash (and the blanks and
// line ends after it).
void CheckSitesShape(const std::string& text, const std::string& path);

}  // namespace heliovel
