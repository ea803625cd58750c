/*
 * Asks for the observer's latitude, longitude and elevation, and derives from them the circle on
 * which the Earth's turn carries the site. The geometry is a separate step without input or
 * output, so it can be run on a site filled in another way. The dialogue runs it once the three
 * answers are stored, then prints the radius, the circumference and the speed of rotation.
 */
#include "doppler/site.h"

#include <cmath>

namespace heliovel {
namespace {

constexpr double kDefaultLatitude = 46;
constexpr double kDefaultLongitude = 124;
// These decimals are stored as float and then widened, so dropping the f suffix would change the
// bits of every figure computed from them.
const double kFeetPerKm = double(3168.0002f);         // 3168.000244140625, as this report counts
const double kEquatorialRadiusKm = double(6378.14f);  // 6378.14013671875
constexpr double kEllipsoidEccentricity = 0.08181922;
constexpr double kFullTurn = 6.283185308;
// The Earth's turn, a sidereal day, as the velocity lines divide by it (seconds, hours).
constexpr double kSiderealDaySeconds = 86160;
// The same day as above in hours, 86160 / 3600, so the two constants must change together.
constexpr double kSiderealDayHours = 23.933333;

}  // namespace

double SiteGeometry(ObserverSite& site) {
  const double h = site.elevationFeet / kFeetPerKm;
  const double phi = site.latitudeDeg / kDegreesPerRadian;
  const double sinPhi = std::sin(phi);
  // Radius of the parallel on an ellipsoid: the equatorial radius times cos(phi), over the root of
  // 1 - e^2 sin^2(phi). At latitude 46 this gives about 4438 km, and with no elevation a
  // circumference of about 27887 km.
  site.parallelRadiusKm = kEquatorialRadiusKm * std::cos(phi) /
                          std::pow(1 - kEllipsoidEccentricity * kEllipsoidEccentricity * (sinPhi * sinPhi), 0.5);
  site.rotationRadiusKm = h + site.parallelRadiusKm;
  site.circumferenceKm = site.rotationRadiusKm * kFullTurn;
  return h;
}

void askObserverSite(Console& io, ObserverSite& site) {
  Screen& out = io.screen();
  out.EndLine();
  out.EndLine();
  out.PrintNumber(kDefaultLatitude);
  const double latitude = io.AskNumber(" LATITUDE (DEFAULT PORTLAND OREGON) ");
  out.PrintNumber(kDefaultLongitude);
  const double longitude = io.AskNumber(" LONGITUDE ");
  // Each default is applied on its own: an answer of 0 or below gives 46 here and 124 for the
  // longitude, while the elevation is kept as entered.
  site.latitudeDeg = latitude > 0 ? latitude : kDefaultLatitude;
  site.longitudeDeg = longitude > 0 ? longitude : kDefaultLongitude;
  site.elevationFeet = io.AskNumber(" enter elevation (feet) ");

  BreakCheck();
  // Must come before the prints below, which read the radius and circumference it writes into
  // site; the returned h serves only the elevation line.
  const double h = SiteGeometry(site);
  out.PrintText(" elevation in Kilometers = ");
  out.PrintNumber(h);
  out.EndLine();
  out.EndLine();
  out.EndLine();
  out.PrintText(" Earth Dimensions and Velocities at Your Latitude Position");
  out.EndLine();
  out.EndLine();
  out.PrintText("Radius = ");
  out.PrintNumber(site.parallelRadiusKm);
  out.PrintText(" km");
  out.EndLine();
  out.PrintText("Circumference With elevation ");
  out.PrintNumber(site.circumferenceKm);
  out.PrintText(" km");
  out.EndLine();
  out.PrintText("Rotational velocity With elevation  Km/sec = ");
  out.PrintNumber(site.circumferenceKm / kSiderealDaySeconds);
  out.EndLine();
  out.PrintText("                                 Km/hr = ");
  out.PrintNumber(site.circumferenceKm / kSiderealDayHours);
  out.EndLine();
  out.EndLine();
  out.PrintText("earths weight 1.3171 ^ 25 lbs.     dia = 6378 km.  ");
  out.EndLine();
}

}  // namespace heliovel
