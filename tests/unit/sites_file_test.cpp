// Named sites: the sites file in the user's configuration folder, `--site NAME` read from it,
// and the one-line refusal, with the file and line, of every entry that is not a site.
#include "sites/sites_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "sites/site_spec.h"

namespace heliovel {
namespace {

namespace fs = std::filesystem;

// An environment variable set (or unset) for one test and put back afterwards.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope. The old value is copied into a string before
  // the change, because setenv or unsetenv may invalidate the pointer that getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // An old value that was set but empty is put back as empty, not unset: the optional keeps the
  // two apart.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh configuration folder with XDG_CONFIG_HOME pointing at it.
class SitesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    home_ = fs::temp_directory_path() / ("heliovel-sites-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died may have left a folder of the same name, whose files would change the
    // result.
    fs::remove_all(home_);
    fs::create_directories(home_ / "heliovel");
    // Built in place on purpose: a temporary copied into the optional would put the old value back
    // as it was destroyed.
    env_.emplace("XDG_CONFIG_HOME", home_.c_str());
  }
  // The variable goes back first, so it never points at a folder already removed.
  void TearDown() override {
    env_.reset();
    fs::remove_all(home_);
  }
  // Replaces the whole file and gives its path. Binary mode keeps control bytes and line ends as
  // given, and the temporary stream closes at the end of its statement, so the text is on disk
  // before a test reads it. A link at the path would be written through, so tests remove links
  // first.
  std::string Write(const std::string& text) {
    const fs::path file = home_ / "heliovel" / "sites.toml";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // RefusalWithoutPrivileges: Refusal in a child process of user and group nobody when the
  // test runs as root (whom no permission stops), the files made that user's.
  std::string RefusalWithoutPrivileges(const std::string& siteOption) {
    // For an ordinary user the permission bits already count, so no child process is needed.
    if (geteuid() != 0) return Refusal(siteOption);
    // The child must own the files for the owner bits set by the test to apply to it.
    for (const auto& e : fs::recursive_directory_iterator(home_)) (void)chown(e.path().c_str(), 65534, 65534);
    (void)chown(home_.c_str(), 65534, 65534);
    // The child works on a copy of this process's memory, so its message can only come back
    // through a pipe.
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
      close(out[0]);
      std::string message = "no refusal";
      // The group has to change first: once the user is no longer root, setgid would be denied.
      if (setgid(65534) == 0 && setuid(65534) == 0) {
        try {
          // Called directly and not through Refusal, whose test failures would be recorded in the
          // child and lost. If nothing is thrown, "no refusal" travels back and fails the caller's
          // comparison.
          ParseSiteOption(siteOption);
        } catch (const SiteSpecError& e) {
          message = e.message;
        }
      } else {
        message = "cannot become nobody";
      }
      (void)!write(out[1], message.data(), message.size());
      // Ends the child at once, without running the rest of the test, TearDown or the exit
      // handlers inherited from the parent.
      _exit(0);
    }
    // While the parent holds the writing end open, the read loop below would never see the end of
    // the data.
    close(out[1]);
    std::string message;
    char buffer[512];
    // Reads until the child's end is closed, and before waitpid, so a child blocked on a full pipe
    // could not hang both.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    waitpid(child, nullptr, 0);
    return message;
  }
  // Gives the message of the refusal and checks on the way that it is one line. An accepted option
  // fails the test and gives an empty text; an exception of another type is not caught and fails
  // the test too.
  std::string Refusal(const std::string& siteOption) {
    try {
      ParseSiteOption(siteOption);
    } catch (const SiteSpecError& e) {
      EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
      return e.message;
    }
    ADD_FAILURE() << "accepted: " << siteOption;
    return {};
  }

  fs::path home_;
  // Optional so that SetUp can start the change once the folder exists and TearDown can end it
  // before the folder goes.
  std::optional<ScopedEnv> env_;
};

// West is positive: "124W" and a bare 74 are west, "151.21E" becomes -151.21, and a bare -13.4 is
// east. A bare elevation is in feet, and "58m" becomes 58 / 0.3048, about 190.29 feet. Elevation
// and zone may be left out, giving 0 and an empty text, and the keys may come in any order, as in
// Berlin_2.
TEST_F(SitesFile, NamedSitesReadAsTheCommandLineReadsCoordinates) {
  const std::string path = Write(
      "# my receivers\n"
      "[home]\n"
      "latitude = \"46N\"\n"
      "longitude = \"124W\"\n"
      "elevation = \"0ft\"\n"
      "zone = \"America/Los_Angeles\"\n"
      "\n"
      "[sydney]\n"
      "latitude = -33.87\n"
      "longitude = \"151.21E\"\n"
      "elevation = \"58m\"\n"
      "\n"
      "[new-york]\n"
      "latitude = 40.7\n"
      "longitude = 74\n"
      "elevation = 33\n"
      "\n"
      "[Berlin_2]\n"
      "zone = \"Europe/Berlin\"\n"
      "longitude = -13.4\n"
      "latitude = 52.52\n");
  EXPECT_EQ(SitesFilePath(), path);
  struct Case {
    const char* name;
    double lat, lon, feet;
    const char* zone;
  };
  const Case cases[] = {{"home", 46, 124, 0, "America/Los_Angeles"},
                        {"sydney", -33.87, -151.21, 58 / 0.3048, ""},
                        {"new-york", 40.7, 74, 33, ""},
                        {"Berlin_2", 52.52, -13.4, 0, "Europe/Berlin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SiteSpec s = ParseSiteOption(c.name);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.site.latitudeDeg, c.lat);
    EXPECT_EQ(s.site.longitudeDeg, c.lon);
    EXPECT_EQ(s.site.elevationFeet, c.feet);
    EXPECT_EQ(s.zone, c.zone);
  }
  // In the file's order.
  const std::vector<SiteSpec> all = ReadSitesFile(path);
  // An assertion that stops the test, since the lines below index four elements.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, "home");
  EXPECT_EQ(all[1].name, "sydney");
  EXPECT_EQ(all[2].name, "new-york");
  EXPECT_EQ(all[3].name, "Berlin_2");
  // Coordinates are never looked up, even where a file names a site like them.
  EXPECT_EQ(ParseSiteOption("40.7,74").name, "");
}

TEST_F(SitesFile, BadEntriesNamedWithTheFileAndLine) {
  struct Case {
    const char* file;
    const char* message;  // after "PATH:"
  };
  // The limits are tested one step past: the braces from b to j are nine deep where 8 are allowed,
  // and a to r makes 17 dots where 16 are. A byte such as 0xC3 is refused only outside quoted
  // texts and comments, or after a backslash inside a text.
  const Case cases[] = {
      {"[home]\nlatitude = 46\nlongitude = 124\nelevation = \n", "4: not TOML: "},
      {"[home]\nlatitude = \"95N\"\nlongitude = 124\n",
       "2: bad latitude '95N' for site 'home': from -90 to 90 is needed"},
      {"[home]\nlatitude = 0\nlongitude = 124\n", "2: bad latitude '0' for site 'home': a bare 0 is the dialogue's"},
      {"[home]\nlatitude = \"+-100\"\nlongitude = 124\n", "2: bad latitude '+-100' for site 'home': not a number"},
      {"[home]\nlatitude = 46\nlongitude = \"+-1e20\"\n", "3: bad longitude '+-1e20' for site 'home'"},
      {"[home]\nlatitude = 46\n\nlongitude = \"124N\"\n",
       "4: bad longitude '124N' for site 'home': N belongs to a latitude"},
      {"[home]\nlatitude = 46\nlongitude = 124\nelevation = \"50km\"\n", "4: bad elevation '50km' for site 'home'"},
      {"[home]\nlatitude = true\nlongitude = 124\n",
       "2: bad latitude for site 'home': a number or a text such as \"46N\" or \"50m\" is needed"},
      {"[home]\nlatitude = 46\nlongitude = 124\nzone = \"Europe/Berln\"\n",
       "4: bad time zone 'Europe/Berln' for site 'home': not a zone of the system's time zone database"},
      {"[home]\nlatitude = 46\nlongitude = 124\nzone = 1\n", "4: bad time zone for site 'home': a text such as"},
      {"[home]\nlatitude = 46\nlongitude = 124\nlattitude = 46\n",
       "4: unknown key 'lattitude' in site 'home': latitude, longitude, elevation and zone are known"},
      {"\n[home]\nlatitude = 46\n", "2: site 'home' has no longitude"},
      {"[home]\nlongitude = 124\n", "1: site 'home' has no latitude"},
      {"[work]\nlatitude = 1\nlongitude = 1\n\n[\"46N\"]\nlatitude = 46\nlongitude = 124\n",
       "5: bad site name '46N': a letter, then letters, digits, '-' or '_' is needed"},
      {"home = \"46N,124W\"\n", "1: 'home' is not a site: a table [home] with latitude and longitude is needed"},
      {"[home]\nlatitude = 46\nlongitude = 124\n[home]\n", "4: not TOML: "},
      // Shapes the TOML reader is never given: bytes outside TOML's signs, deep nesting,
      // long dotted keys (it would abort, or run out of stack).
      {"[caf\xC3\xA9]\nlatitude = 46\n", "1: not TOML: the byte 0xC3 outside a quoted text or comment"},
      {"[home]\nlatitude = 1 \xC3\xA9\n", "2: not TOML: the byte 0xC3 outside a quoted text or comment"},
      {"[*home]\nlatitude = 46\n", "1: not TOML: '*' outside a quoted text or comment"},
      {"[home]\nlatitude = 46\x01\n", "2: not TOML: the byte 0x01 outside"},
      {"a = [[[[[[[[[1]]]]]]]]]\n", "1: not TOML: brackets nested more than 8 deep"},
      {"a = {b = {c = {d = {e = {f = {g = {h = {i = {j = 1}}}}}}}}}\n",
       "1: not TOML: brackets nested more than 8 deep"},
      {"[home]\nlatitude = 46\n[a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r]\n", "3: not TOML: more than 16 dots on a line"},
      {"a = \"\"\"x\"\"\"\"\xC3\xA9\n", "1: not TOML: the byte 0xC3 outside"},
      // A text right after a bare value, which the reader would read on into.
      {"[home]\nlatitude = 77'''\xC9\xBE'''\n", "2: not TOML: a text or bracket right after a bare value"},
      {"[home]\nlatitude = tru\"\xC9\xBE\"\n", "2: not TOML: a text or bracket right after a bare value"},
      {"[home]\nzone = \"\\\xEF\xBB\xBB\"\n", "2: not TOML: a byte past ASCII after a backslash in a text"},
      {"[home]\nzone = \"\"\"x\\  \n\n \xC3\xA9\"\"\"\n", "2: not TOML: a byte past ASCII after a backslash"},
      {"[a]\nc = [1, 2.\"~\xCD\xAC\"]\n", "2: not TOML: a text or bracket right after a bare value"},
      {"[home]\nl = 107[\"\"\"T\xEF\xB4\xBB\"\"\"]\n", "2: not TOML: a text or bracket right after a bare value"},
      {"[home]\nd = 1==\"1\xEF\xB9\xBF\"\n", "2: not TOML: '=' in a value"},
      {"[home]\nab\"c\" = 1\n", "2: not TOML: a quote right after a bare key"},
      {"#\nIcE = 1939-05-27 0#\xD0\xA4\n", "2: not TOML: a date and a time apart by a blank"},
      {"\nl = 5198-04-wo 0#$12{\xD1\x90\n", "2: not TOML: a date and a time apart by a blank"},
      // The file's own line ends and control characters never split the refusal's line.
      {"[home]\n\"a\\nb\\u0007\" = 1\n", "2: unknown key 'a\\nb\\x07' in site 'home'"},
      {"[home]\ne = i\n\n", "2: not TOML: Error while parsing floating-point: expected 'inf', saw 'i\\n'"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.file);
    const std::string message = Refusal("home");
    // Only the start is compared, so where an entry stops at "not TOML: " the TOML reader's own
    // wording is left open.
    EXPECT_EQ(message.rfind(path + ":" + c.message, 0), 0u) << c.file << "\n  " << message;
  }
}

// These messages are compared whole, unlike those for bad entries. A missing file also gets a hint
// to use coordinates, since the name may have been meant as one-off input.
TEST_F(SitesFile, UnknownNamesMissingAndUnreadableFiles) {
  // No file at all.
  const std::string path = (home_ / "heliovel" / "sites.toml").string();
  EXPECT_EQ(Refusal("home"), "unknown site 'home' for --site: there is no sites file " + path +
                                 " (or give coordinates: LAT,LON[,ELEV][,ZONE])");
  // A file without that name says which names it has; names are matched exactly.
  Write("[Home]\nlatitude = 46\nlongitude = 124\n[work]\nlatitude = 40.7\nlongitude = 74\n");
  // The names are listed in the file's order, and "Home" does not answer to "home".
  EXPECT_EQ(Refusal("home"), "unknown site 'home' for --site: " + path + " names Home, work");
  Write("# nothing yet\n");
  EXPECT_EQ(Refusal("home"), "unknown site 'home' for --site: " + path + " names no site");
  // A folder in the file's place, and a file too large to be a list of sites.
  fs::remove(path);
  // The file had to be removed first, as a folder cannot be created over it; the folder in turn
  // goes before the next Write.
  fs::create_directory(path);
  EXPECT_EQ(Refusal("home"), path + ": a folder, not a sites file");
  fs::remove(path);
  // The text is 1048576 + 3 bytes, just over 1 MiB, and a valid comment, so nothing but its size
  // can cause the refusal.
  Write("# " + std::string(1 << 20, 'x') + "\n");
  EXPECT_EQ(Refusal("home"), path + ": larger than 1 MiB, not a sites file");
}

TEST_F(SitesFile, WhateverLiesAtThePathIsOneLine) {
  const std::string path = (home_ / "heliovel" / "sites.toml").string();
  // A FIFO is refused without waiting for a writer; /proc/self/mem fails as it is read.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(Refusal("home"), path + ": not a regular file, not a sites file");
  fs::remove(path);
  // This passes for a regular file, so the refusal can come only from the failed read, here of the
  // unmapped start of the process's memory.
  fs::create_symlink("/proc/self/mem", path);
  EXPECT_EQ(Refusal("home"), path + ": cannot be read: Input/output error");
  fs::remove(path);
  fs::create_symlink("/dev/null", path);
  EXPECT_EQ(Refusal("home"), path + ": not a regular file, not a sites file");
  // Removes the link, not what it points to; each new link needs the path free.
  fs::remove(path);
  // A link to a sites file elsewhere is the file; a /proc file says 0 bytes and is read whole.
  const fs::path real = home_ / "real.toml";
  // The bytes past ASCII stand only in comments, where they are allowed.
  std::ofstream(real)
      << "# caf\xC3\xA9\n[home]\nlatitude = \"46N\"  # \xC3\xA9\nlongitude = \"124W\"\nzone = \"UTC\"\n";
  fs::create_symlink(real, path);
  EXPECT_EQ(ParseSiteOption("home").site.latitudeDeg, 46);
  fs::remove(path);
  fs::create_symlink("/proc/self/status", path);
  // The third line of this Linux file gives the process state with a word in brackets, as in "R
  // (running)". Its first two lines are not TOML either, so the check for stray signs is expected
  // to report before the TOML reader does.
  EXPECT_EQ(Refusal("home").rfind(path + ":3: not TOML: '(' outside", 0), 0u) << Refusal("home");
  fs::remove(path);
  // No permission to search the configuration folder, or to read the file: not "no file".
  Write("[home]\nlatitude = 46\nlongitude = 124\n");
  fs::permissions(path, fs::perms::none);
  EXPECT_EQ(RefusalWithoutPrivileges("home"), path + ": cannot be read: Permission denied");
  // The file is made readable again while its folder can still be searched; the next refusal then
  // comes from the folder alone.
  fs::permissions(path, fs::perms::owner_read);
  // Read permission without search permission lets the folder be listed but no file in it be
  // opened.
  fs::permissions(home_ / "heliovel", fs::perms::owner_read);
  EXPECT_EQ(RefusalWithoutPrivileges("home"), path + ": cannot be read: Permission denied");
  // Without this an ordinary user could not delete the folder's contents in TearDown.
  fs::permissions(home_ / "heliovel", fs::perms::owner_all);
}

// XDG_CONFIG_HOME counts only as an absolute path; unset, empty or relative, it gives way to
// .config under HOME. With HOME unset or empty as well, the path is empty.
TEST(SitesFilePath, ConfigurationFolderOfTheBaseDirectorySpecification) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* path;
  };
  const Case cases[] = {{"/x/config", "/home/u", "/x/config/heliovel/sites.toml"},
                        {nullptr, "/home/u", "/home/u/.config/heliovel/sites.toml"},
                        {"", "/home/u", "/home/u/.config/heliovel/sites.toml"},
                        {"relative/config", "/home/u", "/home/u/.config/heliovel/sites.toml"},
                        {nullptr, nullptr, ""},
                        {nullptr, "", ""}};
  for (const Case& c : cases) {
    // Both variables last for one round of the loop, so each case starts from the surrounding
    // environment.
    const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(SitesFilePath(), c.path) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  const ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  const ScopedEnv home("HOME", nullptr);
  // A plain TEST has no fixture, so the try and catch of Refusal are written out here.
  try {
    ParseSiteOption("home");
    ADD_FAILURE() << "accepted";
  } catch (const SiteSpecError& e) {
    EXPECT_EQ(e.message, "unknown site 'home' for --site: no sites file, as neither XDG_CONFIG_HOME nor HOME is set");
  }
}

}  // namespace
}  // namespace heliovel
