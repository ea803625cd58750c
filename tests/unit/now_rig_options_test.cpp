// `now --rig`: the options that keep a receiver on frequency, taken and refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/request.h"
#include "figures/window.h"

namespace heliovel {
namespace {

// Runs printout command lines through ParsePrintoutRequest and checks the fields of a rig request
// that is taken and the start of the message when one is refused. Now() puts the command and a
// first site before the words of a case, so a case with its own --site gives more than one site.
// Rows whose outcome depends on the true sky are chosen at run time by TrueSkyAvailable().
std::vector<std::string> Now(std::vector<std::string> rest) {
  rest.insert(rest.begin(), {"now", "--site", "46,124"});
  return rest;
}

TEST(NowRigOptions, TakesTheRigTheFigureAndTheStep) {
  // Every row of the table below passes --track, which a build without the true sky refuses, so
  // none of them could be taken there.
  if (!TrueSkyAvailable()) GTEST_SKIP() << "--track needs the true sky (ERFA)";
  const PrintoutRequest plain = ParsePrintoutRequest(Now({"--watch"}));
  EXPECT_FALSE(plain.rig);
  struct Case {
    std::vector<std::string> rest;
    const char* shown;
    TrackFigure track;
    int every;
  };
  // The first row leaves out --every and expects a step of 1 second. An empty --rig= gives
  // localhost and port 4532, and [::1] alone gets the same port. The echo row adds a second --site
  // to the one from Now().
  const Case cases[] = {
      {{"--watch", "--freq", "1296", "--rig", "127.0.0.1:4534", "--track", "moon"},
       "127.0.0.1:4534",
       TrackFigure::kMoon,
       1},
      {{"--rig=", "--watch", "--freq", "10368", "--track", "sun", "--every", "3600"},
       "localhost:4532",
       TrackFigure::kSun,
       3600},
      {{"--site", "40.7,74", "--rig", "[::1]", "--watch", "--freq", "1296", "--track=echo", "--every=5"},
       "[::1]:4532",
       TrackFigure::kEcho,
       5},
  };
  for (const Case& c : cases) {
    const PrintoutRequest r = ParsePrintoutRequest(Now(c.rest));
    // This must stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(r.rig) << c.shown;
    EXPECT_EQ(Shown(*r.rig), c.shown);
    EXPECT_EQ(r.track, c.track) << c.shown;
    EXPECT_EQ(r.everySeconds, c.every) << c.shown;
  }
}

TEST(NowRigOptions, RefusesWhatDoesNotFit) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<std::string> rig = {"--watch", "--freq", "1296", "--rig", ":4532"};
  // Works on a copy of `rig`, so no case sees the words added by another. The base has no --track,
  // which is why with({}) can show that refusal.
  auto with = [&rig](std::vector<std::string> more) {
    std::vector<std::string> rest = rig;
    rest.insert(rest.end(), more.begin(), more.end());
    return Now(rest);
  };
  // These rows hold in either build. Several break two rules at once: `--every 0` comes without
  // --track, yet the bad value is the one reported. The escape character in the host must come
  // back as the four visible characters \x1b.
  std::vector<Case> cases = {
      {Now({"--rig", "host:0"}),
       "bad address 'host:0' for --rig: the port must be a number from 1 to 65535 ([HOST][:PORT], IPv6 in brackets)"},
      {Now({"--rig", "::1"}), "bad address '::1' for --rig: an IPv6 address must be written in brackets"},
      {Now({"--rig", "host\x1b[2J"}), "bad address 'host\\x1b[2J' for --rig: the host name may hold only"},
      {Now({"--rig"}), "option '--rig' needs a value"},
      {with({"--track", "venus"}), "bad value 'venus' for --track: sun, moon or echo is needed"},
      {with({"--every", "0"}), "bad value '0' for --every: a whole number of seconds from 1 to 3600 is needed"},
      {with({"--every", "3601"}), "bad value '3601' for --every"},
      {with({"--every", "1.5"}), "bad value '1.5' for --every"},
      {Now({"--watch", "--freq", "1296", "--every", "5"}), "option '--every' needs --rig"},
      {Now({"--freq", "1296", "--rig", ":4532"}), "option '--rig' needs --watch"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--rig", ":4532"},
       "option '--rig' belongs to 'heliovel now'"},
      {{"overview", "--site", "46,124", "--track", "moon"}, "option '--track' belongs to 'heliovel now'"},
  };
  if (TrueSkyAvailable()) {
    cases.push_back({Now({"--watch", "--freq", "1296", "--track", "moon"}), "option '--track' needs --rig"});
    cases.push_back({Now({"--watch", "--rig", ":4532", "--track", "moon"}), "option '--rig' needs --freq"});
    cases.push_back({with({}), "option '--rig' needs --track"});
    // Now() already gives one site, so these two make three, one more than an echo path can use.
    cases.push_back({with({"--track", "echo", "--site", "40.7,74", "--site", "1,1"}),
                     "option '--track echo' takes one site (there and back) or two (from one to the other)"});
  } else {
    cases.push_back({with({"--track", "moon"}), "option '--track' is not available: this heliovel was built without"});
  }
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    try {
      ParsePrintoutRequest(c.args);
      ADD_FAILURE() << "accepted: " << joined;
    } catch (const RequestError& e) {
      // Only as many characters as the row holds are compared, so a row may stop early: "bad value
      // '3601' for --every" matches whatever explanation follows.
      EXPECT_EQ(e.message.substr(0, std::string(c.message).size()), c.message) << joined;
    }
  }
}

}  // namespace
}  // namespace heliovel
