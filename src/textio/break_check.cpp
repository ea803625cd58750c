/*
 * Records stop signals in a flag and provides waits that notice it. The handler only stores the
 * signal number; WaitForFds blocks the signals, tests the flags, then lets ppoll restore the
 * caller's mask while it sleeps. An interrupted sleep goes back to the tests.
 */
#include "textio/break_check.h"

#include <signal.h>
#include <time.h>

#include <cerrno>

namespace heliovel {

volatile std::sig_atomic_t g_breakSignal = 0;

namespace {

void OnBreakSignal(int signal) {
  // The first signal is kept; later ones do not replace it.
  if (g_breakSignal == 0) g_breakSignal = signal;
}

// The signals whose handlers set a flag that a wait must see: blocked outside the wait.
sigset_t WaitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGTSTP);
  return set;
}

}  // namespace

void InstallBreakHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnBreakSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns EINTR
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

long long MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

WaitResult WaitForFds(pollfd* fds, nfds_t count, int timeoutMs, volatile std::sig_atomic_t* wake, bool ignoreBreak) {
  const sigset_t block = WaitSignals();
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &block, &old);
  const long long deadline = timeoutMs < 0 ? -1 : MonotonicMs() + timeoutMs;
  WaitResult result;
  for (;;) {
    // Tested with the signals blocked, so none can slip in between this test and the sleep. A
    // break wins over a wake.
    if (!ignoreBreak && g_breakSignal != 0) {
      result = WaitResult::kBreak;
      break;
    }
    if (wake != nullptr && *wake != 0) {
      result = WaitResult::kWoken;
      break;
    }
    timespec limit{};
    timespec* limitPtr = nullptr;
    if (deadline >= 0) {
      // Worked out afresh each round, so interruptions do not lengthen the wait; 1500 ms left
      // becomes 1 s and 500000000 ns.
      const long long left = deadline - MonotonicMs();
      if (left <= 0) {
        result = WaitResult::kTimeout;
        break;
      }
      limit.tv_sec = static_cast<time_t>(left / 1000);
      limit.tv_nsec = static_cast<long>(left % 1000) * 1000000;
      limitPtr = &limit;
    }
    const int r = ppoll(fds, count, limitPtr, &old);  // the signals come in only here
    // Errors other than EINTR also end the wait as kReady.
    if (r > 0 || (r < 0 && errno != EINTR)) {
      result = WaitResult::kReady;
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

bool PauseUnlessBreak(int ms) { return WaitForFds(nullptr, 0, ms) != WaitResult::kBreak; }

}  // namespace heliovel
