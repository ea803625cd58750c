// What the printout commands accept: sites and options, and the one-line refusals of
// everything else.
#include "commands/request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/printout_options.h"

namespace heliovel {
namespace {

// The words as the parser takes them: the command first, with no program name before it.
std::vector<std::string> Args(std::initializer_list<const char*> words) { return {words.begin(), words.end()}; }

// One long scan line sets its options to values that differ from the defaults wherever it can, so
// an option read but not stored would show. The second request leaves them out and checks the
// defaults. Numbers are compared exactly: parsed text must give the same double as the literal in
// the source.
TEST(PrintoutRequest, ReadsEveryOption) {
  // Both spellings are mixed on purpose, "--site value" and "--site=value", even for the same
  // option, and --site is given twice because it adds to a list. Most other options are refused
  // when repeated.
  const PrintoutRequest r = ParsePrintoutRequest(Args({"scan",
                                                       "--site",
                                                       "46,124,0",
                                                       "--site=40.7,74,33",
                                                       "--around",
                                                       "aphelion",
                                                       "--year=1996",
                                                       "--before",
                                                       "3",
                                                       "--after",
                                                       "0",
                                                       "--apsis",
                                                       "classic",
                                                       "--format",
                                                       "csv",
                                                       "--clock=zone",
                                                       "--match",
                                                       "2.5",
                                                       "--match-on",
                                                       "doppler",
                                                       "--plot",
                                                       "a.svg",
                                                       "--printer",
                                                       "|lp -d x",
                                                       "--printer-timeout",
                                                       "2.5",
                                                       "--freq=1420.405752"}));
  EXPECT_EQ(r.kind, PrintoutKind::kScan);
  // Must hold before sites[1] is read below; the rest of the checks do not depend on one another.
  ASSERT_EQ(r.sites.size(), 2u);
  EXPECT_EQ(r.sites[1].latitudeDeg, 40.7);
  EXPECT_EQ(r.sites[1].longitudeDeg, 74);
  EXPECT_EQ(r.sites[1].elevationFeet, 33);
  EXPECT_EQ(r.around, Apsis::kAphelion);
  EXPECT_EQ(r.year, 1996);
  EXPECT_EQ(r.daysBefore, 3);
  // Zero days is a real value here and must not be taken for "not given", which would make it 10.
  EXPECT_EQ(r.daysAfter, 0);
  EXPECT_EQ(r.apsis, ApsisModel::kClassic);
  EXPECT_EQ(r.format, OutputFormat::kCsv);
  EXPECT_EQ(r.clock, RowClock::kZone);
  EXPECT_EQ(r.matchKmh, 2.5);
  EXPECT_EQ(r.matchOn, MatchKind::kDoppler);
  EXPECT_EQ(r.plotPath, "a.svg");
  // The target is kept whole, with its leading bar and its blanks; the parser does not split it
  // into words.
  EXPECT_EQ(r.printerTarget, "|lp -d x");
  EXPECT_EQ(r.printerTimeoutSeconds, 2.5);
  EXPECT_EQ(r.freqMhz, 1420.405752);

  // The least an overview needs: a site without elevation and a window. What is checked below is
  // therefore the defaults.
  const PrintoutRequest o =
      ParsePrintoutRequest(Args({"overview", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-01"}));
  EXPECT_EQ(o.kind, PrintoutKind::kOverview);
  EXPECT_EQ(o.sites[0].elevationFeet, 0);
  // The last day belongs to the window, so equal dates make a window of one day. Only a last date
  // before the first is refused as empty.
  EXPECT_EQ(o.from, o.to);
  EXPECT_EQ(o.format, OutputFormat::kText);
  EXPECT_EQ(o.clock, RowClock::kUtc);
  EXPECT_EQ(o.matchKmh, 10);
  EXPECT_EQ(o.matchOn, MatchKind::kDoppler);
  // Flags are off, and the two values without a default, the frequency and the printer's timeout,
  // are absent.
  EXPECT_FALSE(o.trueSky || o.moon || o.watch || o.freqMhz || o.printerTimeoutSeconds);
  const PrintoutRequest a = ParsePrintoutRequest(
      Args({"scan", "--site", "1,1", "--around", "perihelion", "--year", "1995", "--apsis=classic"}));
  // Ten days on either side of the apsis day, 21 days in all, when neither --before nor --after is
  // given.
  EXPECT_EQ(a.daysBefore, 10);
  EXPECT_EQ(a.daysAfter, 10);
  // Help is answered without a site or a window, so the check for what is missing must not come
  // before it.
  EXPECT_TRUE(ParsePrintoutRequest(Args({"scan", "--help"})).help);
  EXPECT_TRUE(ParsePrintoutRequest(Args({"now", "-h"})).help);
  // --help anywhere is answered, whatever mistakes stand before or after it.
  for (const auto& args : std::vector<std::vector<std::string>>{{"overview", "--help", "--bogus"},
                                                                {"overview", "--bogus", "--help"},
                                                                {"scan", "--year", "x", "--help"},
                                                                {"scan", "--format", "csv", "--format", "text", "-h"},
                                                                {"now", "stray", "--help", "--site"}}) {
    // Help counts where it stands as an option. Right after an option that takes a value it is
    // that value, and after "--" it is an argument; the refusals below hold both cases. A plain
    // search of the words for "--help" would get those wrong.
    EXPECT_TRUE(ParsePrintoutRequest(args).help) << testing::PrintToString(args);
  }
  // "--" ends the options; nothing after it, nothing refused.
  EXPECT_FALSE(ParsePrintoutRequest(Args({"now", "--site", "46,124", "--"})).help);

  // The now printout takes no window, so sites alone are enough, and --watch is accepted here
  // while scan refuses it.
  const PrintoutRequest n =
      ParsePrintoutRequest(Args({"now", "--site", "46,124", "--site", "40.7,74", "--format", "csv", "--watch"}));
  EXPECT_EQ(n.kind, PrintoutKind::kNow);
  EXPECT_EQ(n.sites.size(), 2u);
  EXPECT_EQ(n.format, OutputFormat::kCsv);
  EXPECT_TRUE(n.watch);
  // Pins the names and also their order, since whole vectors are compared.
  EXPECT_EQ(PrintoutCommands(), (std::vector<std::string>{"scan", "overview", "now", "matches"}));
}

// The figures of the real sky: asked for and matched on, or, without ERFA, refused; --around
// centres on the real apsis where the true sky is built, else on the classic one.
TEST(PrintoutRequest, RealSkyOptions) {
  // Leaves --apsis out, so that what is read back is the default, which depends on how the program
  // was built.
  const PrintoutRequest around =
      ParsePrintoutRequest(Args({"scan", "--site", "46,124", "--around", "perihelion", "--year", "1995"}));
  EXPECT_EQ(around.apsis, TrueSkyAvailable() ? ApsisModel::kReal : ApsisModel::kClassic);
  // A command line and what it must set where the true sky is built; where it is not, the same
  // line must be refused and the other fields go unused.
  struct Case {
    std::vector<std::string> args;
    bool moon, trueSky;
    MatchKind matchOn;
  };
  // Asking for the real apsis turns on neither the Moon nor the true sky, and asking for both of
  // those leaves the matching on the Doppler velocity. In the third line --match-on=true-sky
  // stands before the --true-sky it needs, so that need can be checked only once the whole line is
  // read.
  const std::vector<Case> cases = {
      {{"scan", "--site", "46,124", "--around", "perihelion", "--year", "1995", "--apsis", "real"},
       false,
       false,
       MatchKind::kDoppler},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--moon", "--match-on", "moon"},
       true,
       false,
       MatchKind::kMoon},
      {{"overview", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--match-on=true-sky",
        "--true-sky"},
       false,
       true,
       MatchKind::kTrueSky},
      {{"now", "--site", "46,124", "--moon", "--true-sky"}, true, true, MatchKind::kDoppler},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    // Without ERFA the four lines must all fail, each for an option that needs the real sky. The
    // refusal is looked for by its words, so that a failure for some other reason does not pass.
    if (!TrueSkyAvailable()) {
      try {
        ParsePrintoutRequest(c.args);
        // Reached only if the parser returned. It records the failure without ending the test, so
        // the remaining cases still run.
        ADD_FAILURE() << "accepted without ERFA";
      } catch (const RequestError& e) {
        EXPECT_NE(e.message.find("built without ERFA"), std::string::npos) << e.message;
      }
      continue;
    }
    const PrintoutRequest r = ParsePrintoutRequest(c.args);
    EXPECT_EQ(r.moon, c.moon);
    EXPECT_EQ(r.trueSky, c.trueSky);
    EXPECT_EQ(r.matchOn, c.matchOn);
    // Only the first line has --around; the others name their dates, and their apsis is left
    // unchecked.
    if (r.around) {
      EXPECT_EQ(r.apsis, ApsisModel::kReal);
    }
  }
}

TEST(PrintoutRequest, SitesAsTheDialogueTakesThemButNoSilentDefaults) {
  // What a site's text must become: degrees north, degrees west, and feet. Southern latitudes and
  // eastern longitudes are negative, and zone is empty where none is named.
  struct Case {
    const char* site;
    double lat, lon, elevation;
    const char* zone;
  };
  // The plain numbers include the ends of their ranges, 90 and 360, a plus sign and an exponent.
  // Letters set the sign: 33.87S gives -33.87 and 151.21E gives -151.21. A longitude of 359.5
  // stays as it is and is not folded to -0.5. An elevation in metres is turned into feet, 58m into
  // 58 / 0.3048, about 190.29.
  const Case good[] = {{"46,124", 46, 124, 0, ""},
                       {"46,124,0", 46, 124, 0, ""},
                       {"0.5,359.5,-1200", 0.5, 359.5, -1200, ""},
                       {"90,360,1e4", 90, 360, 10000, ""},
                       {"+40.7,74,33", 40.7, 74, 33, ""},
                       // The forms of every hemisphere, elevation units and a zone.
                       {"33.87S,151.21E,58m", -33.87, -151.21, 58 / 0.3048, ""},
                       {"-33.87,-151.21,190", -33.87, -151.21, 190, ""},
                       {"52.52N,13.40E,34m,Europe/Berlin", 52.52, -13.40, 34 / 0.3048, "Europe/Berlin"}};
  for (const Case& c : good) {
    const SiteSpec s = ParseSite(c.site);
    EXPECT_EQ(s.site.latitudeDeg, c.lat) << c.site;
    EXPECT_EQ(s.site.longitudeDeg, c.lon) << c.site;
    // Exact equality also fixes the arithmetic: metres are divided by 0.3048, and multiplying by a
    // rounded 3.28084 would miss the last digits.
    EXPECT_EQ(s.site.elevationFeet, c.elevation) << c.site;
    EXPECT_EQ(s.zone, c.zone) << c.site;
  }
  // The request keeps each site's zone beside its classic site, in the order given.
  const PrintoutRequest r =
      ParsePrintoutRequest(Args({"scan", "--site", "46,124", "--site", "52.52N,13.40E,Europe/Berlin", "--from",
                                 "1995-07-01", "--to", "1995-07-01"}));
  ASSERT_EQ(r.sites.size(), 2u);
  // The two lists run side by side: the same index is the same site in both, and code that adds or
  // reorders sites must keep them so. The second site has its zone in third place, where an
  // elevation could stand, so the parser tells the two apart by the text.
  ASSERT_EQ(r.siteSpecs.size(), 2u);
  EXPECT_EQ(r.sites[1].longitudeDeg, -13.40);
  EXPECT_EQ(r.siteSpecs[1].site.longitudeDeg, -13.40);
  EXPECT_EQ(r.siteSpecs[0].zone, "");
  EXPECT_EQ(r.siteSpecs[1].zone, "Europe/Berlin");
}

// Each refusal is one line that names the value refused.
TEST(PrintoutRequest, RefusesWithOneLineNamingTheValue) {
  // A command line that must be refused, and words its refusal must contain.
  struct Case {
    std::vector<std::string> args;
    // A piece of the message, usually the kind of value and the value in quotes. The rest of the
    // wording may change without breaking the test.
    const char* named;
  };
  // Some rows are there for order. "--to x --to y" is refused for date 'x', not for the repeat, so
  // a value is checked as soon as it is read. "overview --apsis real" names the wrong printout
  // although site and window are missing too, so such gaps are looked for last. Others sit just
  // past a limit: latitude 91 and longitude 361 fail where 90 and 360 pass, and 0 is refused for
  // both. 1995-02-30 has the right form but is no day of the calendar.
  const std::vector<Case> cases = {
      {{"scan", "--site", "-91,124", "--from", "1995-01-01", "--to", "1995-01-02"}, "latitude '-91'"},
      {{"scan", "--site", "0,124", "--from", "1995-01-01", "--to", "1995-01-02"}, "latitude '0'"},
      {{"scan", "--site", "91,124", "--from", "1995-01-01", "--to", "1995-01-02"}, "latitude '91'"},
      {{"scan", "--site", "46,-181", "--from", "1995-01-01", "--to", "1995-01-02"}, "longitude '-181'"},
      {{"scan", "--site", "46,124W,0,Mars/Olympus", "--from", "1995-01-01", "--to", "1995-01-02"},
       "time zone 'Mars/Olympus'"},
      {{"scan", "--site", "46,0", "--from", "1995-01-01", "--to", "1995-01-02"}, "longitude '0'"},
      {{"scan", "--site", "46,361", "--from", "1995-01-01", "--to", "1995-01-02"}, "longitude '361'"},
      {{"scan", "--site", "46,124,high", "--from", "1995-01-01", "--to", "1995-01-02"},
       "elevation or time zone 'high'"},
      {{"scan", "--site", "46,nan", "--from", "1995-01-01", "--to", "1995-01-02"}, "longitude 'nan'"},
      {{"scan", "--site", "46", "--from", "1995-01-01", "--to", "1995-01-02"}, "site '46'"},
      {{"scan", "--site", "46,124,0,1,2", "--from", "1995-01-01", "--to", "1995-01-02"}, "site '46,124,0,1,2'"},
      {{"scan", "--site", "46,,0", "--from", "1995-01-01", "--to", "1995-01-02"}, "longitude ''"},
      {{"scan", "--site", "46,124", "--from", "1995-02-30", "--to", "1995-03-02"}, "date '1995-02-30'"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "01/02/1995"}, "date '01/02/1995'"},
      {{"scan", "--site", "46,124", "--from", "1995-01-05", "--to", "1995-01-04"}, "empty window"},
      {{"scan", "--site", "46,124", "--from", "1995-01-05"}, "no window"},
      {{"scan", "--site", "46,124"}, "no window"},
      {{"scan", "--from", "1995-01-01", "--to", "1995-01-02"}, "no site"},
      {{"scan", "--site", "46,124", "--around", "equinox", "--year", "1995"}, "'equinox'"},
      {{"scan", "--site", "46,124", "--around", "perihelion"}, "needs --year"},
      {{"scan", "--site", "46,124", "--around", "perihelion", "--year", "0"}, "year '0'"},
      {{"scan", "--site", "46,124", "--around", "perihelion", "--year", "1995.5"}, "year '1995.5'"},
      {{"scan", "--site", "46,124", "--around", "perihelion", "--year", "1995", "--before", "-1"}, "'-1' for --before"},
      {{"scan", "--site", "46,124", "--around", "perihelion", "--year", "1995", "--from", "1995-01-01", "--to",
        "1995-01-02"},
       "not both"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--after", "3"},
       "'--after' needs --around"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--year", "1995"},
       "'--year' needs --around"},
      {{"overview", "--site", "46,124", "--around", "perihelion", "--year", "1995"},
       "'--around' belongs to 'heliovel scan'"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--format", "xml"}, "format 'xml'"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--match", "-1"}, "'-1' for --match"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--plot", "out.png"},
       "'out.png' for --plot"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--printer", ""}, "'--printer'"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--from", "1995-01-01"},
       "'--from' is given twice"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--colour"},
       "unknown option '--colour'"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "extra"},
       "unexpected argument 'extra'"},
      {{"scan", "--site"}, "'--site' needs a value"},
      {{"scan", "--site="}, "site ''"},
      {{"scan", "--site", "--help"}, "site '--help'"},  // a value is taken whatever it begins with
      {{"now", "--site", "46,124", "--", "--help"}, "unexpected argument '--help'"},
      // The first wrong thing on the line is the one named.
      {{"scan", "--format", "xml", "--site"}, "format 'xml'"},
      {{"scan", "extra", "--format", "xml"}, "unexpected argument 'extra'"},
      {{"scan", "--site", "46,124", "--site", "1,1", "--to", "x", "--to", "y"}, "date 'x'"},
      // "--" ends the options: what follows is an argument, and there are none.
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--", "extra"},
       "unexpected argument 'extra'"},
      {{"scan", "--", "--site", "46,124"}, "unexpected argument '--site'"},
      // Outside text on the message's one line, its control characters escaped.
      {{"scan", "--site", "46\n,124"}, "bad latitude '46\\n' in --site 46\\n,124: not a number"},
      {{"scan", "--si\x1bte", "46,124"}, "unknown option '--si\\x1bte'"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01\r", "--to", "1995-01-02"}, "date '1995-01-01\\r'"},
      // Misspelled options, and those of another printout.
      {{"scan", "--sitee", "46,124"}, "unknown option '--sitee'; did you mean '--site'?"},
      {{"overview", "--site", "46,124", "--form=1995-01-01"}, "unknown option '--form'; did you mean '--from'?"},
      {{"scan", "--frobnicate"}, "unknown option '--frobnicate'"},
      {{"overview", "--apsis", "real"}, "'--apsis' belongs to 'heliovel scan'"},
      {{"scan", "--watch"}, "'--watch' belongs to 'heliovel now'"},
      {{"now", "--site", "46,124", "--from", "1995-01-01"},
       "'--from' belongs to 'heliovel scan' and 'heliovel overview'"},
      {{"now", "--site", "46,124", "--plot", "a.svg"}, "'--plot' belongs to"},
      // Flags and repeats.
      {{"scan", "--site", "46,124", "--moon=yes"}, "'--moon' takes no value"},
      {{"now", "--site", "46,124", "--watch", "--watch"}, "'--watch' is given twice"},
      {{"scan", "--site", "46,124", "--clock", "utc", "--clock=zone"}, "'--clock' is given twice"},
      // The new values.
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--clock", "local"},
       "'local' for --clock: utc or zone"},
      {{"scan", "--site", "46,124", "--around", "perihelion", "--year", "1995", "--apsis", "mean"},
       "'mean' for --apsis: real or classic"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--apsis", "classic"},
       "'--apsis' needs --around"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--match-on", "sun"},
       "'sun' for --match-on: doppler, true-sky or moon"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--match-on", "true-sky"},
       "'--match-on true-sky' needs --true-sky"},
      {{"overview", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--match-on", "moon"},
       "'--match-on moon' needs --moon"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--freq", "0"}, "'0' for --freq"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--freq", "-1420"},
       "'-1420' for --freq"},
      {{"now", "--site", "46,124", "--freq", "inf"}, "'inf' for --freq"},
      {{"now", "--site", "46,124", "--freq", "1e10"}, "'1e10' for --freq"},
      {{"now", "--site", "46,124", "--freq", "1420MHz"}, "'1420MHz' for --freq"},
      {{"now", "--site", "46,124", "--freq"}, "'--freq' needs a value"},
      {{"now", "--freq", "1420"}, "no site"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--printer", "p.prn",
        "--printer-timeout", "0"},
       "'0' for --printer-timeout"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--printer", "p.prn",
        "--printer-timeout", "nan"},
       "'nan' for --printer-timeout"},
      {{"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--printer-timeout", "5"},
       "'--printer-timeout' needs --printer"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // Rebuilds the line for the failure message only. Each word leaves a blank behind it, which is
    // why the arrow below has none in front.
    for (const std::string& a : c.args) joined += a + " ";
    try {
      // The result is dropped on purpose: what matters is that the call throws. Only a
      // RequestError is caught, so any other exception fails the test.
      ParsePrintoutRequest(c.args);
      ADD_FAILURE() << "accepted: " << joined;
    } catch (const RequestError& e) {
      // The whole line and the message actually given are printed on failure, since many rows
      // differ in a single word.
      EXPECT_NE(e.message.find(c.named), std::string::npos) << joined << "-> " << e.message;
      // Matters most for the row whose site holds a real line break: copied as it is, it would
      // split the message. In that row "\\n" stands for the two characters backslash and n, the
      // escaped form expected. Other control characters are not looked for here; the rows with a
      // carriage return and an escape character check theirs through the expected words.
      EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
    }
  }
}

}  // namespace
}  // namespace heliovel
