#include "driver/pass_pipeline.h"

#include <sched.h>
#include <signal.h>

#include <chrono>

#include "driver/flow.h"

namespace heliovel {
namespace {

bool MoreThanOneCore() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  return CPU_COUNT(&allowed) > 1;
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

PassPipeline::PassPipeline() : threaded_(MoreThanOneCore()) {}

bool PassPipeline::AwaitDay(std::stop_token& stop, unsigned& taken) {
  // The next day run follows within microseconds unless the date step waits for an answer:
  // a sleep and a wake-up would cost more than the pass, so look for a while first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
  for (int spins = 0; dayTicket_.load(std::memory_order_acquire) == taken; ++spins) {
    CpuRelax();
    if ((spins & 63) == 0 && (stop.stop_requested() || std::chrono::steady_clock::now() > deadline)) break;
  }
  std::unique_lock lock(mutex_);
  sleeping_ = true;
  const bool given = wake_.wait(lock, stop, [&] { return dayTicket_.load(std::memory_order_relaxed) != taken; });
  sleeping_ = false;
  if (!given) return false;
  taken = dayTicket_.load(std::memory_order_relaxed);
  return true;
}

void PassPipeline::Work(std::stop_token stop) {
  unsigned taken = 0;
  ProgramState s;
  while (AwaitDay(stop, taken)) {
    {
      std::lock_guard lock(mutex_);
      s = start_;
    }
    for (int k = 1; k <= 24; ++k) {
      if (stop.stop_requested() || abandon_.load(std::memory_order_relaxed)) break;
      BeginHourPass(s.driver, k);
      Slot& slot = slots_[static_cast<std::size_t>(k - 1)];
      slot.pass = ComputeWholePass(s);
      slot.state = s;
      ready_.store(k, std::memory_order_release);
    }
    working_.store(false, std::memory_order_release);
  }
}

void PassPipeline::WaitForSlot(int k) const {
  // A pass takes microseconds: spin a little, then give the core away between looks.
  for (int spins = 0; ready_.load(std::memory_order_acquire) < k; ++spins) {
    if (spins < 2000) CpuRelax(); else std::this_thread::yield();
  }
}

void PassPipeline::AbandonDay() {
  abandon_.store(true, std::memory_order_relaxed);
  while (working_.load(std::memory_order_acquire)) std::this_thread::yield();
}

void PassPipeline::RunDay(Console& io, ProgramState& s) {
  if (!threaded_) {
    DayRun(io, s);
    return;
  }
  if (!worker_.joinable()) {
    // The worker takes no signal: the break key and the rest reach the printing thread,
    // whose waits let them in.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  bool wakeWorker;
  {
    std::lock_guard lock(mutex_);
    start_ = s;
    ready_.store(0, std::memory_order_relaxed);
    abandon_.store(false, std::memory_order_relaxed);
    working_.store(true, std::memory_order_relaxed);
    dayTicket_.fetch_add(1, std::memory_order_release);
    wakeWorker = sleeping_;
  }
  if (wakeWorker) wake_.notify_one();
  try {
    for (int k = 1; k <= 24; ++k) {
      WaitForSlot(k);
      Slot& slot = slots_[static_cast<std::size_t>(k - 1)];
      // The hardcopy's count is the printing side's own.
      slot.state.hardcopy = s.hardcopy;
      BreakCheck();
      PrintComputedReport(io, slot.state, slot.pass);
      s = slot.state;
    }
  } catch (...) {
    AbandonDay();
    throw;
  }
}

}  // namespace heliovel
