/*
 * Reads a time zone file whole into memory, walks its two header-and-data blocks by offsets worked
 * out from the header counts, and picks out the last transition time and the rule text behind
 * them. ReadHeader decodes the counts and DataSize turns them into the distance to the next part.
 * Each offset is checked against the file's size before it is used, and a failed check gives an
 * empty result.
 */
#include "sites/zone_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace heliovel {
namespace {

// Zone files are tens of kB; a larger one is not read.
constexpr off_t kLargestZoneFile = 4 << 20;

std::optional<std::string> ReadWhole(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> out;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestZoneFile) {
    // One byte more than fstat reported, so a full buffer means the file grew, while end of file
    // leaves at least that byte unused.
    std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
      const ssize_t n = read(fd, data.data() + have, data.size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) out = data.substr(0, have);
        break;
      }
      have += static_cast<std::size_t>(n);
      if (have == data.size()) break;  // grew while read: refused
    }
  }
  close(fd);
  return out;
}

std::uint32_t Count(std::string_view s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Header: the counts of one header at s[at] (44 bytes); its data's length in bytes for
// transition times of timeSize bytes. Nothing for a header that is not there.
struct Header {
  std::uint64_t isut, isstd, leap, time, type, chars;
  char version;
};
std::optional<Header> ReadHeader(std::string_view s, std::size_t at) {
  // The size test comes first because s.size() - 44 would wrap round for a shorter text.
  if (s.size() < 44 || at > s.size() - 44 || s.substr(at, 4) != "TZif") return std::nullopt;
  return Header{Count(s, at + 20), Count(s, at + 24), Count(s, at + 28), Count(s, at + 32),
                Count(s, at + 36), Count(s, at + 40), s[at + 4]};
}
std::uint64_t DataSize(const Header& h, std::uint64_t timeSize) {
  return h.time * timeSize + h.time + h.type * 6 + h.chars + h.leap * (timeSize + 4) + h.isstd + h.isut;
}

}  // namespace

std::optional<ZoneFileEnd> ReadZoneFileEnd(const std::string& path) {
  const std::optional<std::string> file = ReadWhole(path);
  if (!file) return std::nullopt;
  const std::string_view s = *file;
  const std::optional<Header> first = ReadHeader(s, 0);
  if (!first || first->version < '2') return std::nullopt;
  // The first block is only skipped, with 4-byte times: 2 times, 2 types and 8 chars give 8 + 2 +
  // 12 + 8 = 30, so the second header starts at 74.
  const std::uint64_t second = 44 + DataSize(*first, 4);
  if (second > s.size()) return std::nullopt;
  const std::optional<Header> h = ReadHeader(s, static_cast<std::size_t>(second));
  if (!h) return std::nullopt;
  const std::uint64_t data = second + 44;
  const std::uint64_t footer = data + DataSize(*h, 8);
  // A footer inside the file also proves that the 8-byte times read below are.
  if (footer >= s.size() || s[footer] != '\n') return std::nullopt;
  const std::size_t ruleEnd = s.find('\n', footer + 1);
  if (ruleEnd == std::string_view::npos) return std::nullopt;
  ZoneFileEnd end;
  end.rule.assign(s.substr(footer + 1, ruleEnd - footer - 1));
  if (h->time > 0) {
    std::uint64_t t = 0;
    const std::size_t last = static_cast<std::size_t>(data + (h->time - 1) * 8);
    for (int i = 0; i < 8; ++i) t = t << 8 | std::uint8_t(s[last + i]);
    // Times before 1970 are two's complement: eight 0xFF bytes become -1.
    end.lastTransition = static_cast<long long>(t);
  }
  return end;
}

}  // namespace heliovel
