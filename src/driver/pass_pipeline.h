#pragma once
// The day run on several cores: a worker thread computes the date, Sun and Doppler figures of
// the 24 passes of a day run, the Moon's workers each pass's Moon block after it (the passes
// shared out in turn: the Moon's searches are most of a pass), while this thread prints them
// in order. A day run's inputs are all known once its date step is answered; the worker goes on with the next day run
// as the date step leaves it when it asks nothing or is answered with the day it proposes, while this one is printed;
// the date step's result is checked against what it assumed before a pass of it is printed.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

#include "doppler/program_state.h"
#include "driver/hour_report.h"
#include "textio/console.h"

namespace heliovel {

class PassPipeline {
 public:
  // Threaded when the process may run on three cores or more (the threads wait by spinning):
  // one Moon worker for each core beyond two, at most kMaxMoonWorkers; otherwise every day
  // run is computed and printed inline, as DayRun does. The workers start at the first day
  // run. moonWorkers 0 is inline.
  PassPipeline();
  explicit PassPipeline(int moonWorkers);

  // With three Moon workers the printing thread is the bound: a fourth gains nothing.
  static constexpr int kMaxMoonWorkers = 3;

  PassPipeline(const PassPipeline&) = delete;
  PassPipeline& operator=(const PassPipeline&) = delete;

  // RunDay: DayRun's 24 passes on io from s (after its date step), printed byte for byte as
  // DayRun prints them; leaves s as DayRun leaves it. Between two RunDay calls only s.driver
  // may change (a date step) unless the site or the Doppler values change too, which makes
  // the worker start over from s. A break or a printer failure leaves by the exception; the
  // worker drops what it computes at the next pass.
  void RunDay(Console& io, ProgramState& s);
  // Stop: the workers drop what they compute and end (the destructor does it too).
  void Stop();

 private:
  struct Slot {
    ProgramState state;  // as the pass's computing left it
    ComputedPass pass;
    std::atomic<std::uint64_t> moonTag{0};  // the run whose Moon block pass holds (release/acquire)
  };
  // A day run's 24 slots, the start it was computed from, and its progress: the run's tag
  // (2 n for day run n computed ahead, 2 n + 1 for day run n as given) times 256 plus the
  // passes published (release/acquire).
  struct Bank {
    std::array<Slot, 24> slots{};
    ProgramState start;
    std::atomic<std::uint64_t> progress{0};  // the passes computed but for the Moon
  };
  // What a Moon worker has seen of the two banks: their runs' tags and the next pass of each
  // that is its own (worker w takes passes w, w + n, w + 2 n, ... of every run).
  struct MoonCursor {
    std::array<std::uint64_t, 2> tags{0, 0};
    std::array<int, 2> next{0, 0};
  };

  void Work(std::stop_token stop);
  bool AwaitRun(std::stop_token& stop, std::uint64_t day, bool ahead, std::uint64_t& given);
  bool NextMoonPass(int worker, MoonCursor& cursor, std::size_t& which) const;
  void MoonWork(std::stop_token stop, int worker);
  bool MoonBusyIn(std::uint64_t day) const;
  static void WaitForPass(const Slot& slot, std::uint64_t tag);
  static bool SameStart(const ProgramState& a, const ProgramState& b);

  int moonWorkers_;                         // 0: inline
  std::array<Bank, 2> banks_;               // day run n in banks_[n % 2]
  std::uint64_t day_ = 0;                   // this thread's count of day runs
  std::atomic<std::uint64_t> printing_{0};  // the day run this thread prints (or printed last)
  std::atomic<std::uint64_t> given_{0};     // the last day run given with its start in start_
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool sleeping_ = false;  // under mutex_: the worker waits on wake_
  ProgramState start_;     // under mutex_: the start of day run given_
  // [w] the run whose slot Moon worker w is on, or 0
  std::array<std::atomic<std::uint64_t>, kMaxMoonWorkers> moonBusy_{};
  std::atomic<int> moonSleepers_{0};
  std::condition_variable_any moonWake_;
  std::jthread worker_;  // last: stopped and joined before the rest goes
  std::array<std::jthread, kMaxMoonWorkers> moonThreads_;
};

}  // namespace heliovel
