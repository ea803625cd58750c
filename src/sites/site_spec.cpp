#include "sites/site_spec.h"

#include <cmath>
#include <optional>
#include <vector>

#include "sites/local_time.h"
#include "sites/sites_file.h"
#include "textio/command_words.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An angle field taken apart: its number text and the hemisphere letter (upper case, or 0)
// found before or after it.
struct AngleText {
  std::string_view number;
  char letter = 0;
};

AngleText SplitLetter(std::string_view text) {
  AngleText a{text, 0};
  if (!text.empty() && IsLetter(text.back())) {
    a.letter = Upper(text.back());
    a.number = text.substr(0, text.size() - 1);
  } else if (!text.empty() && IsLetter(text.front())) {
    a.letter = Upper(text.front());
    a.number = text.substr(1);
  }
  return a;
}

// ReadAngle: the forms shared by latitude and longitude. positive/negative: the letters of the
// hemisphere counted positive and negative; letterLimit: the largest size with a letter;
// bareLimit: the largest bare value; negativeLimit: the largest size of a negative one.
SiteField ReadAngle(std::string_view text, char positive, char negative, double letterLimit, double bareLimit,
                    double negativeLimit, const std::string& range, const std::string& otherAxis) {
  const AngleText a = SplitLetter(text);
  if (a.letter != 0 && a.letter != positive && a.letter != negative) {
    const bool swapped = std::string_view("NSEW").find(a.letter) != std::string_view::npos;
    return {0, swapped ? std::string(1, a.letter) + " belongs to a " + otherAxis + " (LAT,LON: latitude first)"
                       : "not a number"};
  }
  const std::optional<double> n = ReadDecimal(a.number);
  if (!n) return {0, "not a number"};
  if (a.letter != 0) {
    if (a.number[0] == '+' || a.number[0] == '-') return {0, "no sign beside a hemisphere letter"};
    if (!(*n <= letterLimit)) return {0, range};
    // 0 with either letter is the same place: +0, not -0.
    return {*n == 0 ? 0.0 : (a.letter == positive ? *n : -*n), ""};
  }
  if (a.number[0] == '-') {
    if (!(*n < 0 && *n >= -negativeLimit)) return {0, range};
    return {*n, ""};
  }
  // The dialogue answers 0 or less with its default: a bare 0 would not be the figures a user
  // of the dialogue gets, so only the forms with a letter give the 0 line.
  if (*n == 0)
    return {0, "a bare 0 is the dialogue's default, not a place; 0" + std::string(1, positive) + " is the " +
                   (positive == 'N' ? "equator" : "Greenwich meridian")};
  if (!(*n <= bareLimit)) return {0, range};
  return {*n, ""};
}

// EndsWith: text ends in suffix, either case.
bool EndsWithUnit(std::string_view text, std::string_view unit) {
  if (text.size() < unit.size()) return false;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    if (Upper(text[text.size() - unit.size() + i]) != Upper(unit[i])) return false;
  }
  return true;
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

[[noreturn]] void Refuse(std::string message) { throw SiteSpecError{std::move(message)}; }

}  // namespace

SiteField ReadLatitudeField(std::string_view text) {
  return ReadAngle(text, 'N', 'S', 90, 90, 90, "from -90 to 90 is needed (north positive; or 0 to 90 with N or S)",
                   "longitude");
}

SiteField ReadLongitudeField(std::string_view text) {
  return ReadAngle(text, 'W', 'E', 180, 360, 180,
                   "above 0 up to 360 west, -180 up to below 0 (east), or 0 to 180 with E or W is needed", "latitude");
}

SiteField ReadElevationField(std::string_view text) {
  double perUnit = 0;  // metres of the unit, 0 for feet
  if (EndsWithUnit(text, "ft")) {
    text.remove_suffix(2);
  } else if (EndsWithUnit(text, "m")) {
    text.remove_suffix(1);
    perUnit = 0.3048;
  }
  const std::optional<double> n = ReadDecimal(text);
  if (!n) return {0, "not a number of feet (164, 164ft) or metres (50m)"};
  const double feet = perUnit == 0 ? *n : *n / perUnit;
  if (!std::isfinite(feet)) return {0, "out of range"};
  return {feet, ""};
}

bool IsSiteName(std::string_view text) {
  if (text.empty() || !IsLetter(text[0])) return false;
  for (const char c : text) {
    if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_') return false;
  }
  return true;
}

SiteSpec ParseSiteCoordinates(const std::string& text) {
  const std::vector<std::string> parts = SplitFields(text);
  // A third field starting with a letter is the zone, the elevation left out.
  const bool zoneThird = parts.size() == 3 && !parts[2].empty() && IsLetter(parts[2][0]);
  if (parts.size() < 2 || parts.size() > 4) {
    Refuse("bad site '" + ShownText(text) +
           "' for --site: LAT,LON[,ELEV][,ZONE] or the name of a site in the sites file is needed");
  }
  const std::string where = "' in --site " + ShownText(text) + ": ";
  SiteSpec given;
  const SiteField lat = ReadLatitudeField(parts[0]);
  if (!lat.ok()) Refuse("bad latitude '" + ShownText(parts[0]) + where + lat.reason);
  const SiteField lon = ReadLongitudeField(parts[1]);
  if (!lon.ok()) Refuse("bad longitude '" + ShownText(parts[1]) + where + lon.reason);
  given.site.latitudeDeg = lat.value;
  given.site.longitudeDeg = lon.value;
  if (parts.size() >= 3 && !zoneThird) {
    const SiteField elev = ReadElevationField(parts[2]);
    if (!elev.ok()) Refuse("bad elevation '" + ShownText(parts[2]) + where + elev.reason);
    given.site.elevationFeet = elev.value;
  }
  if (parts.size() == 4 || zoneThird) {
    const std::string& zone = parts.back();
    try {
      given.zone = LocalClock(zone).name();
    } catch (const LocalClockError& e) {
      // A third field is an elevation as much as a zone.
      if (zoneThird) {
        Refuse("bad elevation or time zone '" + ShownText(zone) + where +
               "neither feet (164, 164ft) or metres (50m) nor a zone of the system's time zone database");
      }
      Refuse("bad time zone '" + ShownText(zone) + where + e.message);
    }
  }
  return given;
}

SiteSpec ParseSiteOption(const std::string& text) {
  if (!IsSiteName(text)) return ParseSiteCoordinates(text);
  const std::string path = SitesFilePath();
  if (path.empty()) {
    Refuse("unknown site '" + ShownText(text) +
           "' for --site: no sites file, as neither XDG_CONFIG_HOME nor HOME is set");
  }
  return LookUpNamedSite(text, path);
}

}  // namespace heliovel
