/*
 * Runs a non-blocking TCP socket under deadlines: each operation tries its system call first and
 * waits in WaitFor only when the call cannot finish at once. Open leaves a connected socket in
 * fd_, Send and ReadLine use it, and their failures on an open connection pass through Fail, which
 * closes it. Bytes that arrive beyond a line's end stay in pending_ for the next ReadLine.
 */
#include "radio/rig_connection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "textio/break_check.h"

namespace heliovel {
namespace {

// ErrorText: errno's reason in words that no locale translates, in lower case.
std::string ErrorText(int error) {
  const char* text = strerrordesc_np(error);
  std::string out = text != nullptr ? text : "error " + std::to_string(error);
  // Only a capital not followed by another is lowered: "Connection refused" changes, while a text
  // that opens with an acronym keeps it.
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z' && !(out.size() > 1 && out[1] >= 'A' && out[1] <= 'Z')) {
    out[0] = static_cast<char>(out[0] - 'A' + 'a');
  }
  return out;
}

// WaitFor: waits until fd has events or the deadline (MonotonicMs) passes; throws
// BreakRequested when a break comes first. False on timeout.
bool WaitFor(int fd, short events, long long deadline) {
  const long long left = deadline - MonotonicMs();
  if (left <= 0) return false;
  pollfd p{fd, events, 0};
  const WaitResult r = WaitForFds(&p, 1, static_cast<int>(left));
  BreakCheck();
  return r == WaitResult::kReady;
}

// ConnectOne: a connected non-blocking socket to one address by the deadline, or -1 and
// *problem set.
int ConnectOne(const addrinfo& a, long long deadline, std::string* problem) {
  // Non-blocking mode makes connect return EINPROGRESS instead of holding the caller, so that
  // WaitFor can apply the deadline and notice a break.
  const int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) {
    *problem = ErrorText(errno);
    return -1;
  }
  int error = connect(fd, a.ai_addr, a.ai_addrlen) == 0 ? 0 : errno;
  if (error == EINPROGRESS) {
    bool ready = false;
    try {
      ready = WaitFor(fd, POLLOUT, deadline);
    } catch (const BreakRequested&) {
      // The descriptor is not yet in fd_, so no destructor would close it when the exception
      // leaves.
      close(fd);
      throw;
    }
    socklen_t size = sizeof error;
    if (!ready) {
      error = ETIMEDOUT;
    } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
      error = errno;
    }
  }
  if (error == 0) return fd;
  *problem = error == ETIMEDOUT ? "no connection within the time allowed" : ErrorText(error);
  close(fd);
  return -1;
}

}  // namespace

std::string RigConnection::Open(const RigAddress& address, int timeoutMs) {
  Close();
  const long long deadline = MonotonicMs() + timeoutMs;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  const int r = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
  BreakCheck();
  if (r != 0) return std::string("cannot find the host: ") + gai_strerror(r);
  std::string problem = "the host has no address";
  // The addresses share one deadline, so a silent first address can use up the time of the later
  // ones. If none connects, problem holds the reason of the last one tried.
  for (const addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
    try {
      fd_ = ConnectOne(*a, deadline, &problem);
    } catch (const BreakRequested&) {
      freeaddrinfo(found);
      throw;
    }
  }
  freeaddrinfo(found);
  return fd_ >= 0 ? std::string() : "cannot connect: " + problem;
}

void RigConnection::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // Leftover bytes must go too, or they would be read as the first answer on the next connection.
  pending_.clear();
}

std::string RigConnection::Fail(std::string problem) {
  Close();
  return problem;
}

std::string RigConnection::Send(std::string_view line, int timeoutMs) {
  if (fd_ < 0) return "not connected";
  const long long deadline = MonotonicMs() + timeoutMs;
  while (!line.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; without it SIGPIPE could
    // end the program.
    const ssize_t n = send(fd_, line.data(), line.size(), MSG_NOSIGNAL);
    if (n > 0) {
      line.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!WaitFor(fd_, POLLOUT, deadline))
        return Fail("the daemon took nothing within " + std::to_string(timeoutMs) + " ms");
    } else {
      return Fail("cannot send: " + ErrorText(errno));
    }
  }
  return {};
}

std::string RigConnection::ReadLine(int timeoutMs, std::string* line) {
  if (fd_ < 0) return "not connected";
  const long long deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    // The buffer is searched before the socket is read, so a line that came along with an earlier
    // one is returned without waiting.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      // Both length checks are needed: one recv may bring an overlong line complete with its '\n',
      // or the bytes may pile up without one. A line of exactly 256 bytes is still taken.
      if (end > kRigLongestLine) break;
      *line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return {};
    }
    if (pending_.size() > kRigLongestLine) break;
    char buffer[512];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return Fail("the daemon closed the connection");
    } else if (errno == EAGAIN || errno == EINTR) {
      // The deadline was fixed on entry, so an answer that trickles in does not renew the time
      // limit.
      if (!WaitFor(fd_, POLLIN, deadline)) return Fail("no answer within " + std::to_string(timeoutMs) + " ms");
    } else {
      return Fail("cannot read: " + ErrorText(errno));
    }
  }
  return Fail("the daemon sent a line longer than " + std::to_string(kRigLongestLine) + " bytes");
}

}  // namespace heliovel
