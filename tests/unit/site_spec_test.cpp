// --site coordinates in every hemisphere: the forms accepted, the internal convention they give
// (north and west positive, feet), and the one-line refusals.
#include "sites/site_spec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace heliovel {
namespace {

// Runs ParseSiteCoordinates over accepted and refused texts, and IsSiteName over texts that may or
// may not name a site. An accepted text gives a SiteSpec with signed degrees, an elevation in feet
// and an optional zone; a refused one throws SiteSpecError with a message for the user. Since
// north and west are positive, the letters S and E turn into minus signs, while bare numbers keep
// the sign they were given.
TEST(SiteSpec, AcceptedFormsGiveNorthAndWestPositiveFeet) {
  struct Case {
    const char* text;
    double lat, lon, feet;
    const char* zone;
  };
  // A bare longitude may run to 360, so "46,200" stays 200 and is not folded to an eastern value.
  // Metres are divided by 0.3048, so 58m gives about 190.3 feet. The third field may hold either
  // an elevation or a zone, and with a zone there the elevation is 0.
  const Case cases[] = {
      // Bare numbers: the dialogue's own meaning, longitudes past 180 kept as given.
      {"46,124", 46, 124, 0, ""},
      {"46,124,0", 46, 124, 0, ""},
      {"40.7,74,33", 40.7, 74, 33, ""},
      {"+46,+124,-12.5", 46, 124, -12.5, ""},
      {"90,360", 90, 360, 0, ""},
      {"46,200", 46, 200, 0, ""},
      {"1e1,1.24e2", 10, 124, 0, ""},
      // Hemisphere letters, after or before, either case.
      {"33.87S,151.21E", -33.87, -151.21, 0, ""},
      {"46N,124W", 46, 124, 0, ""},
      {"46n,124w", 46, 124, 0, ""},
      {"S33.87,E151.21", -33.87, -151.21, 0, ""},
      {"0N,0E", 0, 0, 0, ""},
      {"0S,0W", 0, 0, 0, ""},
      {"90S,180E", -90, -180, 0, ""},
      {"90N,180W", 90, 180, 0, ""},
      // Negative numbers for the other hemisphere.
      {"-33.87,-151.21", -33.87, -151.21, 0, ""},
      {"-90,-180", -90, -180, 0, ""},
      // Elevation units; a metre is 0.3048 feet exactly.
      {"33.87S,151.21E,58m", -33.87, -151.21, 58 / 0.3048, ""},
      {"46,124,50M", 46, 124, 50 / 0.3048, ""},
      {"46,124,164ft", 46, 124, 164, ""},
      {"46,124,164FT", 46, 124, 164, ""},
      {"31.5N,35.5E,-430m", 31.5, -35.5, -430 / 0.3048, ""},
      // A zone, fourth, or third with the elevation left out.
      {"52.52N,13.40E,34m,Europe/Berlin", 52.52, -13.40, 34 / 0.3048, "Europe/Berlin"},
      {"52.52N,13.40E,Europe/Berlin", 52.52, -13.40, 0, "Europe/Berlin"},
      {"46,124,0,UTC", 46, 124, 0, "UTC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SiteSpec s = ParseSiteCoordinates(c.text);
    // The comparisons are exact, so the parser must arrive at the same double as the literal in
    // the table; a rounded factor such as 3.28 for metres would fail here.
    EXPECT_EQ(s.site.latitudeDeg, c.lat);
    EXPECT_EQ(s.site.longitudeDeg, c.lon);
    EXPECT_EQ(s.site.elevationFeet, c.feet);
    EXPECT_EQ(s.zone, c.zone);
    // Coordinates carry no name; a caller that has one sets it afterwards.
    EXPECT_EQ(s.name, "");
    // A zero given with a letter is +0, whatever the hemisphere.
    EXPECT_FALSE(std::signbit(s.site.latitudeDeg) && s.site.latitudeDeg == 0);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit is looked at separately. Plainly
    // negating the 0 of "0E" would leave -0.0 and fail here.
    EXPECT_FALSE(std::signbit(s.site.longitudeDeg) && s.site.longitudeDeg == 0);
    EXPECT_EQ(s.site.parallelRadiusKm, 0) << "the geometry is left to the passes";
  }
}

TEST(SiteSpec, RefusalsNameTheFieldAndTheReasonInOneLine) {
  struct Case {
    const char* text;
    // Only the beginning of the expected message, so a row may stop after the field when the
    // reason is already covered by another row.
    const char* message;
  };
  // A lone third field could be an elevation or a zone, so the refusal of "46,124,ft" names both;
  // in "46,124,0ft,ft" the elevation is already given and the fourth field can only be a zone. The
  // number in 1e308m fits a double, but in feet it would be about 3.28e308, past the largest
  // double, so the range has to be checked after the conversion too.
  const Case cases[] = {
      {"46", "bad site '46' for --site: LAT,LON[,ELEV][,ZONE]"},
      {"46,124,0,UTC,5", "bad site '46,124,0,UTC,5' for --site"},
      {"0,124", "bad latitude '0' in --site 0,124: a bare 0 is the dialogue's default, not a place; 0N is the equator"},
      {"46,0",
       "bad longitude '0' in --site 46,0: a bare 0 is the dialogue's default, not a place; 0W is the Greenwich"},
      {"-0,124", "bad latitude '-0' in --site -0,124: from -90 to 90"},
      {"91,124", "bad latitude '91' in --site 91,124: from -90 to 90"},
      {"-90.5,124", "bad latitude '-90.5'"},
      {"90.5N,124", "bad latitude '90.5N'"},
      {"46,360.5", "bad longitude '360.5' in --site 46,360.5: above 0 up to 360 west"},
      {"46,-180.5", "bad longitude '-180.5'"},
      {"46,200W", "bad longitude '200W'"},
      {"46,181E", "bad longitude '181E'"},
      {"-33S,151E", "bad latitude '-33S' in --site -33S,151E: no sign beside a hemisphere letter"},
      {"33S,+151E", "bad longitude '+151E' in --site 33S,+151E: no sign beside a hemisphere letter"},
      {"124W,46N", "bad latitude '124W' in --site 124W,46N: W belongs to a longitude (LAT,LON: latitude first)"},
      {"46N,46N", "bad longitude '46N' in --site 46N,46N: N belongs to a latitude"},
      // One sign only: a '+' before a negative number would take it past its range check.
      {"+-100,124", "bad latitude '+-100' in --site +-100,124: not a number"},
      {"+-46,124", "bad latitude '+-46'"},
      {"46,+-1e20", "bad longitude '+-1e20' in --site 46,+-1e20: not a number"},
      {"46,++124", "bad longitude '++124'"},
      {"46,124,+-5", "bad elevation '+-5'"},
      {"+-46N,124", "bad latitude '+-46N'"},
      {"46X,124", "bad latitude '46X' in --site 46X,124: not a number"},
      {"N,124", "bad latitude 'N' in --site N,124: not a number"},
      {"46NN,124", "bad latitude '46NN'"},
      {"4 6,124", "bad latitude '4 6'"},
      {"nan,124", "bad latitude 'nan'"},
      {"46,inf", "bad longitude 'inf'"},
      {"46,124,", "bad elevation '' in --site 46,124,: not a number of feet (164, 164ft) or metres (50m)"},
      {"46,124,50km", "bad elevation '50km'"},
      {"46,124,ft",
       "bad elevation or time zone 'ft' in --site 46,124,ft: neither feet (164, 164ft) or metres (50m) "
       "nor a zone"},
      {"46,124,0ft,ft", "bad time zone 'ft'"},
      {"46,124,1e308m", "bad elevation '1e308m' in --site 46,124,1e308m: out of range"},
      {"46,124,0,Europe/Berln",
       "bad time zone 'Europe/Berln' in --site 46,124,0,Europe/Berln: not a zone of the "
       "system's time zone database"},
      {"46,124,0,", "bad time zone ''"},
      {"46,124,Mars/Olympus", "bad elevation or time zone 'Mars/Olympus'"},
      {"46,124,0,../../etc/passwd", "bad time zone '../../etc/passwd'"},
  };
  for (const Case& c : cases) {
    try {
      const SiteSpec s = ParseSiteCoordinates(c.text);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining rows
      // still run.
      ADD_FAILURE() << "accepted: " << c.text << " as " << s.site.latitudeDeg << "," << s.site.longitudeDeg;
    } catch (const SiteSpecError& e) {
      // With a start position of 0, rfind can match only at the very beginning, which makes this a
      // prefix test.
      EXPECT_EQ(e.message.rfind(c.message, 0), 0u) << c.text << "\n  " << e.message;
      EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
    }
  }
}

// Names and coordinates must stay apart: the coordinate texts here begin with a digit or a sign,
// and IsSiteName refuses both beginnings as well as a comma anywhere.
TEST(SiteSpec, NamesAreNeverCoordinates) {
  struct Case {
    const char* text;
    bool name;
  };
  // A name begins with an ASCII letter, and digits, '-' and '_' may follow. So "N" is a name
  // although it is also a hemisphere letter, while "_home" and the name with a UTF-8 letter in it
  // are not.
  const Case cases[] = {{"home", true},    {"Home-2", true}, {"work_site", true},   {"N", true}, {"46N", false},
                        {"46", false},     {"-33", false},   {"46N,124W", false},   {"", false}, {"my site", false},
                        {"home,1", false}, {"_home", false}, {"h\xc3\xb6me", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSiteName(c.text), c.name) << c.text;
}

}  // namespace
}  // namespace heliovel
