#include "forms/output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace heliovel {
namespace {

// Bytes gathered before a write: large writes cost the system little per byte.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
constexpr std::size_t kDirectBytes = std::size_t{64} << 10;
// Into a pipe, writes of 64 kB: the reader starts on each piece while the next is copied in,
// where a write of a whole run would fill the pipe and wait for it to be emptied.
constexpr std::size_t kPipePieceBytes = std::size_t{64} << 10;

}  // namespace

OutputSink::OutputSink(int fd) : fd_(fd) {
  // A pipe holds 64 kB by default: a larger one lets the writer run ahead of the reader by
  // a whole buffer instead of waiting for it every 64 kB. Refused or not a pipe: left as it is.
  struct stat st;
  if (::fstat(fd_, &st) == 0 && S_ISFIFO(st.st_mode)) {
    ::fcntl(fd_, F_SETPIPE_SZ, static_cast<int>(kBufferBytes));
    pieceBytes_ = kPipePieceBytes;
  }
}

bool OutputSink::WriteAll(std::string_view bytes) {
  while (!bytes.empty() && error_ == 0) {
    const ssize_t n = ::write(fd_, bytes.data(), std::min(bytes.size(), pieceBytes_));
    if (n < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return error_ == 0;
}

bool OutputSink::Write(std::string_view bytes) {
  if (error_ != 0) return false;
  // A large piece (a run of rows) goes out as it is, without a copy.
  if (bytes.size() >= kDirectBytes) return Flush() && WriteAll(bytes);
  buffer_ += bytes;
  return buffer_.size() < kBufferBytes || Flush();
}

bool OutputSink::Flush() {
  if (!WriteAll(buffer_)) return false;
  buffer_.clear();
  return true;
}

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace heliovel
