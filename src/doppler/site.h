#pragma once
// The observer's site and the Earth's dimensions there.
#include "doppler/observer_site.h"
#include "textio/console.h"

namespace heliovel {

// SiteGeometry: reads latitudeDeg and elevationFeet; writes parallelRadiusKm,
// rotationRadiusKm and circumferenceKm (km). Returns the elevation in km.
double SiteGeometry(ObserverSite& site);

// askObserverSite: the site dialogue on io (defaults 46 and 124 for answers of 0 or less);
// writes latitudeDeg, longitudeDeg, elevationFeet and the geometry, then prints the
// Earth-dimension lines.
void askObserverSite(Console& io, ObserverSite& site);

}  // namespace heliovel
