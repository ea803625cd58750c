#include "sites/sites_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "sites/site_spec.h"
#include "textio/text_functions.h"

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
    Refuse(ShownText(path) + ": cannot be read: " + std::strerror(errno));
  }
  struct stat st {};
  if (fstat(d.fd, &st) != 0) Refuse(ShownText(path) + ": cannot be read: " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) {
    Refuse(ShownText(path) +
           (S_ISDIR(st.st_mode) ? ": a folder, not a sites file" : ": not a regular file, not a sites file"));
  }
  if (st.st_size > static_cast<off_t>(kLargestSitesFile))
    Refuse(ShownText(path) + ": larger than 1 MiB, not a sites file");
  // /proc's files say 0 bytes: read to the end, one byte past the cap at most.
  std::string text(kLargestSitesFile + 1, '\0');
  std::size_t have = 0;
  while (have < text.size()) {
    const ssize_t n = read(d.fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Refuse(ShownText(path) + ": cannot be read: " + std::strerror(errno));
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > kLargestSitesFile) Refuse(ShownText(path) + ": larger than 1 MiB, not a sites file");
  text.resize(have);
  return text;
}

namespace {

// ShapeCheck: one pass over a sites file's bytes, following where its texts and comments
// are and, outside them, whether a key or a value comes next, at each level of brackets.
class ShapeCheck {
 public:
  ShapeCheck(const std::string& text, const std::string& path) : text_(text), path_(path) {}

  void Run() {
    for (i_ = 0; i_ < text_.size(); ++i_) {
      const char c = text_[i_];
      if (c == '\n') {
        NewLine();
      } else if (in_ != In::kToml) {
        InText(c);
      } else {
        Sign(c);
      }
    }
  }

 private:
  enum class In { kToml, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral };

  [[noreturn]] void Refuse(const std::string& why) const {
    throw SiteSpecError{path_ + ":" + std::to_string(line_) + ": not TOML: " + why};
  }

  std::string_view Rest() const { return std::string_view(text_).substr(i_); }

  void NewLine() {
    ++line_;
    dots_ = 0;
    if (in_ == In::kMultiBasic || in_ == In::kMultiLiteral) return;
    in_ = In::kToml;
    before_ = 0;
    if (open_.empty()) valueSide_ = false;
  }

  void InText(char c) {
    // After a backslash the reader looks past blanks and line ends for what follows, with a
    // test that must not see a byte past ASCII.
    if (c == '\\' && (in_ == In::kBasic || in_ == In::kMultiBasic)) {
      const std::size_t next = text_.find_first_not_of(" \t\r\n", i_ + 1);
      if (next != std::string::npos && static_cast<unsigned char>(text_[next]) >= 0x80)
        Refuse("a byte past ASCII after a backslash in a text");
      if (i_ + 1 < text_.size() && text_[i_ + 1] != '\n') ++i_;
      return;
    }
    const char quote = in_ == In::kBasic || in_ == In::kMultiBasic ? '"' : '\'';
    if (c != quote || in_ == In::kComment) return;
    if (in_ == In::kMultiBasic || in_ == In::kMultiLiteral) {
      const std::size_t run = QuoteRun(Rest(), quote);
      if (run < 3) return;
      i_ += run - 1;
    }
    in_ = In::kToml;
    before_ = quote;
  }

  void Sign(char c) {
    if (!IsTomlSign(c)) {
      char shown[64];
      if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) {
        std::snprintf(shown, sizeof shown, "'%c'", c);
      } else {
        std::snprintf(shown, sizeof shown, "the byte 0x%02X", static_cast<unsigned char>(c));
      }
      Refuse(std::string(shown) + " outside a quoted text or comment");
    }
    if (c == ' ' || c == '\t' || c == '\r') return;
    const bool opens = c == '"' || c == '\'' || c == '[' || c == '{';
    // A value's text or brackets come only where a value begins: the reader reads a bare
    // value on to its end, into whatever follows it. A key's text begins a key or a part.
    if (opens && valueSide_ && before_ != '=' && before_ != '[' && before_ != ',')
      Refuse("a text or bracket right after a bare value");
    if ((c == '"' || c == '\'') && !valueSide_ && before_ != 0 && before_ != '.' && before_ != '{' && before_ != ',' &&
        before_ != '[')
      Refuse("a quote right after a bare key");
    if (c == '=' && valueSide_) Refuse("'=' in a value");
    // A date and a time apart by a blank: the reader's look past the blank runs on over what
    // ends the value, into the rest of the line.
    if (valueSide_ && c >= '0' && c <= '9' && text_[i_ - 1] == ' ' && before_ != 0 &&
        std::string_view("=[{,\"'").find(before_) == std::string_view::npos)
      Refuse("a date and a time apart by a blank (write 1979-05-27T07:32:00)");
    const char previous = before_;
    before_ = c;
    switch (c) {
      case '#':
        in_ = In::kComment;
        break;
      case '"':
      case '\'':
        in_ = QuoteRun(Rest(), c) >= 3 ? (c == '"' ? In::kMultiBasic : In::kMultiLiteral)
                                       : (c == '"' ? In::kBasic : In::kLiteral);
        if (in_ == In::kMultiBasic || in_ == In::kMultiLiteral) i_ += 2;
        break;
      case '=':
        valueSide_ = true;
        break;
      case '[':
      case '{':
        Open(c == '{' ? 't' : !valueSide_ && (open_.empty() || (open_.back() == 'h' && previous == '[')) ? 'h' : 'a');
        break;
      case ']':
      case '}':
        // After a header, nothing more; after an array or inline table, the end of a value.
        if (!open_.empty()) {
          valueSide_ = open_.back() != 'h';
          open_.pop_back();
        }
        break;
      case ',':
        valueSide_ = open_.empty() || open_.back() != 't';
        break;
      case '.':
        if (++dots_ > kMostDotsOnALine) Refuse("more than 16 dots on a line (a key of more than 17 parts)");
        break;
    }
  }

  void Open(char kind) {
    if (open_.size() == kDeepestNesting) Refuse("brackets nested more than 8 deep");
    open_.push_back(kind);
    valueSide_ = kind == 'a';
  }

  const std::string& text_;
  const std::string& path_;
  std::size_t i_ = 0;
  std::size_t line_ = 1;
  In in_ = In::kToml;
  int dots_ = 0;
  // The last sign outside texts on the line (0: none yet).
  char before_ = 0;
  // Whether a value (not a key) comes next, and the brackets open: 'h' a table header, 'a'
  // an array, 't' an inline table.
  bool valueSide_ = false;
  std::string open_;
};

}  // namespace

void CheckSitesShape(const std::string& text, const std::string& path) { ShapeCheck(text, path).Run(); }

}  // namespace heliovel
