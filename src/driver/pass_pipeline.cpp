#include "driver/pass_pipeline.h"

#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <bit>
#include <chrono>

#include "driver/flow.h"

namespace heliovel {
namespace {

// One Moon worker for each core the process may run on beyond the printing thread's and the
// pass worker's.
int MoonWorkersForCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  return std::clamp(CPU_COUNT(&allowed) - 2, 0, PassPipeline::kMaxMoonWorkers);
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

constexpr std::uint64_t kPassBits = 8;  // progress = tag << kPassBits | passes published

}  // namespace

PassPipeline::PassPipeline() : moonWorkers_(MoonWorkersForCores()) {}

PassPipeline::PassPipeline(int moonWorkers) : moonWorkers_(std::clamp(moonWorkers, 0, kMaxMoonWorkers)) {}

// Every field of the driver, the site and the Doppler values, bit for bit: what a day run
// starts from. The almanac's values are all formed anew by each pass, and every memo answers
// only for its argument's bits; a field added to these structs belongs here.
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
    // The bank is claimed (tag 0: nobody's run) and the Moon's workers let finish a pass they
    // may be on there before a slot is rewritten.
    bank.progress.store(0, std::memory_order_seq_cst);
    while (MoonBusyIn(day)) CpuRelax();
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
      if (moonSleepers_.load(std::memory_order_seq_cst) != 0) {
        std::lock_guard lock(mutex_);
        moonWake_.notify_all();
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

bool PassPipeline::MoonBusyIn(std::uint64_t day) const {
  for (int w = 0; w < moonWorkers_; ++w) {
    const std::uint64_t busy = moonBusy_[static_cast<std::size_t>(w)].load(std::memory_order_seq_cst);
    if (busy != 0 && (busy / 2) % 2 == day % 2) return true;
  }
  return false;
}

bool PassPipeline::NextMoonPass(int worker, MoonCursor& cursor, std::size_t& which) const {
  // The earliest run with a pass of this worker's computed and its Moon not yet: a run
  // replaced in its bank starts again from the worker's first pass.
  bool found = false;
  std::uint64_t best = 0;
  for (std::size_t b = 0; b < 2; ++b) {
    const std::uint64_t p = banks_[b].progress.load(std::memory_order_seq_cst);
    const std::uint64_t tag = p >> kPassBits;
    if (tag == 0) continue;
    if (tag != cursor.tags[b]) {
      cursor.tags[b] = tag;
      cursor.next[b] = worker;
    }
    const int computed = static_cast<int>(p & ((1u << kPassBits) - 1));
    if (cursor.next[b] < computed && (!found || tag < best)) {
      found = true;
      best = tag;
      which = b;
    }
  }
  return found;
}

void PassPipeline::MoonWork(std::stop_token stop, int worker) {
  MoonCursor cursor;
  std::atomic<std::uint64_t>& busy = moonBusy_[static_cast<std::size_t>(worker)];
  std::size_t b = 0;
  for (;;) {
    if (!NextMoonPass(worker, cursor, b)) {
      // Look for a while, then sleep until the worker publishes a pass.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
      bool found = false;
      for (int spins = 1; !(found = NextMoonPass(worker, cursor, b)); ++spins) {
        CpuRelax();
        if ((spins & 63) == 0 && (stop.stop_requested() || std::chrono::steady_clock::now() > deadline)) break;
      }
      if (!found) {
        std::unique_lock lock(mutex_);
        moonSleepers_.fetch_add(1, std::memory_order_seq_cst);
        const bool woken = moonWake_.wait(lock, stop, [&] { return NextMoonPass(worker, cursor, b); });
        moonSleepers_.fetch_sub(1, std::memory_order_relaxed);
        if (!woken) return;
      }
    }
    if (stop.stop_requested()) return;
    Bank& bank = banks_[b];
    const std::uint64_t tag = cursor.tags[b];
    // Busy first, then the run looked at again: the worker, which claims a bank before it
    // rewrites it, then waits for this pass to end.
    busy.store(tag, std::memory_order_seq_cst);
    if (bank.progress.load(std::memory_order_seq_cst) >> kPassBits == tag) {
      Slot& slot = bank.slots[static_cast<std::size_t>(cursor.next[b])];
      slot.pass.moon = ComputeMoonEvents(slot.state.almanac);
      slot.moonTag.store(tag, std::memory_order_release);
      cursor.next[b] += moonWorkers_;
    }
    busy.store(0, std::memory_order_seq_cst);
  }
}

void PassPipeline::WaitForPass(const Slot& slot, std::uint64_t tag) {
  // A pass takes microseconds: spin a little, then give the core away between looks.
  for (int spins = 0; slot.moonTag.load(std::memory_order_acquire) != tag; ++spins) {
    if (spins < 4000)
      CpuRelax();
    else
      std::this_thread::yield();
  }
}

void PassPipeline::Stop() {
  const auto end = [](std::jthread& t) {
    if (!t.joinable()) return;
    t.request_stop();
    t.join();
  };
  end(worker_);
  for (std::jthread& t : moonThreads_) end(t);
}

void PassPipeline::RunDay(Console& io, ProgramState& s) {
  if (moonWorkers_ == 0) {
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
    for (int w = 0; w < moonWorkers_; ++w) {
      moonThreads_[static_cast<std::size_t>(w)] = std::jthread([this, w](std::stop_token stop) { MoonWork(stop, w); });
    }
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
      Slot& slot = bank.slots[static_cast<std::size_t>(k - 1)];
      WaitForPass(slot, tag);
      slot.state.hardcopy = hardcopy;
      // The phase after the Moon's searches, here: the Moon's workers have the longest share.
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
