#pragma once
// The observer's site as the site dialogue leaves it.

namespace heliovel {

// The observer's site, asked once per run.
struct ObserverSite {
  double latitudeDeg = 0;       // degrees, north positive
  double longitudeDeg = 0;      // degrees, west positive
  double elevationFeet = 0;     // feet, as entered
  double parallelRadiusKm = 0;  // distance of the sea-level point from the Earth's axis
  double rotationRadiusKm = 0;  // parallelRadiusKm plus the elevation
  double circumferenceKm = 0;   // of the observer's circle of rotation
};

// The site's and the velocity's formulas divide degrees by this before every sine or cosine
// (not the exact 180/pi; the almanac has its own degree factor).
inline constexpr double kDegreesPerRadian = 57.295779513;

}  // namespace heliovel
