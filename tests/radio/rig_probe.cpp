// rig_probe ADDRESS REPLY_MS RETRY_MS: the rig client driven from standard input, for the
// tests with a real rigctld. Each line "tune HZ" is one Tune, answered on one line:
//   tuned SENT READ | failed SENT MESSAGE | waiting MESSAGE | refused MESSAGE
// and "break" when a break (SIGINT) ends a wait, after which the probe ends with status 0.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>

#include "radio/rig_address.h"
#include "radio/rig_client.h"
#include "textio/break_check.h"

using namespace heliovel;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: rig_probe ADDRESS REPLY_MS RETRY_MS\n");
    return 2;
  }
  const auto parsed = ParseRigAddress(argv[1]);
  if (const std::string* problem = std::get_if<std::string>(&parsed)) {
    std::printf("bad address: %s\n", problem->c_str());
    return 1;
  }
  RigTiming timing;
  timing.replyMs = std::atoi(argv[2]);
  timing.retryMs = std::atoi(argv[3]);
  InstallBreakHandlers();
  RigClient rig(std::get<RigAddress>(parsed), timing);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("tune ", 0) != 0) continue;
    try {
      const TuneResult r = rig.Tune(std::strtod(line.c_str() + 5, nullptr));
      switch (r.kind) {
        case TuneResult::Kind::kTuned:
          std::printf("tuned %lld %lld\n", r.sentHz, r.readHz);
          break;
        case TuneResult::Kind::kFailed:
          std::printf("failed %lld %s\n", r.sentHz, r.message.c_str());
          break;
        case TuneResult::Kind::kWaiting:
          std::printf("waiting %s\n", r.message.c_str());
          break;
        case TuneResult::Kind::kRefused:
          std::printf("refused %s\n", r.message.c_str());
          break;
      }
    } catch (const BreakRequested&) {
      std::printf("break\n");
      return 0;
    }
    std::fflush(stdout);
  }
  return 0;
}
