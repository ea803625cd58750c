#pragma once
// One TCP connection to rigctld: opened, written and read with time limits, every wait cut
// short by a break (BreakRequested is thrown, the connection left to its destructor).
#include <string>
#include <string_view>

#include "radio/rig_address.h"

namespace heliovel {

class RigConnection {
 public:
  RigConnection() = default;
  RigConnection(const RigConnection&) = delete;
  RigConnection& operator=(const RigConnection&) = delete;
  ~RigConnection() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }

  // Open: connects to address within timeoutMs milliseconds in all (each address the host
  // name gives is tried in turn). Empty on success, else why not ("connection refused").
  std::string Open(const RigAddress& address, int timeoutMs);

  // Close: drops the connection and whatever was read of it; nothing when already closed.
  void Close();

  // Send: writes every byte of line within timeoutMs milliseconds. Empty, or why not; the
  // connection is closed on failure.
  std::string Send(std::string_view line, int timeoutMs);

  // ReadLine: the next line the daemon sends, without its '\n', within timeoutMs
  // milliseconds. Empty on success (*line set), else why not; the connection is closed on
  // failure, since a late answer would be taken for the next one.
  std::string ReadLine(int timeoutMs, std::string* line);

 private:
  // Fail: closes the connection and gives problem.
  std::string Fail(std::string problem);

  int fd_ = -1;
  std::string pending_;  // bytes read after the last line taken
};

// The longest line the client takes from the daemon: its answers are a few dozen bytes.
inline constexpr std::size_t kRigLongestLine = 256;

}  // namespace heliovel
