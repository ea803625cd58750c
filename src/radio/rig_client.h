#pragma once
// A receiver kept on frequency through rigctld: each Tune sets the frequency with `F`, reads
// it back with `f` and compares; a daemon that is not there, refuses, reports an error or
// goes away is tried again after a pause, and never ends the caller.
#include <string>

#include "radio/rig_address.h"
#include "radio/rig_connection.h"

namespace heliovel {

// The time limits of the client, in milliseconds.
struct RigTiming {
  int connectMs = 3000;  // to connect, every address of the host included
  int replyMs = 2000;    // for each answer of the daemon
  int retryMs = 3000;    // from the start of a failed attempt to the next one
};

// What one Tune did.
struct TuneResult {
  enum class Kind {
    kTuned,    // set, and read back as sent
    kFailed,   // this attempt failed: message says what and where
    kWaiting,  // no attempt: the pause after the last failure is still running
    kRefused,  // the frequency was not sent: not finite, or out of range (message says so)
  } kind = Kind::kFailed;
  long long sentHz = 0;  // the whole Hz sent (kTuned, and kFailed once formed)
  long long readHz = 0;  // the frequency read back (kTuned)
  std::string message;   // one line, without '\n' (kFailed, kWaiting: the last failure; kRefused)
};

class RigClient {
 public:
  explicit RigClient(RigAddress address, RigTiming timing = {});

  // Tune: sets hz (rounded to whole Hz) on the radio and reads it back, connecting first if
  // need be; at most connectMs + 4 * replyMs, and a break throws BreakRequested at any wait.
  TuneResult Tune(double hz);

  // Where: the daemon's address as messages show it, HOST:PORT.
  const std::string& Where() const { return where_; }

  bool Connected() const { return link_.IsOpen(); }

 private:
  // Exchange: writes line and reads the one line of the answer; empty, or why not.
  std::string Exchange(std::string_view line, std::string* answer);
  // Failed: the result of a failure (problem, with the address), the next attempt paused.
  TuneResult Failed(TuneResult result, const std::string& problem);

  RigAddress address_;
  RigTiming timing_;
  std::string where_;
  RigConnection link_;
  long long attemptMs_ = 0;  // MonotonicMs at the start of the last attempt
  bool pausing_ = false;     // the last attempt failed: the next waits for retryMs
  std::string lastMessage_;
};

}  // namespace heliovel
