// Runs of work on many threads delivered in order: every piece once and in its turn whatever
// finishes first, a stop at a false delivery, and a failure passed on.
#include "figures/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace heliovel {
namespace {

TEST(OrderedWork, DeliversEveryPieceInOrderWhateverFinishesFirst) {
  for (std::size_t workers : {1u, 3u, 16u}) {
    const std::size_t count = 200;
    std::vector<std::size_t> slotPiece(SlotCount(workers), count);
    std::vector<std::size_t> delivered;
    const bool all = RunInOrder(
        count, workers,
        [&](std::size_t piece, std::size_t slot) {
          // Early pieces take longest, so that later ones finish first.
          if (piece % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
          slotPiece[slot] = piece;
        },
        [&](std::size_t piece, std::size_t slot) {
          EXPECT_EQ(slotPiece[slot], piece);
          delivered.push_back(piece);
          return true;
        });
    EXPECT_TRUE(all);
    ASSERT_EQ(delivered.size(), count) << workers;
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(delivered[i], i);
  }
}

TEST(OrderedWork, StopsAtAFalseDeliveryAndPassesOnFailures) {
  std::atomic<std::size_t> produced{0};
  std::size_t delivered = 0;
  EXPECT_FALSE(RunInOrder(
      10000, 8, [&](std::size_t, std::size_t) { ++produced; },
      [&](std::size_t piece, std::size_t) {
        ++delivered;
        return piece < 4;
      }));
  EXPECT_EQ(delivered, 5u);
  // No more than the slots are computed ahead of the delivery.
  EXPECT_LE(produced.load(), 5 + SlotCount(8));
  const auto failing = [](std::size_t piece, std::size_t) {
    if (piece == 50) throw std::runtime_error("piece 50");
  };
  EXPECT_THROW(RunInOrder(100, 4, failing, [](std::size_t, std::size_t) { return true; }), std::runtime_error);
  EXPECT_THROW(RunInOrder(
                   100, 4, [](std::size_t, std::size_t) {},
                   [](std::size_t piece, std::size_t) -> bool { throw std::runtime_error(std::to_string(piece)); }),
               std::runtime_error);
}

}  // namespace
}  // namespace heliovel
