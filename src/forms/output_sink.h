#pragma once
// Standard output for the printouts: bytes gathered in a large buffer and written with
// checked writes, so that a lost write (a closed pipe, a full disk) is seen and reported.
#include <cstddef>
#include <string>
#include <string_view>

namespace heliovel {

class OutputSink {
 public:
  explicit OutputSink(int fd);
  // Write: bytes after the ones before; false once a write has failed.
  bool Write(std::string_view bytes);
  // Flush: everything written so far handed to the file; false once a write has failed.
  bool Flush();
  int Error() const { return error_; }  // the errno of the failed write

 private:
  bool WriteAll(std::string_view bytes);
  int fd_;
  int error_ = 0;
  std::size_t pieceBytes_ = static_cast<std::size_t>(-1);  // the most one write(2) is given
  std::string buffer_;
};

// IgnoreBrokenPipes: a reader that goes away makes a write fail with EPIPE rather than end
// the program by SIGPIPE, so that it is reported as a failed write.
void IgnoreBrokenPipes();

}  // namespace heliovel
