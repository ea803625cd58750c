#pragma once
// The Doppler figures carried between hour passes, and the hardcopy's answer and page count.
#include <string>

#include "almanac/trig_memo.h"

namespace heliovel {

// Values carried from hour pass to hour pass and from day to day; all 0 at start.
struct DopplerState {
  double previousSunDistanceAu = 0;  // 0 only before the first pass
  double geocentricVelocityKmh = 0;
  double correctedDistanceKm = 0;       // S1 of the latest pass
  double correctedDistanceLaterKm = 0;  // S2 of the latest pass
  double previousDeclinationDeg = 0;
  double dopplerVelocityKmh = 0;
  CosineMemo previousDeclinationCosine;  // of previousDeclinationDeg's radians; never printed
};

// The hardcopy: the answer to its question ("Y" prints the table) and the printed table's row
// count on the current page.
struct HardcopyState {
  std::string answer;
  double lineCount = 0;
};

inline constexpr double kKmPerAu = 149597870;

}  // namespace heliovel
