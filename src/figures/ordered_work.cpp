#include "figures/ordered_work.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace heliovel {
namespace {

// The workers' stacks: the hour pass and the true sky need a few kB; 8 MB each (the default)
// would cost address space for nothing.
constexpr std::size_t kWorkerStackBytes = std::size_t{2} << 20;

// What the workers and the delivering thread share.
struct Shared {
  std::mutex mutex;
  std::condition_variable slotFree;   // a worker may start a piece
  std::condition_variable pieceDone;  // the delivering thread may go on
  std::size_t count = 0;
  std::size_t slots = 0;
  std::size_t nextToTake = 0;     // the next piece a worker starts
  std::size_t nextToDeliver = 0;  // the piece the calling thread waits for
  std::vector<char> done;         // [slot] its piece is computed
  bool stop = false;
  std::exception_ptr failure;
  const std::function<void(std::size_t, std::size_t)>* produce = nullptr;
};

void WorkLoop(Shared& sh) {
  std::unique_lock lock(sh.mutex);
  for (;;) {
    // A piece may start once its slot has been delivered.
    sh.slotFree.wait(
        lock, [&] { return sh.stop || sh.nextToTake >= sh.count || sh.nextToTake < sh.nextToDeliver + sh.slots; });
    if (sh.stop || sh.nextToTake >= sh.count) return;
    const std::size_t piece = sh.nextToTake++;
    const std::size_t slot = piece % sh.slots;
    lock.unlock();
    try {
      (*sh.produce)(piece, slot);
    } catch (...) {
      lock.lock();
      if (!sh.failure) sh.failure = std::current_exception();
      sh.stop = true;
      sh.slotFree.notify_all();
      sh.pieceDone.notify_all();
      return;
    }
    lock.lock();
    sh.done[slot] = 1;
    // Only the delivering thread waits for a piece, and only for the next one.
    if (piece == sh.nextToDeliver) sh.pieceDone.notify_one();
  }
}

void* WorkerEntry(void* arg) {
  WorkLoop(*static_cast<Shared*>(arg));
  return nullptr;
}

}  // namespace

std::size_t WorkerCount() {
  std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // A process held to fewer cores (taskset) computes on those alone.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    cores = std::min<std::size_t>(cores, std::max(1, CPU_COUNT(&allowed)));
  }
  return cores;
}

std::size_t SlotCount(std::size_t workers) { return 2 * std::max<std::size_t>(workers, 1); }

void LimitMemoryForThreads() { mallopt(M_ARENA_MAX, 2); }

bool RunInOrder(std::size_t count, std::size_t workers, const std::function<void(std::size_t, std::size_t)>& produce,
                const std::function<bool(std::size_t, std::size_t)>& deliver) {
  workers = std::clamp<std::size_t>(workers, 1, std::max<std::size_t>(count, 1));
  if (workers == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      produce(i, 0);
      if (!deliver(i, 0)) return false;
    }
    return true;
  }
  Shared sh;
  sh.count = count;
  sh.slots = SlotCount(workers);
  sh.done.assign(sh.slots, 0);
  sh.produce = &produce;
  std::vector<pthread_t> threads;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kWorkerStackBytes);
  for (std::size_t t = 0; t < workers; ++t) {
    pthread_t id;
    // Without more threads the ones started (at least this one, below) do the work.
    if (pthread_create(&id, &attr, WorkerEntry, &sh) != 0) break;
    threads.push_back(id);
  }
  pthread_attr_destroy(&attr);
  if (threads.empty()) return RunInOrder(count, 1, produce, deliver);
  bool complete = true;
  std::exception_ptr deliverFailure;
  std::unique_lock lock(sh.mutex);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t slot = i % sh.slots;
    sh.pieceDone.wait(lock, [&] { return sh.done[slot] || sh.stop; });
    if (!sh.done[slot]) {
      complete = false;
      break;
    }
    lock.unlock();
    bool more = false;
    try {
      more = deliver(i, slot);
    } catch (...) {
      // The workers end before the failure is passed on.
      deliverFailure = std::current_exception();
    }
    lock.lock();
    sh.done[slot] = 0;
    ++sh.nextToDeliver;
    sh.slotFree.notify_one();
    if (!more) {
      complete = false;
      break;
    }
  }
  sh.stop = true;
  sh.slotFree.notify_all();
  lock.unlock();
  for (pthread_t id : threads) pthread_join(id, nullptr);
  if (deliverFailure) std::rethrow_exception(deliverFailure);
  if (sh.failure) std::rethrow_exception(sh.failure);
  return complete;
}

}  // namespace heliovel
