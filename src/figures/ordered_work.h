#pragma once
// Work cut into numbered pieces, done on every core and handed back in order: the pieces
// are computed ahead of the one being written, at most a few per worker, so that memory stays
// bounded whatever the number of pieces.
#include <cstddef>
#include <functional>

namespace heliovel {

// WorkerCount: the threads the printouts compute on, one per core
// (std::thread::hardware_concurrency, fewer when the process is held to fewer cores).
std::size_t WorkerCount();

// RunInOrder: calls produce(i, slot) for every piece i from 0 to count - 1 on up to
// `workers` threads, and deliver(i, slot) on the calling thread for i = 0, 1, ... in order,
// each slot (0 to SlotCount(workers) - 1) reused once its piece is delivered. deliver
// returns false to stop: no further piece is delivered and the workers end after their
// current piece. Returns true when every piece was delivered. An exception thrown by produce
// is passed on to the caller once the workers have ended. With workers 1 everything runs on
// the calling thread.
bool RunInOrder(std::size_t count, std::size_t workers,
                const std::function<void(std::size_t piece, std::size_t slot)>& produce,
                const std::function<bool(std::size_t piece, std::size_t slot)>& deliver);

// SlotCount: the pieces RunInOrder keeps at once for that many workers.
std::size_t SlotCount(std::size_t workers);

// LimitMemoryForThreads: keeps the C library from reserving a heap per thread (64 MB of
// address space each), so that a printout on many cores stays within a modest ulimit -v.
void LimitMemoryForThreads();

}  // namespace heliovel
