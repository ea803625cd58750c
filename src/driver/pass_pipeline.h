#pragma once
// The day run on two cores: a worker thread computes the 24 passes of a day run (their inputs
// are all known once the date step is answered) while this thread prints them in order.
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "doppler/program_state.h"
#include "driver/hour_report.h"
#include "textio/console.h"

namespace heliovel {

class PassPipeline {
 public:
  // Threaded when the process may run on more than one core; otherwise every day run is
  // computed and printed inline, as DayRun does. The worker starts at the first day run.
  PassPipeline();
  explicit PassPipeline(bool threaded) : threaded_(threaded) {}
  PassPipeline(const PassPipeline&) = delete;
  PassPipeline& operator=(const PassPipeline&) = delete;

  // RunDay: DayRun's 24 passes on io from s (after its date step), printed byte for byte as
  // DayRun prints them; leaves s as DayRun leaves it. A break while the worker computes stops
  // it before RunDay returns by the exception.
  void RunDay(Console& io, ProgramState& s);

 private:
  struct Slot {
    ProgramState state;  // as the pass's computing left it
    ComputedPass pass;
  };

  bool AwaitDay(std::stop_token& stop, unsigned& taken);
  void Work(std::stop_token stop);
  void WaitForSlot(int k) const;
  void AbandonDay();

  bool threaded_;
  std::array<Slot, 24> slots_{};
  std::atomic<int> ready_{0};          // slots published in this day run (release/acquire)
  std::atomic<bool> abandon_{false};   // the printing side gave the day up
  std::atomic<bool> working_{false};  // a day run given and not yet finished or given up
  std::atomic<unsigned> dayTicket_{0};  // counts the day runs given
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool sleeping_ = false;  // under mutex_: the worker waits on wake_
  ProgramState start_;     // under mutex_
  std::jthread worker_;    // last: stopped and joined before the rest goes
};

}  // namespace heliovel
