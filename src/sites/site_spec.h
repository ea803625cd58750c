#pragma once
// A site of the printouts' command line: coordinates in any hemisphere with an elevation unit
// and an optional IANA time zone, or the name of a site in the user's sites file.
//
// Accepted coordinates, "LAT,LON[,ELEV][,ZONE]" (no spaces):
//   bare numbers keep the interactive program's meaning: latitude above 0 up to 90 (north),
//     longitude above 0 up to 360 (west); a bare 0 is refused, as the dialogue takes 0 for
//     "the default";
//   a hemisphere letter, after or before the number, either case: 33.87S, S33.87, 151.21E,
//     46N, 124w; latitude 0 to 90, longitude 0 to 180, 0 allowed (0N is the equator, 0E
//     Greenwich); no sign beside a letter;
//   a negative number for the other hemisphere: latitude -90 up to below 0 (south), longitude
//     -180 up to below 0 (east: -151.21 is 151.21 E);
//   elevation: a number of feet (bare, or with ft) or metres (m), either case: 164ft, 50m,
//     -28m; default 0; metres become feet as m / 0.3048;
//   zone: an IANA name the system's time zone database holds (Europe/Berlin), as the fourth
//     field, or as the third when the elevation is left out (a field starting with a letter).
// An east longitude is kept as a negative west one (151.21 E is -151.21), so that the classic
// zone clock is the site's standard time (zone meridian -150, UTC+10); a bare positive value
// is kept as given, 200 included, so that every site the dialogue can enter keeps its figures.
#include <string>
#include <string_view>

#include "doppler/observer_site.h"

namespace heliovel {

// A site as given: the classic model's site (latitudeDeg north positive, longitudeDeg west
// positive, elevationFeet; the geometry fields left 0), the IANA zone of its real local time
// (empty if none), and its name in the sites file (empty for coordinates).
struct SiteSpec {
  ObserverSite site;
  std::string zone;
  std::string name;
};

// The reason a site is refused, as one line without the program's name.
struct SiteSpecError {
  std::string message;
};

// One field's value, or why it is refused (reason empty when ok).
struct SiteField {
  double value = 0;
  std::string reason;
  bool ok() const { return reason.empty(); }
};

// ReadLatitudeField, ReadLongitudeField, ReadElevationField: one field of the forms above,
// as degrees north, degrees west, feet.
SiteField ReadLatitudeField(std::string_view text);
SiteField ReadLongitudeField(std::string_view text);
SiteField ReadElevationField(std::string_view text);

// IsSiteName: text names a site of the sites file rather than giving coordinates: a letter,
// then letters, digits, '-' or '_' (no comma, so never a LAT,LON).
bool IsSiteName(std::string_view text);

// ParseSiteCoordinates: "LAT,LON[,ELEV][,ZONE]" as above. Throws SiteSpecError, worded as
// "bad latitude '95N' in --site 95N,124W: ...".
SiteSpec ParseSiteCoordinates(const std::string& text);

// ParseSiteOption: the value of --site: a site name (IsSiteName), looked up in the sites file
// (SitesFilePath), or coordinates (ParseSiteCoordinates). Throws SiteSpecError.
SiteSpec ParseSiteOption(const std::string& text);

}  // namespace heliovel
