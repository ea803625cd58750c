#pragma once
// The break key: a signal handler only records the signal; the program acts on it at the
// next break check, never in the middle of writing an item. Waits that may last (a key, a
// printer) are made here so that a break always cuts them short.
#include <poll.h>

#include <csignal>

namespace heliovel {

// 0, or the number of the signal that asked the program to stop (SIGINT for the break key,
// SIGTERM or SIGHUP to end it without waiting for a key). The program's only mutable global.
extern volatile std::sig_atomic_t g_breakSignal;

// Thrown by BreakCheck; the entry point ends the program (see Console::Finish).
struct BreakRequested {
  int signal;
};

// The break check: ends the program by throwing BreakRequested once a break was asked for.
inline void BreakCheck() {
  if (g_breakSignal != 0) throw BreakRequested{static_cast<int>(g_breakSignal)};
}

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (without SA_RESTART, so that a waiting
// read wakes up) and ignores SIGPIPE (a closed pipe shows as EPIPE).
void InstallBreakHandlers();

// What a wait gave: a descriptor is ready (or in error), a break arrived, the time ran out,
// or the flag passed as `wake` was set by a signal handler.
enum class WaitResult { kReady, kBreak, kTimeout, kWoken };

// WaitForFds: waits until one of fds has one of its events (poll(2) revents are filled in),
// a break arrives, timeoutMs milliseconds pass (< 0: no limit) or *wake becomes non-zero.
// Race-free: the break signals are let in only during the wait itself, so one that arrives
// just before it is never missed. With ignoreBreak the standing break flag does not end it.
WaitResult WaitForFds(pollfd* fds, nfds_t count, int timeoutMs, volatile std::sig_atomic_t* wake = nullptr,
                      bool ignoreBreak = false);

// PauseUnlessBreak: sleeps ms milliseconds; false when a break cut the pause short.
bool PauseUnlessBreak(int ms);

// MonotonicMs: a steady clock in milliseconds, for deadlines.
long long MonotonicMs();

}  // namespace heliovel
