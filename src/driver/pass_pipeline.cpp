#include "driver/pass_pipeline.h"

#include <sched.h>
#include <signal.h>

#include <bit>
#include <chrono>

#include "driver/flow.h"

namespace heliovel {
namespace {

bool MoreThanTwoCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  return CPU_COUNT(&allowed) > 2;
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

constexpr std::uint64_t kPassBits = 8;  // progress = tag << kPassBits | passes published

}  // namespace

PassPipeline::PassPipeline() : threaded_(MoreThanTwoCores()) {}

bool PassPipeline::SameStart(const ProgramState& a, const ProgramState& b) {
  const DriverState& p = a.driver;
  const DriverState& q = b.driver;
  const ObserverSite& u = a.site;
  const ObserverSite& v = b.site;
  const DopplerState& x = a.doppler;
  const DopplerState& y = b.doppler;
  return SameBits(p.currentDay, q.currentDay) && SameBits(p.currentMonth, q.currentMonth) &&
         SameBits(p.currentYear, q.currentYear) && SameBits(p.startDay, q.startDay) &&
         SameBits(p.hourCounter, q.hourCounter) && p.hardcopyAnswer == q.hardcopyAnswer &&
         SameBits(u.latitudeDeg, v.latitudeDeg) && SameBits(u.longitudeDeg, v.longitudeDeg) &&
         SameBits(u.elevationFeet, v.elevationFeet) && SameBits(u.parallelRadiusKm, v.parallelRadiusKm) &&
         SameBits(u.rotationRadiusKm, v.rotationRadiusKm) && SameBits(u.circumferenceKm, v.circumferenceKm) &&
         SameBits(x.previousSunDistanceAu, y.previousSunDistanceAu) &&
         SameBits(x.geocentricVelocityKmh, y.geocentricVelocityKmh) &&
         SameBits(x.correctedDistanceKm, y.correctedDistanceKm) &&
         SameBits(x.correctedDistanceLaterKm, y.correctedDistanceLaterKm) &&
         SameBits(x.previousDeclinationDeg, y.previousDeclinationDeg) &&
         SameBits(x.dopplerVelocityKmh, y.dopplerVelocityKmh);
}

bool PassPipeline::AwaitRun(std::stop_token& stop, std::uint64_t day, bool ahead, std::uint64_t& given) {
  // A day run given, or leave to compute day + 1 ahead once its bank is no longer printed.
  const std::uint64_t taken = given;
  const auto ready = [&] {
    return given_.load(std::memory_order_acquire) != taken ||
           (ahead && printing_.load(std::memory_order_acquire) >= day);
  };
  // The next day run follows within microseconds unless the date step waits for an answer:
  // a sleep and a wake-up would cost more than a pass, so look for a while first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
  for (int spins = 1; !ready(); ++spins) {
    CpuRelax();
    if ((spins & 63) == 0 && (stop.stop_requested() || std::chrono::steady_clock::now() > deadline)) break;
  }
  std::unique_lock lock(mutex_);
  sleeping_ = true;
  const bool woken = wake_.wait(lock, stop, ready);
  sleeping_ = false;
  if (!woken) return false;
  given = given_.load(std::memory_order_relaxed);
  return true;
}

void PassPipeline::Work(std::stop_token stop) {
  std::uint64_t day = 0;    // the day run computed last
  std::uint64_t taken = 0;  // the day run given last and taken
  bool ahead = false;       // s holds the start of day + 1, as its date step will leave it
  ProgramState s;
  for (;;) {
    std::uint64_t given = taken;
    if (!AwaitRun(stop, day, ahead, given)) return;
    std::uint64_t tag;
    if (given != taken) {
      std::lock_guard lock(mutex_);
      s = start_;
      taken = given;
      day = given;
      tag = 2 * day + 1;
    } else {
      day = day + 1;
      tag = 2 * day;
    }
    Bank& bank = banks_[day % 2];
    // The bank is claimed (tag 0: nobody's run) and the Moon's worker let finish a pass it
    // may be on there before a slot is rewritten.
    bank.progress.store(0, std::memory_order_seq_cst);
    for (;;) {
      const std::uint64_t busy = moonBusy_.load(std::memory_order_seq_cst);
      if (busy == 0 || (busy / 2) % 2 != day % 2) break;
      CpuRelax();
    }
    bank.start = s;
    bank.progress.store(tag << kPassBits, std::memory_order_seq_cst);
    bool dropped = false;
    for (int k = 1; k <= 24; ++k) {
      if (stop.stop_requested()) return;
      // A day run given while this one is computed replaces it.
      if (given_.load(std::memory_order_acquire) != taken) {
        dropped = true;
        break;
      }
      BeginHourPass(s.driver, k);
      Slot& slot = bank.slots[static_cast<std::size_t>(k - 1)];
      // The slot's lines were last in the printing core's cache: ask for them while the pass
      // is computed.
      for (std::size_t line = 0; line < sizeof slot; line += 64) {
        __builtin_prefetch(reinterpret_cast<const char*>(&slot) + line, 1);
      }
      slot.pass.figures = ComputeHourPass(s);
      slot.pass.sunTimes = ComputeSunEvents(s.almanac);
      slot.state = s;
      bank.progress.store(tag << kPassBits | static_cast<std::uint64_t>(k), std::memory_order_seq_cst);
      if (moonSleeping_.load(std::memory_order_seq_cst)) {
        std::lock_guard lock(mutex_);
        moonWake_.notify_one();
      }
    }
    // The date step's own steps for the next day, as it leaves them when it asks nothing or
    // its questions are answered with the day it proposes (what the printing side checks).
    ahead = !dropped;
    if (ahead) {
      s.driver.currentDay = s.driver.startDay + 1;
      StartDayRun(s.driver);
    }
  }
}

bool PassPipeline::NextMoonPass(std::array<std::uint64_t, 2>& tags, std::array<int, 2>& done, std::size_t& which) const {
  // The earliest run with a pass computed and its Moon not yet: a run replaced in its bank
  // starts again from its first pass.
  bool found = false;
  std::uint64_t best = 0;
  for (std::size_t b = 0; b < 2; ++b) {
    const std::uint64_t p = banks_[b].progress.load(std::memory_order_seq_cst);
    const std::uint64_t tag = p >> kPassBits;
    if (tag == 0) continue;
    if (tag != tags[b]) {
      tags[b] = tag;
      done[b] = 0;
    }
    const int computed = static_cast<int>(p & ((1u << kPassBits) - 1));
    if (done[b] < computed && (!found || tag < best)) {
      found = true;
      best = tag;
      which = b;
    }
  }
  return found;
}

void PassPipeline::MoonWork(std::stop_token stop) {
  std::array<std::uint64_t, 2> tags{0, 0};
  std::array<int, 2> done{0, 0};
  std::size_t b = 0;
  for (;;) {
    if (!NextMoonPass(tags, done, b)) {
      // Look for a while, then sleep until the worker publishes a pass.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
      bool found = false;
      for (int spins = 1; !(found = NextMoonPass(tags, done, b)); ++spins) {
        CpuRelax();
        if ((spins & 63) == 0 && (stop.stop_requested() || std::chrono::steady_clock::now() > deadline)) break;
      }
      if (!found) {
        std::unique_lock lock(mutex_);
        moonSleeping_.store(true, std::memory_order_seq_cst);
        const bool woken = moonWake_.wait(lock, stop, [&] { return NextMoonPass(tags, done, b); });
        moonSleeping_.store(false, std::memory_order_relaxed);
        if (!woken) return;
      }
    }
    if (stop.stop_requested()) return;
    Bank& bank = banks_[b];
    const std::uint64_t tag = tags[b];
    // Busy first, then the run looked at again: the worker, which claims a bank before it
    // rewrites it, then waits for this pass to end.
    moonBusy_.store(tag, std::memory_order_seq_cst);
    if (bank.progress.load(std::memory_order_seq_cst) >> kPassBits == tag) {
      Slot& slot = bank.slots[static_cast<std::size_t>(done[b])];
      slot.pass.moon = ComputeMoonEvents(slot.state.almanac);
      ++done[b];
      bank.moonProgress.store(tag << kPassBits | static_cast<std::uint64_t>(done[b]), std::memory_order_release);
    }
    moonBusy_.store(0, std::memory_order_seq_cst);
  }
}

void PassPipeline::WaitForPass(const Bank& bank, std::uint64_t tag, int k) const {
  const std::uint64_t wanted = tag << kPassBits | static_cast<std::uint64_t>(k);
  // A pass takes microseconds: spin a little, then give the core away between looks.
  for (int spins = 0;; ++spins) {
    const std::uint64_t p = bank.moonProgress.load(std::memory_order_acquire);
    if (p >> kPassBits == tag && p >= wanted) return;
    if (spins < 4000) CpuRelax(); else std::this_thread::yield();
  }
}

void PassPipeline::Stop() {
  for (std::jthread* t : {&worker_, &moonWorker_}) {
    if (t->joinable()) {
      t->request_stop();
      t->join();
    }
  }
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
    moonWorker_ = std::jthread([this](std::stop_token stop) { MoonWork(stop); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  const std::uint64_t n = ++day_;
  Bank& bank = banks_[n % 2];
  std::uint64_t tag = 2 * n;
  const bool computedAhead =
      bank.progress.load(std::memory_order_acquire) >> kPassBits == tag && SameStart(bank.start, s);
  bool wake;
  {
    std::lock_guard lock(mutex_);
    if (!computedAhead) {
      tag = 2 * n + 1;
      start_ = s;
      given_.store(n, std::memory_order_release);
    }
    printing_.store(n, std::memory_order_release);
    wake = sleeping_;
  }
  if (wake) wake_.notify_one();

  // The hardcopy's count is this thread's own; the rest of the state is the worker's.
  HardcopyState hardcopy = s.hardcopy;
  int k = 1;
  try {
    for (; k <= 24; ++k) {
      WaitForPass(bank, tag, k);
      Slot& slot = bank.slots[static_cast<std::size_t>(k - 1)];
      slot.state.hardcopy = hardcopy;
      // The phase after the Moon's searches, here: the Moon's worker has the longest share.
      ComputeMoonPhase(slot.state.almanac, slot.pass.moon);
      BreakCheck();
      PrintComputedReport(io, slot.state, slot.pass);
      hardcopy = slot.state.hardcopy;
    }
  } catch (...) {
    if (k <= 24) s = bank.slots[static_cast<std::size_t>(k - 1)].state;
    throw;
  }
  s = bank.slots[23].state;
}

}  // namespace heliovel
