// The printouts' output: a reader that went away is a failed write, with its error kept.
#include "forms/output_sink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

namespace heliovel {
namespace {

TEST(OutputSink, ALostReaderIsAFailedWrite) {
  IgnoreBrokenPipes();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  OutputSink out(fds[1]);
  EXPECT_TRUE(out.Write("a few bytes stay in the buffer"));
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(out.Error(), EPIPE);
  EXPECT_FALSE(out.Write("and nothing more is taken"));
  ::close(fds[1]);
}

}  // namespace
}  // namespace heliovel
