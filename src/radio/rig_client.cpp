/*
 * Tunes a receiver in one pass per call: check the frequency, honour the pause after a failure,
 * connect if the link is down, set, read back, compare. Failures past the pause go through Failed,
 * which starts the pause and keeps the message for the waiting calls; only a matching read-back
 * ends it. The link stays open between calls.
 */
#include "radio/rig_client.h"

#include <optional>

#include "radio/rig_command.h"
#include "textio/break_check.h"

namespace heliovel {

// The address is moved into address_ first, so where_ must be built from the member and must stay
// declared after it.
RigClient::RigClient(RigAddress address, RigTiming timing)
    : address_(std::move(address)), timing_(timing), where_(Shown(address_)) {}

std::string RigClient::Exchange(std::string_view line, std::string* answer) {
  std::string problem = link_.Send(line, timing_.replyMs);
  if (problem.empty()) problem = link_.ReadLine(timing_.replyMs, answer);
  return problem;
}

TuneResult RigClient::Failed(TuneResult result, const std::string& problem) {
  result.kind = TuneResult::Kind::kFailed;
  result.message = "rigctld at " + where_ + ": " + problem;
  lastMessage_ = result.message;
  pausing_ = true;
  return result;
}

TuneResult RigClient::Tune(double hz) {
  TuneResult result;
  const std::optional<long long> whole = RigHz(hz);
  const std::optional<std::string> set = whole ? SetFrequencyLine(*whole) : std::nullopt;
  if (!set) {
    result.kind = TuneResult::Kind::kRefused;
    result.message = "the frequency to set is not a whole number of Hz from " + std::to_string(kRigLowestHz) + " to " +
                     std::to_string(kRigHighestHz) + "; nothing was sent";
    return result;
  }
  result.sentHz = *whole;
  // A caller that tunes on a steady step tries again on the step due retryMs after the failed
  // one, which may come a little early.
  constexpr long long kEarlyMs = 250;
  const long long now = MonotonicMs();
  // With the default retryMs of 3000, a call 2750 ms after the start of the failed attempt tries
  // again, and one at 2749 ms only repeats the last message.
  if (pausing_ && now - attemptMs_ < timing_.retryMs - kEarlyMs) {
    result.kind = TuneResult::Kind::kWaiting;
    result.message = lastMessage_;
    return result;
  }
  attemptMs_ = now;
  if (!link_.IsOpen()) {
    const std::string problem = link_.Open(address_, timing_.connectMs);
    if (!problem.empty()) return Failed(result, problem);
  }
  const std::string command = set->substr(0, set->size() - 1);
  std::string answer;
  std::string problem = Exchange(*set, &answer);
  if (!problem.empty()) return Failed(result, problem + " (" + command + ")");
  RigReply reply = ParseRigReply(answer);
  if (reply.kind != RigReply::Kind::kReport || reply.report != 0) {
    // A refusal in proper form leaves requests and answers in step, so the link stays open for the
    // next attempt.
    if (reply.kind == RigReply::Kind::kReport) {
      return Failed(result, "refused " + command + " with RPRT " + std::to_string(reply.report));
    }
    link_.Close();  // an answer out of step: start afresh
    return Failed(result, "answered " + command + " with something other than RPRT");
  }
  problem = Exchange(kGetFrequencyLine, &answer);
  if (!problem.empty()) return Failed(result, problem + " (f)");
  reply = ParseRigReply(answer);
  if (reply.kind != RigReply::Kind::kValue) {
    if (reply.kind == RigReply::Kind::kReport) {
      return Failed(result, "refused f with RPRT " + std::to_string(reply.report));
    }
    link_.Close();
    return Failed(result, "answered f with something other than a frequency");
  }
  result.readHz = reply.valueHz;
  // The match must be exact: a radio that tunes in 10 Hz steps and reads 145000000 after F
  // 145000003 counts as failed, with readHz kept in the result.
  if (reply.valueHz != *whole) {
    return Failed(result, "reads back " + std::to_string(reply.valueHz) + " Hz after " + command);
  }
  result.kind = TuneResult::Kind::kTuned;
  pausing_ = false;
  lastMessage_.clear();
  return result;
}

}  // namespace heliovel
