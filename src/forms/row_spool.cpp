/*
 * Packs runs of cell segments into one byte stream and reads chosen segments back. AppendRun
 * gathers bytes in pending_, and Flush writes them out in large pieces. ReadRun flushes first,
 * then reads with pread at offsets of its own, so the file position stays at the end and more runs
 * can be appended after a read. Within a segment nothing but the length prefixes separates the
 * cells, so NextSpoolCell must take them in the order AppendSpoolCell put them.
 */
#include "forms/row_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "textio/text_functions.h"

namespace heliovel {
namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

[[noreturn]] void Fail(const std::string& what) {
  throw SpoolFailure{"temporary file " + what + ": " + std::strerror(errno)};
}

void AppendWord(std::string& out, std::uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

std::uint64_t WordAt(const char* p) {
  std::uint64_t v;
  // Copied rather than cast, since p points into a char buffer that need not be aligned for 64
  // bits.
  std::memcpy(&v, p, sizeof v);
  return v;
}

// OpenUnnamed: O_TMPFILE where the file system has it, else a file unlinked at once.
int OpenUnnamed() {
  const char* env = std::getenv("TMPDIR");
  const std::string dir = env != nullptr && *env != '\0' ? env : "/tmp";
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = dir + "/heliovel-rows-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) Fail("in " + ShownText(dir));
  // The open descriptor keeps the nameless file alive until the destructor closes it.
  unlink(name.c_str());
  return fd;
}

}  // namespace

void AppendSpoolCell(std::string& segment, std::string_view cell) {
  std::size_t n = cell.size();
  // Seven bits a byte, lowest first, the high bit set while more follow: length 300 becomes 0xAC
  // 0x02.
  while (n >= 0x80) {
    segment += static_cast<char>(0x80 | (n & 0x7f));
    n >>= 7;
  }
  segment += static_cast<char>(n);
  segment.append(cell);
}

// The returned view points into segment's own bytes, so it lasts only while they stay unchanged.
std::string_view NextSpoolCell(std::string_view segment, std::size_t& at) {
  std::size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(segment[at++]);
    n |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) break;
  }
  const std::string_view cell = segment.substr(at, n);
  at += n;
  return cell;
}

RowSpool::RowSpool() : fd_(OpenUnnamed()) {}

RowSpool::~RowSpool() {
  if (fd_ >= 0) close(fd_);
}

// A run: its rows, its number of segments and each segment's length, then the segments.
void RowSpool::AppendRun(std::size_t rows, const std::vector<std::string>& segments) {
  // With three segments the head is 2 + 3 words, 40 bytes.
  std::string head;
  AppendWord(head, rows);
  AppendWord(head, segments.size());
  for (const std::string& s : segments) AppendWord(head, s.size());
  pending_ += head;
  size_ += head.size();
  for (const std::string& s : segments) {
    pending_ += s;
    size_ += s.size();
  }
  ++runs_;
  if (pending_.size() >= kFlushBytes) Flush();
}

void RowSpool::Flush() const {
  for (std::size_t done = 0; done < pending_.size();) {
    const ssize_t n = write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("write");
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

void RowSpool::ReadAt(std::uint64_t at, char* to, std::size_t size) const {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = pread(fd_, to + done, size - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file sets no errno, so without this Fail would report a stale reason.
      if (n == 0) errno = EIO;
      Fail("read");
    }
    done += static_cast<std::size_t>(n);
  }
}

std::size_t RowSpool::ReadRun(std::uint64_t& at, const std::vector<bool>& wanted,
                              std::vector<std::string>& segments) const {
  if (!pending_.empty()) Flush();
  char word[2 * sizeof(std::uint64_t)];
  ReadAt(at, word, sizeof word);
  const std::uint64_t rows = WordAt(word);
  const std::uint64_t count = WordAt(word + sizeof(std::uint64_t));
  std::string lengths(count * sizeof(std::uint64_t), '\0');
  ReadAt(at + sizeof word, lengths.data(), lengths.size());
  at += sizeof word + lengths.size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint64_t length = WordAt(lengths.data() + k * sizeof(std::uint64_t));
    if (k < wanted.size() && wanted[k]) {
      segments[k].resize(length);
      ReadAt(at, segments[k].data(), length);
    } else if (k < segments.size()) {
      // ReadRuns reuses the strings, so an unwanted one is emptied of any earlier content.
      segments[k].clear();
    }
    // Skipped segments count too, which leaves at on the next run's head.
    at += length;
  }
  return rows;
}

}  // namespace heliovel
