#pragma once
// The break key: a signal handler only records the signal; the program acts on it at the
// next break check, never in the middle of writing an item.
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

}  // namespace heliovel
