#include "doppler/site.h"

#include <cmath>

namespace heliovel {
namespace {

constexpr double kDefaultLatitude = 46;
constexpr double kDefaultLongitude = 124;
const double kFeetPerKm = double(3168.0002f);          // 3168.000244140625, as this report counts
const double kEquatorialRadiusKm = double(6378.14f);   // 6378.14013671875
constexpr double kEllipsoidEccentricity = 0.08181922;
constexpr double kFullTurn = 6.283185308;

}  // namespace

double SiteGeometry(ObserverSite& site) {
  const double h = site.elevationFeet / kFeetPerKm;
  const double phi = site.latitudeDeg / kDegreesPerRadian;
  const double sinPhi = std::sin(phi);
  site.parallelRadiusKm =
      kEquatorialRadiusKm * std::cos(phi) /
      std::pow(1 - kEllipsoidEccentricity * kEllipsoidEccentricity * (sinPhi * sinPhi), 0.5);
  site.rotationRadiusKm = h + site.parallelRadiusKm;
  site.circumferenceKm = site.rotationRadiusKm * kFullTurn;
  return h;
}

void askObserverSite(ProgramState& s) {
  Screen& out = s.screen();
  Console& io = s.console;
  ObserverSite& site = s.site;
  out.EndLine();
  out.EndLine();
  out.PrintNumber(kDefaultLatitude);
  const double latitude = io.AskNumber(" LATITUDE (DEFAULT PORTLAND OREGON) ");
  out.PrintNumber(kDefaultLongitude);
  const double longitude = io.AskNumber(" LONGITUDE ");
  site.latitudeDeg = latitude > 0 ? latitude : kDefaultLatitude;
  site.longitudeDeg = longitude > 0 ? longitude : kDefaultLongitude;
  site.elevationFeet = io.AskNumber(" enter elevation (feet) ");

  BreakCheck();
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
  out.PrintNumber(site.circumferenceKm / 86160);
  out.EndLine();
  out.PrintText("                                 Km/hr = ");
  out.PrintNumber(site.circumferenceKm / 23.933333);
  out.EndLine();
  out.EndLine();
  out.PrintText("earths weight 1.3171 ^ 25 lbs.     dia = 6378 km.  ");
  out.EndLine();
}

}  // namespace heliovel
