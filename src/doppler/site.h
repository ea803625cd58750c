#pragma once
// The observer's site and the Earth's dimensions there.
#include "driver/program_state.h"

namespace heliovel {

// SiteGeometry: parallelRadiusKm, rotationRadiusKm and circumferenceKm of a site whose
// latitudeDeg and elevationFeet are set. Returns the elevation in km.
double SiteGeometry(ObserverSite& site);

// askObserverSite: the site dialogue (defaults 46 and 124 for answers of 0 or less), then the
// Earth-dimension lines.
void askObserverSite(ProgramState& s);

}  // namespace heliovel
