// The text form's spool: cells of every length come back as they went in, a run at a time,
// each band reading only its own segments; a spool that cannot be made says why.
#include "forms/row_spool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace heliovel {
namespace {

// Writes runs of cells to a RowSpool and reads them back through a callback. AppendSpoolCell packs
// cells into one string per segment, AppendRun stores those strings with a row count, and ReadRuns
// hands over the runs in the order they were appended until the callback returns false. A spool
// that cannot be made throws SpoolFailure from its constructor.
TEST(RowSpool, CellsOfEveryLengthComeBackInTheirSegments) {
  // Lengths about the varint's byte boundaries (127/128, 16383/16384) and an empty cell.
  const std::vector<std::size_t> lengths = {0, 1, 127, 128, 300, 16383, 16384, 70000};
  RowSpool spool;
  std::vector<std::vector<std::vector<std::string>>> runs;  // [run][segment][cell]
  for (std::size_t run = 0; run < 3; ++run) {
    std::vector<std::vector<std::string>> cells(3);
    std::vector<std::string> segments(3);
    for (std::size_t k = 0; k < 3; ++k) {
      for (std::size_t n : lengths) {
        // The letter moves with run and segment, a, b, c in run 0 and b, c, d in run 1, so a
        // mix-up of segments within a run shows.
        cells[k].push_back(std::string(n, static_cast<char>('a' + run + k)));
        AppendSpoolCell(segments[k], cells[k].back());
      }
    }
    spool.AppendRun(lengths.size(), segments);
    runs.push_back(cells);
  }
  ASSERT_EQ(spool.RunCount(), 3u);
  // The second pass reads the same spool again, so reading must not use it up.
  for (const std::vector<bool>& wanted : {std::vector<bool>{true, true, true}, std::vector<bool>{true, false, true}}) {
    std::size_t run = 0;
    const bool all = spool.ReadRuns(wanted, [&](std::size_t rows, const std::vector<std::string>& segments) {
      EXPECT_EQ(rows, lengths.size());
      for (std::size_t k = 0; k < 3; ++k) {
        if (!wanted[k]) {
          // A segment that was not asked for keeps its place as an empty string, so the indexes of
          // the others do not shift.
          EXPECT_TRUE(segments[k].empty());
          continue;
        }
        std::size_t at = 0;
        for (const std::string& cell : runs[run][k]) EXPECT_EQ(NextSpoolCell(segments[k], at), cell);
        // NextSpoolCell advances the offset past each cell, so after the last one it must stand
        // exactly at the end of the segment.
        EXPECT_EQ(at, segments[k].size());
      }
      ++run;
      return true;
    });
    EXPECT_TRUE(all);
    EXPECT_EQ(run, 3u);
  }
}

TEST(RowSpool, ReadingStopsWhenTheReaderDoes) {
  RowSpool spool;
  for (int run = 0; run < 4; ++run) spool.AppendRun(0, {std::string()});
  int seen = 0;
  // The callback returns true for the first run and false for the second, so two of the four runs
  // are seen.
  EXPECT_FALSE(spool.ReadRuns({true}, [&](std::size_t, const std::vector<std::string>&) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2);
}

TEST(RowSpool, AFolderThatIsNotThereIsNamedInTheFailure) {
  const char* old = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = old != nullptr ? old : "";
  setenv("TMPDIR", "/nonexistent/heliovel-spool", 1);
  try {
    RowSpool spool;
    ADD_FAILURE() << "a spool was made in a folder that is not there";
  } catch (const SpoolFailure& failure) {
    EXPECT_NE(failure.message.find("/nonexistent/heliovel-spool"), std::string::npos) << failure.message;
  }
  // An unset variable is not the same as an empty one, so it is removed again rather than set to
  // "".
  if (old != nullptr) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace heliovel
