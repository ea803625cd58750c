/*
 * Turns the text of a TOML sites file into SiteSpec values. The bytes from ReadSitesText pass
 * CheckSitesShape before toml++ parses them, and each top-level table then goes through ReadSite,
 * which hands its values as text to the field readers that --site uses. The functions keep no
 * state between calls, so each lookup reads the file again. A refusal ends the whole read, so
 * callers get a full list or a SiteSpecError, not part of a list.
 */
#include "sites/sites_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "sites/local_time.h"
#include "sites/sites_text.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

// Refuse: the refusal; the file's own bytes that it quotes (a key, toml++'s "saw '\n'") come
// through ShownText, so that it stays one line.
[[noreturn]] void Refuse(std::string message) { throw SiteSpecError{std::move(message)}; }

std::string At(const std::string& path, const toml::source_region& where) {
  return ShownText(path) + ":" + std::to_string(where.begin.line) + ": ";
}

// FieldText: a TOML value as the text of a --site field: a text as it is, a number in the
// shortest digits that read back to the same double (or its whole digits); nothing for other
// kinds.
std::optional<std::string> FieldText(const toml::node& node) {
  if (const auto* s = node.as_string()) return s->get();
  if (const auto* i = node.as_integer()) return std::to_string(i->get());
  if (const auto* f = node.as_floating_point()) {
    char buffer[64];
    // to_chars ignores the locale and writes no ending zero, so the text is cut at end: 46.0
    // becomes "46" and -33.87 stays "-33.87".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f->get());
    if (ec != std::errc()) return std::nullopt;
    return std::string(buffer, end);
  }
  return std::nullopt;
}

// ReadSite: the site of table [name].
SiteSpec ReadSite(const std::string& path, const std::string& name, const toml::table& table,
                  const toml::source_region& nameAt) {
  const toml::source_region& tableAt = table.source().begin.line != 0 ? table.source() : nameAt;
  SiteSpec given;
  given.name = name;
  // Flags, because the value can't show a missing field: latitude "0N" is a valid 0.
  bool haveLatitude = false, haveLongitude = false;
  for (const auto& [key, node] : table) {
    const std::string k(key.str());
    const toml::source_region& at = node.source().begin.line != 0 ? node.source() : key.source();
    const std::string site = " for site '" + ShownText(name) + "': ";
    if (k == "zone") {
      const auto* s = node.as_string();
      if (s == nullptr) Refuse(At(path, at) + "bad time zone" + site + "a text such as \"Europe/Berlin\" is needed");
      try {
        // Building the clock is the check of the zone; it is then dropped and only its name() is
        // kept.
        given.zone = LocalClock(s->get()).name();
      } catch (const LocalClockError& e) {
        Refuse(At(path, at) + "bad time zone '" + ShownText(s->get()) + "'" + site + e.message);
      }
      continue;
    }
    // The key picks the reader, and null marks an unknown key. That is refused before any value is
    // stored, so the last else below can only mean elevation.
    SiteField (*read)(std::string_view) = nullptr;
    if (k == "latitude") read = ReadLatitudeField;
    if (k == "longitude") read = ReadLongitudeField;
    if (k == "elevation") read = ReadElevationField;
    if (read == nullptr) {
      Refuse(At(path, key.source()) + "unknown key '" + ShownText(k) + "' in site '" + ShownText(name) +
             "': latitude, longitude, elevation and zone are known");
    }
    const std::optional<std::string> text = FieldText(node);
    if (!text) Refuse(At(path, at) + "bad " + k + site + "a number or a text such as \"46N\" or \"50m\" is needed");
    // The number -151.21 and the text "151.21E" both give -151.21 here, and a bare 0 for latitude
    // or longitude is refused just as on the command line.
    const SiteField f = read(*text);
    if (!f.ok()) Refuse(At(path, at) + "bad " + k + " '" + ShownText(*text) + "'" + site + f.reason);
    if (k == "latitude") {
      given.site.latitudeDeg = f.value;
      haveLatitude = true;
    } else if (k == "longitude") {
      given.site.longitudeDeg = f.value;
      haveLongitude = true;
    } else {
      given.site.elevationFeet = f.value;
    }
  }
  // When both are missing, only latitude is named.
  if (!haveLatitude || !haveLongitude) {
    Refuse(At(path, tableAt) + "site '" + ShownText(name) + "' has no " + (haveLatitude ? "longitude" : "latitude"));
  }
  return given;
}

}  // namespace

std::string SitesFilePath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // The XDG base directory rules ignore a relative XDG_CONFIG_HOME.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/heliovel/sites.toml";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, since it would otherwise give a path under the root folder.
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/heliovel/sites.toml";
  return {};
}

std::vector<SiteSpec> ReadSitesFile(const std::string& path) {
  const std::optional<std::string> text = ReadSitesText(path);
  // No text means ENOENT or ENOTDIR, and both are worded as ENOENT.
  if (!text) Refuse(ShownText(path) + ": cannot be read: " + std::strerror(ENOENT));
  return SitesOfText(*text, path);
}

std::vector<SiteSpec> SitesOfText(const std::string& content, const std::string& path) {
  // Must stay ahead of toml::parse, which would otherwise meet the shapes this refuses, such as
  // brackets more than 8 deep.
  CheckSitesShape(content, path);
  toml::table root;
  try {
    root = toml::parse(content, path);
  } catch (const toml::parse_error& e) {
    Refuse(At(path, e.source()) + "not TOML: " + ShownText(e.description()));
  }
  struct Entry {
    std::size_t line;
    SiteSpec given;
  };
  std::vector<Entry> entries;
  for (const auto& [key, node] : root) {
    const std::string name(key.str());
    if (!IsSiteName(name)) {
      Refuse(At(path, key.source()) + "bad site name '" + ShownText(name) +
             "': a letter, then letters, digits, '-' or '_' is needed, so that it can't be read as coordinates");
    }
    // A field written above the first table header, such as latitude = 46, passes as a name and is
    // refused here.
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      Refuse(At(path, key.source()) + "'" + ShownText(name) + "' is not a site: a table [" + ShownText(name) +
             "] with latitude and longitude is needed");
    }
    entries.push_back({key.source().begin.line, ReadSite(path, name, *table, key.source())});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.line < b.line; });
  std::vector<SiteSpec> sites;
  for (Entry& e : entries) sites.push_back(std::move(e.given));
  return sites;
}

SiteSpec LookUpNamedSite(const std::string& name, const std::string& path) {
  const std::optional<std::string> text = ReadSitesText(path);
  if (!text) {
    Refuse("unknown site '" + ShownText(name) + "' for --site: there is no sites file " + ShownText(path) +
           " (or give coordinates: LAT,LON[,ELEV][,ZONE])");
  }
  // The whole file is read before the search, so a bad entry for another site also refuses this
  // one.
  const std::vector<SiteSpec> sites = SitesOfText(*text, path);
  std::string known;
  for (const SiteSpec& s : sites) {
    if (s.name == name) return s;
    // These names passed IsSiteName, so they hold no bytes that need ShownText.
    known += (known.empty() ? "" : ", ") + s.name;
  }
  Refuse("unknown site '" + ShownText(name) + "' for --site: " + ShownText(path) + " names " +
         (known.empty() ? "no site" : known));
}

}  // namespace heliovel
