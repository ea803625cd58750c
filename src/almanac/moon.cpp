/*
 * Finds the clock times of the Moon's rise, set and transit, with its phase and mean age, and
 * prints them. Each search repeats one step: guess a clock angle, place the Moon at that instant,
 * and turn its hour angle back into a clock angle. State passes through AlmanacValues, so the
 * calendar values and the Sun's true longitude must be set first. The searches begin at the same
 * instant and share that first position through moonSearchStart. Figures are complete before
 * printing starts.
 */
#include "almanac/moon.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "almanac/sun.h"
#include "almanac/sun_events.h"
#include "textio/break_check.h"

namespace heliovel {
namespace {

// The float literals are widened to double on purpose of value: 1e-6f and 1e-6 differ as doubles,
// so dropping the suffix can change printed digits.
const double kMicroRadian = double(1e-6f);
const double kMoonAltitudeSine = double(0.0019441f);
const double kTolerance = double(0.0001f);  // radians of clock angle
const double kStepFactor = double(1.035f);
const double kSynodicHundredths = double(2953.06f);
constexpr double kNotFound = 1000;
constexpr int kIterationLimit = 5;

void PrintEvent(Screen& out, const MoonEventTime& e) {
  // Two marks stand in for the hours and the minutes; the label follows in either case, and the
  // caller ends the line.
  if (!e.found) {
    out.PrintText(kNoEventMark);
    out.PrintText(kNoEventMark);
  } else {
    out.PrintNumber(e.time.hours);
    out.PrintNumber(e.time.minutes);
  }
  out.PrintText(kTimeLabel);
}

// The key of a search's first position: its instant and everything else MoonPosition reads.
std::array<std::uint64_t, 6> StartKey(const AlmanacValues& a, double t) {
  return {std::bit_cast<std::uint64_t>(t),
          std::bit_cast<std::uint64_t>(a.sunMeanAnomalyRate),
          std::bit_cast<std::uint64_t>(a.sunMeanAnomalyAtEpoch),
          std::bit_cast<std::uint64_t>(a.obliquity),
          std::bit_cast<std::uint64_t>(a.pi),
          std::bit_cast<std::uint64_t>(a.twoPi)};
}

// MoonPosition at a search's first instant, or the values it left there for the search before.
void StartPosition(AlmanacValues& a, double t) {
  MoonSearchStart& m = a.moonSearchStart;
  const std::array<std::uint64_t, 6> key = StartKey(a, t);
  // Compared word by word: the instant's bits differ first when the key differs.
  bool same = m.valid;
  for (std::size_t i = 0; same && i < key.size(); ++i) same = m.key[i] == key[i];
  if (same) {
    // All eight results are put back, because later steps of the previous search have overwritten
    // them with the Moon at other instants.
    a.moonMeanAnomaly = m.meanAnomaly;
    a.moonMeanLongitude = m.meanLongitude;
    a.moonElongation = m.elongation;
    a.moonArgumentOfLatitude = m.argumentOfLatitude;
    a.moonLongitude = m.longitude;
    a.moonLatitude = m.latitude;
    a.bodyRightAscension = m.rightAscension;
    a.bodyDeclination = m.declination;
    return;
  }
  MoonPosition(a, t);
  m.valid = true;
  m.key = key;
  m.meanAnomaly = a.moonMeanAnomaly;
  m.meanLongitude = a.moonMeanLongitude;
  m.elongation = a.moonElongation;
  m.argumentOfLatitude = a.moonArgumentOfLatitude;
  m.longitude = a.moonLongitude;
  m.latitude = a.moonLatitude;
  m.rightAscension = a.bodyRightAscension;
  m.declination = a.bodyDeclination;
}

// RiseSetTest of the Moon at a search's first position (rise and set share it).
RiseSet StartRiseSet(AlmanacValues& a) {
  MoonSearchStart& m = a.moonSearchStart;
  const std::uint64_t latitudeBits = std::bit_cast<std::uint64_t>(a.latitude);
  const std::uint64_t declinationBits = std::bit_cast<std::uint64_t>(a.bodyDeclination);
  if (m.riseSetValid && m.riseSetLatitudeBits == latitudeBits && m.riseSetDeclinationBits == declinationBits) {
    // The event kind is not part of the key: c and h0 serve rise and set alike, and MoonEvent
    // applies the sign.
    return {m.riseSetC, m.riseSetH0};
  }
  const RiseSet rs = RiseSetTest(a, kMoonAltitudeSine);
  m.riseSetValid = true;
  m.riseSetLatitudeBits = latitudeBits;
  m.riseSetDeclinationBits = declinationBits;
  m.riseSetC = rs.c;
  m.riseSetH0 = rs.h0;
  return rs;
}

// The mean arguments and the ecliptic longitude at t, the part of MoonPosition the phase and
// age need. The Sun's mean anomaly at dayNumber has its sine from SunPosition.
void MoonEclipticLongitude(AlmanacValues& a, double t) {
  const double mp = 0.228027146 * t + 1.5473615;
  const double m = a.sunMeanAnomalyRate * t + a.sunMeanAnomalyAtEpoch;
  const double lp = 0.229971502 * t + 1.3640104;
  const double d = 0.212768711 * t + 2.7634272;
  const double f = 0.230895721 * t + 4.9960811;
  a.moonMeanAnomaly = mp;
  a.moonMeanLongitude = lp;
  a.moonElongation = d;
  a.moonArgumentOfLatitude = f;

  // Coefficients are in millionths of a radian: 109760 is 0.10976 radian, about 6.3 degrees.
  double sum = 109760 * std::sin(mp) - 22236 * std::sin(mp - 2 * d);
  sum = 11490 * std::sin(2 * d) + sum + 3728 * std::sin(2 * mp);
  sum = sum - 3232 * RememberedSine(a.sunMeanAnomalySine, m) - 1996 * std::sin(2 * f);
  const double lambda = kMicroRadian * sum + lp;
  a.moonLongitude = lambda;
}

// The search for one event and the clock time it prints.
MoonEventTime FindEvent(AlmanacValues& a, double kind) {
  a.moonEventKind = kind;
  // Half a turn is 12h on the zone clock. The start must be equal for all three kinds, or the
  // shared first position would miss.
  a.moonEventClock = a.pi;
  MoonEvent(a);
  if (a.moonEventKind == kNotFound) return {false, {}};
  return {true, SplitClockAngle(a, a.moonEventClock + a.halfMinuteAngle)};
}

}  // namespace

void MoonPosition(AlmanacValues& a, double t) {
  MoonEclipticLongitude(a, t);
  const double mp = a.moonMeanAnomaly;
  const double d = a.moonElongation;
  const double f = a.moonArgumentOfLatitude;
  const double lambda = a.moonLongitude;

  double b = 89503 * std::sin(f) + 4897 * std::sin(mp + f);
  b = 4847 * std::sin(mp - f) - 3023 * std::sin(f - 2 * d) + b;
  const double beta = kMicroRadian * b;
  a.moonLatitude = beta;

  const SineCosineMemo& eps = SineCosineOf(a.obliquitySineCosine, a.obliquity);
  const double y = std::cos(beta) * std::sin(lambda) * eps.cosine - std::sin(beta) * eps.sine;
  const double x = std::cos(beta) * std::cos(lambda);
  const double alpha = QuadrantArctan(y, x);
  a.bodyRightAscension = alpha;
  const double sinDelta = std::cos(beta) * std::sin(lambda) * eps.sine + std::sin(beta) * eps.cosine;
  // The numerator equals cos(delta) * cos(alpha), so the division leaves cos(delta).
  const double cosDelta = std::cos(beta) * std::cos(lambda) / std::cos(alpha);
  double delta = QuadrantArctan(sinDelta, cosDelta);
  // Southern declinations are brought to negative angles: 6.0 becomes about -0.283.
  if (delta > a.pi) delta = delta - a.twoPi;
  a.bodyDeclination = delta;
}

// moonEventKind and moonEventClock are both input and output: the wanted kind and first guess go
// in, the clock angle or the not-found mark comes out.
void MoonEvent(AlmanacValues& a) {
  const double kind = a.moonEventKind;
  double tau = a.moonEventClock;
  for (int r = 1; r <= kIterationLimit; ++r) {
    const double previous = tau;
    // Taking off the noon offset goes back to 0h UT; zone and clock angle then add a fraction of a
    // day. With a zone 75 degrees west and tau at pi, that is 5/24 + 12/24, or 17h UT.
    const double t = (a.dayNumber - a.longitudeNoonOffset) + (a.zoneMeridian + tau) / a.twoPi;
    // Every search starts from the same clock angle: its first position is shared.
    const bool first = r == 1;
    if (first)
      StartPosition(a, t);
    else
      MoonPosition(a, t);
    // Beyond a quarter turn the Moon is below the horizon even at its highest, as at latitude 70
    // with declination -25 degrees. This ends a transit search too.
    if (std::fabs(a.latitude - a.bodyDeclination) > a.pi / 2) break;
    double h0 = 0;
    if (kind != 0) {
      const RiseSet rs = first ? StartRiseSet(a) : RiseSetTest(a, kMoonAltitudeSine);
      // Written as a negation so that a NaN also ends the search.
      if (!(std::fabs(rs.c) <= 1)) break;
      h0 = rs.h0;
    }
    // Kind gives the sign: -h0 for rise, +h0 for set, and 0 for transit.
    const double h = kind * h0;
    tau = HourAngleToClock(a, h);
    if (std::fabs(tau - previous) < kTolerance) {
      a.moonEventClock = tau;
      return;
    }
    // The step is stretched by 3.5 percent, since the Moon moves on meanwhile: from 3.0 to 3.2
    // becomes 3.207. A converged result returns above, unstretched.
    tau = (tau - previous) * kStepFactor + previous;
    while (tau < 0) tau = tau + a.twoPi;
  }
  // Reached by either break or after five steps without convergence. The kind is overwritten, so
  // it must be set again before another search.
  a.moonEventClock = tau;
  a.moonEventKind = kNotFound;
}

void MoonPhaseAndAge(AlmanacValues& a) {
  // Phase and age take only the longitude and the elongation: the latitude and the
  // equatorial place would be computed for nothing.
  MoonEclipticLongitude(a, a.dayNumber);
  const double e = a.moonLongitude - a.sunTrueLongitude;
  // New Moon (e = 0) gives 0 and full Moon (e = pi) gives 1; the floor cuts to hundredths, so e =
  // 1.6 gives 0.51.
  a.moonPhase = std::floor((std::cos(a.pi - e) + 1) * 50) / 100;
  const double dr = QuadrantArctan(std::sin(a.moonElongation), std::cos(a.moonElongation));
  // The elongation, reduced to one turn, scales to hundredths of a day: pi gives 1476.53, cut to
  // 14.76 days.
  a.moonMeanAge = std::floor(dr * kSynodicHundredths / a.twoPi) / 100;
}

MoonFigures ComputeMoonBlock(AlmanacValues& a) {
  MoonFigures m{};
  m.rise = FindEvent(a, -1);
  m.set = FindEvent(a, 1);
  m.transit = FindEvent(a, 0);
  // The searches leave the Moon at other instants, so this recomputes its longitude at dayNumber.
  // The body's right ascension and declination stay those of the last search, no longer the Sun's.
  MoonPhaseAndAge(a);
  m.phase = a.moonPhase;
  m.meanAge = a.moonMeanAge;
  return m;
}

void PrintMoonBlock(Screen& out, const MoonFigures& m) {
  out.PrintTab(19);
  out.PrintText("MOON");
  out.EndLine();

  BreakCheck();
  out.PrintText("RISE");
  PrintEvent(out, m.rise);
  BreakCheck();
  out.PrintText("  SET");
  PrintEvent(out, m.set);
  out.EndLine();

  BreakCheck();
  out.PrintTab(8);
  out.PrintText("TRANSIT");
  PrintEvent(out, m.transit);
  out.EndLine();

  BreakCheck();
  out.PrintText("PHASE");
  out.PrintNumber(m.phase);
  out.PrintText("   MEAN AGE");
  out.PrintNumber(m.meanAge);
  out.PrintText("DAYS");
  out.EndLine();
}

void MoonBlock(Screen& out, AlmanacValues& a) { PrintMoonBlock(out, ComputeMoonBlock(a)); }

}  // namespace heliovel
