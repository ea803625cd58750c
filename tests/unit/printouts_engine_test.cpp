// The printouts' engine: runs of days computed on many threads and delivered in order, the
// figures of a run exactly those of one unbroken run, checked writes, and the CSV's words for
// values that are not numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "figures/ordered_work.h"
#include "figures/site_passes.h"
#include "figures/window_source.h"
#include "forms/csv_form.h"
#include "forms/output_sink.h"
#include "forms/printout.h"
#include "forms/text_form.h"
#include "support/printout_support.h"
#include "support/same_bits.h"

namespace heliovel {
namespace {

using heliovel_test::SameBits;
using heliovel_test::Site;

// Each piece writes its number into its slot, and the delivery reads it back. A slot handed to
// another piece before its delivery would show the wrong number. One worker, three, and sixteen
// must all give the same order.
TEST(OrderedWork, DeliversEveryPieceInOrderWhateverFinishesFirst) {
  for (std::size_t workers : {1u, 3u, 16u}) {
    const std::size_t count = 200;
    // Filled with count, 200, which is no piece's number (they run 0 to 199), so a slot delivered
    // without having been filled fails too.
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
          // A plain vector with no lock: the test counts on deliveries coming one at a time.
          delivered.push_back(piece);
          return true;
        });
    EXPECT_TRUE(all);
    ASSERT_EQ(delivered.size(), count) << workers;
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(delivered[i], i);
  }
}

// Two ways to end early: a delivery that returns false makes RunInOrder return false, while an
// exception from either callback comes out of the call itself.
TEST(OrderedWork, StopsAtAFalseDeliveryAndPassesOnFailures) {
  // Atomic because the pieces are computed on several threads at once; delivered is a plain
  // counter, since deliveries do not overlap.
  std::atomic<std::size_t> produced{0};
  std::size_t delivered = 0;
  EXPECT_FALSE(RunInOrder(
      10000, 8, [&](std::size_t, std::size_t) { ++produced; },
      [&](std::size_t piece, std::size_t) {
        ++delivered;
        // Pieces 0 to 3 return true and piece 4 false, so the fifth delivery is the last one.
        return piece < 4;
      }));
  EXPECT_EQ(delivered, 5u);
  // No more than the slots are computed ahead of the delivery.
  EXPECT_LE(produced.load(), 5 + SlotCount(8));
  // Throws in the middle of the work, on the producing side, with pieces before and after it.
  const auto failing = [](std::size_t piece, std::size_t) {
    if (piece == 50) throw std::runtime_error("piece 50");
  };
  EXPECT_THROW(RunInOrder(100, 4, failing, [](std::size_t, std::size_t) { return true; }), std::runtime_error);
  // Here the delivery throws, at the first piece it is given.
  EXPECT_THROW(RunInOrder(
                   100, 4, [](std::size_t, std::size_t) {},
                   [](std::size_t piece, std::size_t) -> bool { throw std::runtime_error(std::to_string(piece)); }),
               std::runtime_error);
}

// Runs of days each begun a day early give the passes of one unbroken run, bit for bit.
TEST(WindowSource, RunsOfDaysAreOneUnbrokenRun) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33), Site(19.82, 155.47, 13796)};
  const CivilDate first{1995, 3, 20};
  const CivilDate last{1995, 11, 5};
  const WindowSource source(sites, first, last, 10, false);
  // With a single run there would be no seam between runs, and the comparison would prove nothing.
  ASSERT_GT(source.RunCount(), 1u);
  std::vector<std::vector<HourFigures>> unbroken(sites.size());
  for (std::size_t s = 0; s < sites.size(); ++s) {
    SitePasses run(sites[s]);
    // The day before the window is run for its effect on the state SitePasses carries from day to
    // day; its figures are dropped.
    run.RunDay(AddDays(first, -1));
    for (CivilDate d = first; d <= last; d = AddDays(d, 1)) {
      for (const HourFigures& f : run.RunDay(d)) unbroken[s].push_back(f);
    }
  }
  // One counter a slot, so that runs computed side by side do not write to the same one. The
  // delivery adds it to the total and zeroes it before the slot serves another run.
  std::vector<std::size_t> compared(source.Slots(), 0);
  std::size_t total = 0;
  source.ForEachRun(
      [&](const RunView& v, std::size_t slot) {
        for (std::size_t s = 0; s < sites.size(); ++s) {
          for (std::size_t i = 0; i < 24 * v.days; ++i) {
            const HourFigures& a = v.passes[s][i];
            // firstDay counts from the window's first day: pass 5 of a run with firstDay 10 is
            // entry 24 * 10 + 5 = 245 of the unbroken run.
            const HourFigures& b = unbroken[s][24 * v.firstDay + i];
            EXPECT_TRUE(SameBits(a, b)) << "site " << s + 1 << " pass " << 24 * v.firstDay + i;
            ++compared[slot];
          }
        }
      },
      [&](std::size_t, std::size_t slot) {
        total += compared[slot];
        compared[slot] = 0;
        return true;
      });
  // Catches a run left out or cut short, which the comparisons alone would not notice: 231 days of
  // 24 passes at 3 sites make 16632.
  EXPECT_EQ(total, unbroken[0].size() * sites.size());
}

// The streamed forms are those of the same window held in memory.
TEST(WindowSource, StreamedFormsAreTheFormsInMemory) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33), Site(51.48, 360, 150)};
  for (PrintoutKind kind : {PrintoutKind::kScan, PrintoutKind::kOverview}) {
    Printout p;
    p.kind = kind;
    p.figures = ComputeWindow(sites, {1996, 1, 1}, {1996, 6, 30}, 10);
    const WindowSource source(sites, {1996, 1, 1}, {1996, 6, 30}, 10, false);
    std::string csv;
    std::string text;
    // The comma expression appends the block and then yields true, which tells the writer to go
    // on.
    EXPECT_TRUE(WriteCsv(source, kind, [&](std::string_view b) { return csv += b, true; }));
    const TextPrintout t(source, kind, std::nullopt);
    EXPECT_TRUE(WriteText(t, [&](std::string_view b) { return text += b, true; }));
    EXPECT_EQ(csv, CsvForm(p));
    EXPECT_EQ(text, TextForm(p));
  }
}

// Sites share their UTC instants' true sky: every change is still the one of its own pass.
TEST(WindowSource, SharedTrueSkyIsEachPassOwn) {
  if (!TrueSkyAvailable()) GTEST_SKIP() << "built without the true sky";
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33), Site(42, 71, 10),
                                           Site(-33.87, -151.21, 190)};
  const WindowFigures w = ComputeWindow(sites, {1995, 4, 20}, {1995, 5, 3}, 10, true);
  for (std::size_t s = 0; s < sites.size(); ++s) {
    for (std::size_t i = 0; i < w.PassCount(); ++i) {
      // The pass's own meridian is handed over, since daylight time can change it within the
      // window. Index 25 is the second date's hour 2: hours count from 1, indices from 0.
      const TrueSkyChange own =
          PassTrueSkyChange(w.sites[s], w.dates[i / 24], static_cast<int>(i % 24) + 1, w.passes[s][i].zoneMeridianDeg);
      // Compares bytes, not values: 0 and -0 would differ, and a NaN matches one of the same bits.
      EXPECT_EQ(std::memcmp(&own, &w.trueSky[s][i], sizeof own), 0) << "site " << s + 1 << " pass " << i;
    }
  }
}

TEST(OutputSink, ALostReaderIsAFailedWrite) {
  // Without this, writing to a pipe that has no reader would raise SIGPIPE, which by default ends
  // the whole test program.
  IgnoreBrokenPipes();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  OutputSink out(fds[1]);
  // Succeeds although the reader is gone, because nothing has reached the pipe yet. The loss shows
  // at the flush, so a caller must check that as well.
  EXPECT_TRUE(out.Write("a few bytes stay in the buffer"));
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(out.Error(), EPIPE);
  // The failure lasts: once a flush has failed, later writes are refused too.
  EXPECT_FALSE(out.Write("and nothing more is taken"));
  ::close(fds[1]);
}

TEST(PrintoutCsv, ValuesThatAreNotNumbersAreWords) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ShortestText(kInf), "Inf");
  EXPECT_EQ(ShortestText(-kInf), "-Inf");
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  // A NaN can carry a sign bit; it must not show up as "-NaN".
  EXPECT_EQ(ShortestText(-std::numeric_limits<double>::quiet_NaN()), "NaN");
  // An elevation whose square overflows: the corrected distances and the Doppler velocity
  // are not numbers.
  Printout p;
  // 1e308 is itself a finite double, but its square is far past the largest, about 1.8e308, and
  // becomes infinite.
  p.figures = ComputeWindow({Site(46, 124, 1e308)}, {1995, 1, 1}, {1995, 1, 1}, 10);
  const std::vector<std::string> lines = heliovel_test::Lines(CsvForm(p));
  // One heading line and the 24 passes of a single day; lines[1] is the first pass.
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_NE(lines[1].find(",NaN,NaN,NaN,NaN"), std::string::npos) << lines[1];
  // A lower-case "nan" would mean that some value was written by another route than ShortestText.
  EXPECT_EQ(lines[1].find("nan"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace heliovel
