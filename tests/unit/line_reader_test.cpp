// Answer lines read from a file descriptor: a long line costs its length once.
#include "textio/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using heliovel::FdLineReader;
using heliovel::ReadStatus;

// Feeds text into a pipe in pieces of `piece` bytes from a thread of its own, and reads
// its lines with FdLineReader; gives the reader after the lines were read.
struct PipedLines {
  std::vector<std::string> lines;
  std::size_t searched = 0;
  double seconds = 0;
};

PipedLines ReadPiped(const std::string& text, std::size_t piece) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    for (std::size_t at = 0; at < text.size(); at += piece) {
      const std::size_t n = std::min(piece, text.size() - at);
      std::size_t done = 0;
      while (done < n) {
        const ssize_t w = ::write(fds[1], text.data() + at + done, n - done);
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
      }
    }
    ::close(fds[1]);
  });
  PipedLines result;
  const auto start = std::chrono::steady_clock::now();
  {
    FdLineReader reader(fds[0], false);
    std::string line;
    for (ReadStatus status;
         (status = reader.ReadLine(line, {})) == ReadStatus::kLine || status == ReadStatus::kTooLong;)
      result.lines.push_back(status == ReadStatus::kLine ? line : "<too long>");
    result.searched = reader.BytesSearched();
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  writer.join();
  ::close(fds[0]);
  return result;
}

TEST(FdLineReader, LongLinesAreSearchedOnceAndKeptUpToTheCap) {
  // 64 MB in 64 kB pieces: a search that started again at the line's start after every
  // read would look at about 32 GB. A line past the cap is read to its end and dropped
  // (kTooLong, shown here as "<too long>"), in or without its line end; the cap itself is
  // kept.
  const std::size_t size = std::size_t{64} << 20;
  std::string text(size, '7');
  text += "\r\nshort\n" + std::string(heliovel::kLongestAnswerLine, 'c') + "\r\n" +
          std::string(heliovel::kLongestAnswerLine + 1, 'd') + "\nlast\n" + std::string(size, 'e');
  const PipedLines got = ReadPiped(text, 64 * 1024);
  ASSERT_EQ(got.lines.size(), 6u);
  EXPECT_TRUE(got.lines[0] == "<too long>");
  EXPECT_EQ(got.lines[1], "short");
  EXPECT_EQ(got.lines[2].size(), heliovel::kLongestAnswerLine);
  EXPECT_TRUE(got.lines[3] == "<too long>");
  EXPECT_EQ(got.lines[4], "last");
  EXPECT_TRUE(got.lines[5] == "<too long>");
  EXPECT_LE(got.searched, text.size());
  EXPECT_LT(got.seconds, 30.0);  // a generous bound; the quadratic search takes minutes under sanitizers
}

TEST(FdLineReader, ManyLinesAndLineEndsAcrossPieces) {
  // Line ends that fall at every position of a piece: each line whole, each byte searched once.
  std::string text;
  std::vector<std::string> want;
  for (int i = 0; i < 5000; ++i) {
    want.push_back(std::string(static_cast<std::size_t>(i % 97), 'a' + i % 26));
    text += want.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  for (std::size_t piece : {1u, 7u, 4096u}) {
    SCOPED_TRACE(piece);
    const PipedLines got = ReadPiped(text, piece);
    EXPECT_EQ(got.lines, want);
    EXPECT_LE(got.searched, text.size());
  }
}

}  // namespace
