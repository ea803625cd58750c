#pragma once
// Named sites: the user's own list of sites in a small TOML file, so that `--site home` stands
// for its coordinates. One table per site, its name the table's name:
//
//   [home]
//   latitude = "46N"          # or 46 (north positive), -33.87, "33.87S"
//   longitude = "124W"        # or 124 (west positive), -151.21, "151.21E"
//   elevation = "0ft"         # optional (default 0): a number of feet, "164ft" or "50m"
//   zone = "America/Los_Angeles"   # optional: the IANA zone of the site's real local time
//
// Numbers and texts are read as the same fields of --site are (site_spec.h).
#include <string>
#include <vector>

#include "sites/site_spec.h"

namespace heliovel {

// SitesFilePath: $XDG_CONFIG_HOME/heliovel/sites.toml when XDG_CONFIG_HOME is set to an
// absolute path, else $HOME/.config/heliovel/sites.toml; empty when neither is set.
std::string SitesFilePath();

// ReadSitesFile: every site of the file at path, in the file's order, each with its name.
// Throws SiteSpecError "PATH:LINE: ..." for a file that is not TOML or an entry that is not
// a site (a bad or missing field, an unknown key, a name that is not a site name), and
// "PATH: ..." for a file that cannot be read or is larger than 1 MiB.
std::vector<SiteSpec> ReadSitesFile(const std::string& path);

// SitesOfText: the sites of content, the bytes of the sites file at path (named in the
// refusals): as ReadSitesFile once the file is read. Content of any shape is refused, not
// read, where the TOML reader could come to harm (sites_text.h).
std::vector<SiteSpec> SitesOfText(const std::string& content, const std::string& path);

// LookUpNamedSite: the site called name in the file at path (ReadSitesFile). Throws
// SiteSpecError when the file is missing or bad or has no such site.
SiteSpec LookUpNamedSite(const std::string& name, const std::string& path);

}  // namespace heliovel
