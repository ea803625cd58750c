// The rig address [HOST][:PORT]: what is taken, with the defaults, and what is turned away.
#include "radio/rig_address.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace heliovel {
namespace {

// Feeds ParseRigAddress a table of texts it must accept and a table of texts it must refuse. The
// parser returns a variant: a RigAddress when the text is taken, or a string with the reason when
// it is not, so both tests assert which one is held before they read it. Accepted addresses also
// go through Shown, which must write the host and port out in full, whatever the text left to the
// defaults.
struct Taken {
  const char* text;
  const char* host;
  int port;
  // The host is kept without brackets and Shown puts them back, so "[::1]" gives the host "::1"
  // and is shown as "[::1]:4532".
  const char* shown;
};

TEST(RigAddress, TakesEachWayOfWritingIt) {
  // Host and port default independently: "" takes both defaults, ":4534" only the host. Ports 1
  // and 65535 are the two ends of the accepted range.
  const Taken cases[] = {
      {"", "localhost", 4532, "localhost:4532"},
      {"127.0.0.1", "127.0.0.1", 4532, "127.0.0.1:4532"},
      {":4534", "localhost", 4534, "localhost:4534"},
      {"rig-host.example.org:1", "rig-host.example.org", 1, "rig-host.example.org:1"},
      {"192.168.1.20:65535", "192.168.1.20", 65535, "192.168.1.20:65535"},
      {"[::1]", "::1", 4532, "[::1]:4532"},
      {"[::1]:4536", "::1", 4536, "[::1]:4536"},
      {"[fe80::1:2]:4532", "fe80::1:2", 4532, "[fe80::1:2]:4532"},
      {"[::ffff:127.0.0.1]:99", "::ffff:127.0.0.1", 99, "[::ffff:127.0.0.1]:99"},
      {"RIG", "RIG", 4532, "RIG:4532"},
  };
  for (const Taken& c : cases) {
    const auto parsed = ParseRigAddress(c.text);
    // The streamed message is evaluated only when the assertion fails, so std::get for the string
    // does not throw on an accepted address.
    ASSERT_TRUE(std::holds_alternative<RigAddress>(parsed)) << c.text << ": " << std::get<std::string>(parsed);
    const RigAddress& a = std::get<RigAddress>(parsed);
    EXPECT_EQ(a.host, c.host) << c.text;
    EXPECT_EQ(a.port, c.port) << c.text;
    EXPECT_EQ(Shown(a), c.shown) << c.text;
  }
}

struct TurnedAway {
  // A std::string, because one row has a NUL inside it; as a C string that row would end at "ho"
  // and lose the character under test.
  std::string text;
  const char* reason;
};

TEST(RigAddress, TurnsAwayWhatIsNotAnAddress) {
  // The last row has four labels of 63 characters and three dots, 255 in all: each label is within
  // its own limit, so only the 253 limit on the whole name can refuse it.
  const TurnedAway cases[] = {
      {":", "the port is missing after ':'"},
      {"host:", "the port is missing after ':'"},
      {"host:0", "the port must be a number from 1 to 65535"},
      {"host:65536", "the port must be a number from 1 to 65535"},
      {"host:04532", "the port must be a number from 1 to 65535"},
      {"host:4532000", "the port must be a number from 1 to 65535"},
      {"host:+4532", "the port may hold only decimal digits"},
      {"host:45 32", "the port may hold only decimal digits"},
      {"host:4532\n", "the port may hold only decimal digits"},
      {"::1", "an IPv6 address must be written in brackets"},
      {"host:1:2", "an IPv6 address must be written in brackets"},
      {"[::1", "the IPv6 address lacks its closing ']'"},
      {"[::1]4532", "only ':PORT' may follow the IPv6 address"},
      {"[]", "the IPv6 address is not well formed"},
      {"[1:2:3]", "the IPv6 address is not well formed"},
      {"[::1%lo]", "the IPv6 address may hold only hex digits, ':' and '.'"},
      {"[host]", "the IPv6 address may hold only hex digits, ':' and '.'"},
      {"host name", "the host name may hold only letters, digits, '-' and '.'"},
      {"host\r", "the host name may hold only letters, digits, '-' and '.'"},
      {std::string("ho\0st", 5), "the host name may hold only letters, digits, '-' and '.'"},
      {"rig_host", "the host name may hold only letters, digits, '-' and '.'"},
      {"host..org", "the host name has an empty label"},
      {".host", "the host name has an empty label"},
      {"host.", "the host name has an empty label"},
      {"-host", "a label of the host name begins or ends with '-'"},
      {"host-:4532", "a label of the host name begins or ends with '-'"},
      {std::string(64, 'a'), "a label of the host name is longer than 63 characters"},
      {std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(63, 'd'),
       "the host name is longer than 253 characters"},
  };
  for (const TurnedAway& c : cases) {
    const auto parsed = ParseRigAddress(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    EXPECT_EQ(std::get<std::string>(parsed), c.reason) << c.text;
  }
}

}  // namespace
}  // namespace heliovel
