#pragma once
// The day run on three cores: a worker thread computes the date, Sun and Doppler figures of
// the 24 passes of a day run, a second one each pass's Moon block after it, while this thread
// prints them in order. A day run's inputs are all known once its date step is
// answered; the worker goes on with the next day run as the date step leaves it when it asks
// nothing or is answered with the day it proposes, while this one is printed; the date step's
// result is checked against what it assumed before a pass of it is printed.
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
  // Threaded when the process may run on three cores or more (the three threads wait by
  // spinning); otherwise every day run is computed and printed inline, as DayRun does. The
  // workers start at the first day run.
  PassPipeline();
  explicit PassPipeline(bool threaded) : threaded_(threaded) {}
  PassPipeline(const PassPipeline&) = delete;
  PassPipeline& operator=(const PassPipeline&) = delete;

  // RunDay: DayRun's 24 passes on io from s (after its date step), printed byte for byte as
  // DayRun prints them; leaves s as DayRun leaves it. Between two RunDay calls only s.driver
  // may change (a date step) unless the site or the Doppler values change too, which makes
  // the worker start over from s. A break or a printer failure leaves by the exception; the
  // worker drops what it computes at the next pass.
  void RunDay(Console& io, ProgramState& s);
  // Stop: the worker drops what it computes and ends (the destructor does it too).
  void Stop();

 private:
  struct Slot {
    ProgramState state;  // as the pass's computing left it
    ComputedPass pass;
  };
  // A day run's 24 slots, the start it was computed from, and its progress: the run's tag
  // (2 n for day run n computed ahead, 2 n + 1 for day run n as given) times 256 plus the
  // passes published (release/acquire).
  struct Bank {
    std::array<Slot, 24> slots{};
    ProgramState start;
    std::atomic<std::uint64_t> progress{0};      // the passes computed but for the Moon
    std::atomic<std::uint64_t> moonProgress{0};  // the passes whole (the same tag)
  };

  void Work(std::stop_token stop);
  bool AwaitRun(std::stop_token& stop, std::uint64_t day, bool ahead, std::uint64_t& given);
  bool NextMoonPass(std::array<std::uint64_t, 2>& tags, std::array<int, 2>& done, std::size_t& which) const;
  void MoonWork(std::stop_token stop);
  void WaitForPass(const Bank& bank, std::uint64_t tag, int k) const;
  static bool SameStart(const ProgramState& a, const ProgramState& b);

  bool threaded_;
  std::array<Bank, 2> banks_;              // day run n in banks_[n % 2]
  std::uint64_t day_ = 0;                  // this thread's count of day runs
  std::atomic<std::uint64_t> printing_{0};  // the day run this thread prints (or printed last)
  std::atomic<std::uint64_t> given_{0};     // the last day run given with its start in start_
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool sleeping_ = false;  // under mutex_: the worker waits on wake_
  ProgramState start_;     // under mutex_: the start of day run given_
  std::atomic<std::uint64_t> moonBusy_{0};  // the run whose slot the Moon's worker is on, or 0
  std::atomic<bool> moonSleeping_{false};
  std::condition_variable_any moonWake_;
  std::jthread worker_;      // last: stopped and joined before the rest goes
  std::jthread moonWorker_;
};

}  // namespace heliovel
