// JSON Lines from the CSV: quoted fields, rows cut anywhere between writes, the number test.
#include "forms/json_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace heliovel {
namespace {

TEST(JsonLines, ObjectsFromRowsWrittenInPieces) {
  std::string out;
  JsonLines json([&out](std::string_view b) {
    out += b;
    return true;
  });
  // Row one's empty note and row two's empty when leave their keys out of the object, while Inf
  // and NaN become null. 007 stays a string because of its leading zeros, and -0 keeps its sign.
  const std::string csv =
      "name,value,when,note\r\n"
      "\"home, \"\"north\"\"\",-1.5e-07,1995-01-04T08:00:00Z,\r\n"
      "x,Inf,,\"two\r\nlines\"\r\n"
      "007,-0,NaN,\\\r\n";
  // Every cut of the text gives the same lines.
  for (std::size_t cut = 0; cut <= csv.size(); cut += 7) {
    out.clear();
    // A fresh object for each cut, since the first Put must carry its unfinished row, or even
    // header, into the second.
    JsonLines pieces([&out](std::string_view b) {
      out += b;
      return true;
    });
    // At cut 0 this piece is empty, and Put must still succeed.
    ASSERT_TRUE(pieces.Put(csv.substr(0, cut)));
    ASSERT_TRUE(pieces.Put(csv.substr(cut)));
    EXPECT_EQ(out,
              "{\"name\":\"home, \\\"north\\\"\",\"value\":-1.5e-07,\"when\":\"1995-01-04T08:00:00Z\"}\n"
              "{\"name\":\"x\",\"value\":null,\"note\":\"two\\u000d\\u000alines\"}\n"
              "{\"name\":\"007\",\"value\":-0,\"when\":null,\"note\":\"\\\\\"}\n")
        << cut;
  }
  (void)json;
}

TEST(JsonLines, NumbersAsJsonWritesThem) {
  struct Case {
    const char* text;
    bool number;
  };
  // JSON needs digits on both sides of a point and after an e, and allows no leading plus or extra
  // zero.
  const Case cases[] = {{"0", true},    {"-0", true},     {"12.5", true}, {"1e+21", true}, {"2E-3", true},
                        {"007", false}, {"1.", false},    {".5", false},  {"+1", false},   {"1995-01-04", false},
                        {"", false},    {"05:00", false}, {"1e", false},  {"Inf", false},  {"-", false}};
  for (const Case& c : cases) EXPECT_EQ(IsJsonNumber(c.text), c.number) << c.text;
}

TEST(JsonLines, AFailedWriteStopsIt) {
  int calls = 0;
  // The first write succeeds and the second fails.
  JsonLines json([&calls](std::string_view) { return ++calls > 1 ? false : true; });
  EXPECT_TRUE(json.Put("a\r\n1\r\n"));
  EXPECT_FALSE(json.Put("2\r\n3\r\n"));
  EXPECT_FALSE(json.Put("4\r\n"));
  // The third Put fails without calling the writer again, so the count stays at 2.
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace heliovel
