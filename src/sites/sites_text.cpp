#include "sites/sites_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "sites/site_spec.h"

namespace heliovel {
namespace {

constexpr int kDeepestNesting = 8;
constexpr int kMostDotsOnALine = 16;

[[noreturn]] void Refuse(std::string message) { throw SiteSpecError{std::move(message)}; }

// Closes a descriptor when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

bool IsTomlSign(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view(" \t\r\n_-+.,=:[]{}\"'#").find(c) != std::string_view::npos;
}

// QuoteRun: how many of quote begin text, up to 5: a multi-line text ends at three, and
// one or two more before them are its own.
std::size_t QuoteRun(std::string_view text, char quote) {
  std::size_t n = 0;
  while (n < text.size() && n < 5 && text[n] == quote) ++n;
  return n;
}

}  // namespace

std::optional<std::string> ReadSitesText(const std::string& path) {
  // Not blocking: a FIFO at the path must not wait for a writer before it is refused.
  const Descriptor d{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (d.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Refuse(path + ": cannot be read: " + std::strerror(errno));
  }
  struct stat st {};
  if (fstat(d.fd, &st) != 0) Refuse(path + ": cannot be read: " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) {
    Refuse(path + (S_ISDIR(st.st_mode) ? ": a folder, not a sites file" : ": not a regular file, not a sites file"));
  }
  if (st.st_size > static_cast<off_t>(kLargestSitesFile)) Refuse(path + ": larger than 1 MiB, not a sites file");
  // /proc's files say 0 bytes: read to the end, one byte past the cap at most.
  std::string text(kLargestSitesFile + 1, '\0');
  std::size_t have = 0;
  while (have < text.size()) {
    const ssize_t n = read(d.fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Refuse(path + ": cannot be read: " + std::strerror(errno));
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > kLargestSitesFile) Refuse(path + ": larger than 1 MiB, not a sites file");
  text.resize(have);
  return text;
}

void CheckSitesShape(const std::string& text, const std::string& path) {
  enum class In { kToml, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral } in = In::kToml;
  std::size_t line = 1;
  int depth = 0, dots = 0;
  // The last sign outside texts on the line (0: none yet): a text may open only where TOML
  // has one (a key, a value), as the reader would otherwise read on into it as a bare value.
  char before = 0;
  const auto refuse = [&](const std::string& why) { Refuse(path + ":" + std::to_string(line) + ": not TOML: " + why); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::string_view rest = std::string_view(text).substr(i);
    if (c == '\n') {
      ++line;
      dots = 0;
      if (in != In::kMultiBasic && in != In::kMultiLiteral) before = 0;
      if (in == In::kComment || in == In::kBasic || in == In::kLiteral) in = In::kToml;
      continue;
    }
    switch (in) {
      case In::kComment:
        continue;
      case In::kBasic:
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
          ++i;
        else if (c == '"')
          in = In::kToml, before = '"';
        continue;
      case In::kLiteral:
        if (c == '\'') in = In::kToml, before = c;
        continue;
      case In::kMultiBasic:
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
          ++i;
        else if (QuoteRun(rest, '"') >= 3)
          in = In::kToml, before = '"', i += QuoteRun(rest, '"') - 1;
        continue;
      case In::kMultiLiteral:
        if (QuoteRun(rest, '\'') >= 3) in = In::kToml, before = '\'', i += QuoteRun(rest, '\'') - 1;
        continue;
      case In::kToml:
        break;
    }
    if (!IsTomlSign(c)) {
      char shown[64];
      if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) {
        std::snprintf(shown, sizeof shown, "'%c'", c);
      } else {
        std::snprintf(shown, sizeof shown, "the byte 0x%02X", static_cast<unsigned char>(c));
      }
      refuse(std::string(shown) + " outside a quoted text or comment");
    }
    if ((c == '"' || c == '\'') && std::string_view("=[{,.").find(before) == std::string_view::npos && before != 0)
      refuse("a quote right after a bare value");
    if (c != ' ' && c != '\t' && c != '\r') before = c;
    if (rest.substr(0, 3) == "\"\"\"") {
      in = In::kMultiBasic, i += 2;
    } else if (rest.substr(0, 3) == "'''") {
      in = In::kMultiLiteral, i += 2;
    } else if (c == '"') {
      in = In::kBasic;
    } else if (c == '\'') {
      in = In::kLiteral;
    } else if (c == '#') {
      in = In::kComment;
    } else if (c == '[' || c == '{') {
      if (++depth > kDeepestNesting) refuse("brackets nested more than 8 deep");
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    } else if (c == '.' && ++dots > kMostDotsOnALine) {
      refuse("more than 16 dots on a line (a key of more than 17 parts)");
    }
  }
}

}  // namespace heliovel
