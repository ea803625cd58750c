#pragma once
// The plot's perihelion and aphelion markers: the real ones, found in the true sky, and the
// classic model's (where site 1's geocentric velocity changes sign), with their labels.
#include <vector>

#include "plot/panels.h"

namespace heliovel {

// A classic apsis (site 1's sign change, its pass) at u (hours on the axis).
struct ClassicApsisAt {
  Apsis kind = Apsis::kPerihelion;
  CivilDate date;
  int hour = 1;
  double u = 0;
};

// ClassicApsides: the classic apsides of w on axis.
std::vector<ClassicApsisAt> ClassicApsides(const WindowFigures& w, const PlotTimeAxis& axis);

// ApsisMarkers: every real apsis inside the axis (where the true sky is built) and every
// classic one, in that order (the real ones' labels are placed first); none when the
// window spans more than kMostApsisYears years. Labels in UTC: "perihelion JAN 4 11:06 UTC"
// and "classic perihelion JAN 3 06:00 UTC"; in a long window "JAN 4", "classic JAN 3".
std::vector<PlotMarker> ApsisMarkers(const std::vector<ClassicApsisAt>& classic, const PlotTimeAxis& axis);

// RealApsesShown: whether ApsisMarkers can give real apsides (the true sky is built).
bool RealApsesShown();

}  // namespace heliovel
