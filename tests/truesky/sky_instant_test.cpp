// The true sky shared between sites: one instant's times, Earth orientation and Sun serve
// every site and give each the same bits as its own computation did before the sharing. The
// expected bits were printed by the per-site computation (every site computing its own times,
// Sun and orientation) before the instant was shared; a changed operation or order shows here.
#include <gtest/gtest.h>

#include <cmath>

#include "truesky/true_sky.h"

namespace heliovel {
namespace {

// Sites from both poles, both hemispheres, east (negative west) and high and low ground.
const TrueSkySite kSites[] = {
    {46, 124, 0},    {40.7, 74, 33}, {-33.87, -151.21, 190.29}, {52.52, -13.40, 111.55}, {90, 0, 0},
    {-90, 45, 9000}, {0, 180, -100}, {64.13, 21.9, 50},         {-54.8, 68.3, 20},       {35.68, -139.69, 131}};
// UTC instants (jd1, jd2): 1995-01-04 08h, 1995-07-04 19h, 2026-01-01 07:12, 1850-03-01 19h,
// 2099-12-31 21:36, J2000.0, 2023-02-25 20h.
const double kInstants[][2] = {{2449721.5, 8.0 / 24},     {2449902.5, 19.0 / 24}, {2461041.5, 0.3},
                               {2396817.5, 19.0 / 24},    {2488069.5, 0.9},       {2451545.0, 0},
                               {2460000.5, 0.5 + 1.0 / 3}};

// The expected figures of one site at one instant: two changes over the hour that begins there and
// two distances at its start. The rows are hexadecimal floating literals, which write a double out
// exactly, so the test can compare with no tolerance. Distances near 1.5e8 km lie between 2^27 and
// 2^28, where neighbouring doubles are 2^-25 km apart, about 3e-8. A change is the small
// difference of two such distances, which is why its literals carry fewer digits.
struct Bits {
  // The rows fill these fields by position, and all four share one type, so swapping two of them
  // would still compile and only show as failed comparisons. Speeds come first, then distances,
  // topocentric before geocentric in both pairs.
  double topocentricKmh, geocentricKmh, topocentricKm, geocentricKm;
};
// kExpected[site * 7 + instant], in the order of the two tables above.
const Bits kExpected[] = {
    {-0x1.6e9a96f8p+5, -0x1.598998p+1, 0x1.1894feda15bc6p+27, 0x1.1892249f90ad3p+27},
    {-0x1.ffe6ec02p+7, -0x1.744f591p+4, 0x1.2219ebd224bc4p+27, 0x1.221ca99e23239p+27},
    {0x1.2978d4b6p+6, -0x1.8cc3301ep+6, 0x1.1896532e020c7p+27, 0x1.18938b8c1ece9p+27},
    {0x1.44eb4467ap+10, 0x1.8ddfd5edap+10, 0x1.1aea5a7ee810dp+27, 0x1.1aec0d9a3f241p+27},
    {0x1.a5b609d4p+8, -0x1.bb65da0cp+5, 0x1.1894671738354p+27, 0x1.18956b9abb2d3p+27},
    {-0x1.f03058614p+9, -0x1.69fd9984p+5, 0x1.18960080e09cdp+27, 0x1.1893fda3791c3p+27},
    {0x1.5e9a1f948p+10, 0x1.5db9892eep+10, 0x1.1a72512220fffp+27, 0x1.1a7417e326743p+27},
    {-0x1.ce80b515p+9, -0x1.598998p+1, 0x1.189478aeea98p+27, 0x1.1892249f90ad3p+27},
    {0x1.56289941cp+9, -0x1.744f591p+4, 0x1.2219fd30f884cp+27, 0x1.221ca99e23239p+27},
    {-0x1.ac5e49ed4p+9, -0x1.8cc3301ep+6, 0x1.189628349c039p+27, 0x1.18938b8c1ece9p+27},
    {0x1.2174e214ap+11, 0x1.8ddfd5edap+10, 0x1.1aea3e6d81bc6p+27, 0x1.1aec0d9a3f241p+27},
    {0x1.0d1cd62dep+10, -0x1.bb65da0cp+5, 0x1.18956e296949cp+27, 0x1.18956b9abb2d3p+27},
    {-0x1.17a926d94p+10, -0x1.69fd9984p+5, 0x1.1894363239e34p+27, 0x1.1893fda3791c3p+27},
    {0x1.26b989663p+11, 0x1.5db9892eep+10, 0x1.1a72b157c7fc8p+27, 0x1.1a7417e326743p+27},
    {0x1.3b9d81334p+10, -0x1.598998p+1, 0x1.189179ef15c64p+27, 0x1.1892249f90ad3p+27},
    {-0x1.41fa398bp+10, -0x1.744f591p+4, 0x1.221df22d3f30ep+27, 0x1.221ca99e23239p+27},
    {0x1.24cf4e64p+10, -0x1.8cc3301ep+6, 0x1.189263a7d844ep+27, 0x1.18938b8c1ece9p+27},
    {0x1.dd699543p+7, 0x1.8ddfd5edap+10, 0x1.1aec93634126cp+27, 0x1.1aec0d9a3f241p+27},
    {-0x1.1c8f0ffp+10, -0x1.bb65da0cp+5, 0x1.1893c44f69862p+27, 0x1.18956b9abb2d3p+27},
    {0x1.b277258bp+8, -0x1.69fd9984p+5, 0x1.189562f5cfa2fp+27, 0x1.1893fda3791c3p+27},
    {0x1.3642816p+5, 0x1.5db9892eep+10, 0x1.1a73ea748c3cep+27, 0x1.1a7417e326743p+27},
    {-0x1.303d4d62p+9, -0x1.598998p+1, 0x1.1891eb09c36d7p+27, 0x1.1892249f90ad3p+27},
    {0x1.74975ef7cp+9, -0x1.744f591p+4, 0x1.221c826727a77p+27, 0x1.221ca99e23239p+27},
    {-0x1.a1c8787d8p+9, -0x1.8cc3301ep+6, 0x1.18939e3f21f9fp+27, 0x1.18938b8c1ece9p+27},
    {0x1.309af2784p+11, 0x1.8ddfd5edap+10, 0x1.1aed2d5d4590ap+27, 0x1.1aec0d9a3f241p+27},
    {0x1.94569fa1p+7, -0x1.bb65da0cp+5, 0x1.1897fb8c4ca56p+27, 0x1.18956b9abb2d3p+27},
    {0x1.12f1b436p+8, -0x1.69fd9984p+5, 0x1.18933f6189f2cp+27, 0x1.1893fda3791c3p+27},
    {0x1.032d03268p+11, 0x1.5db9892eep+10, 0x1.1a75af96b5a5p+27, 0x1.1a7417e326743p+27},
    {-0x1.919da1p+1, -0x1.598998p+1, 0x1.189357f64b505p+27, 0x1.1892249f90ad3p+27},
    {-0x1.6e4e73b8p+4, -0x1.744f591p+4, 0x1.221b74e40269ep+27, 0x1.221ca99e23239p+27},
    {-0x1.8e2e0506p+6, -0x1.8cc3301ep+6, 0x1.1894c1ef54796p+27, 0x1.18938b8c1ece9p+27},
    {0x1.8d7050ebep+10, 0x1.8ddfd5edap+10, 0x1.1aec752d9831ap+27, 0x1.1aec0d9a3f241p+27},
    {-0x1.be656fb4p+5, -0x1.bb65da0cp+5, 0x1.1896a12e38cf9p+27, 0x1.18956b9abb2d3p+27},
    {-0x1.6cb24d98p+5, -0x1.69fd9984p+5, 0x1.18953488af95cp+27, 0x1.1893fda3791c3p+27},
    {0x1.5d4c964p+10, 0x1.5db9892eep+10, 0x1.1a7493a58c88cp+27, 0x1.1a7417e326743p+27},
    {-0x1.216ee2p+1, -0x1.598998p+1, 0x1.1890f12e5cfe6p+27, 0x1.1892249f90ad3p+27},
    {-0x1.7a50db6p+4, -0x1.744f591p+4, 0x1.221dde8198154p+27, 0x1.221ca99e23239p+27},
    {-0x1.8b582ff4p+6, -0x1.8cc3301ep+6, 0x1.1892550e131e1p+27, 0x1.18938b8c1ece9p+27},
    {0x1.8e4f6787p+10, 0x1.8ddfd5edap+10, 0x1.1aeba60407f84p+27, 0x1.1aec0d9a3f241p+27},
    {-0x1.b865e8fp+5, -0x1.bb65da0cp+5, 0x1.189435ec80363p+27, 0x1.18956b9abb2d3p+27},
    {-0x1.674892e8p+5, -0x1.69fd9984p+5, 0x1.1892c6a35d1d3p+27, 0x1.1893fda3791c3p+27},
    {0x1.5e26887c4p+10, 0x1.5db9892eep+10, 0x1.1a739c1b9ad0ep+27, 0x1.1a7417e326743p+27},
    {0x1.3499bb36ep+10, -0x1.598998p+1, 0x1.189386e6f5c2ep+27, 0x1.1892249f90ad3p+27},
    {-0x1.6ae618576p+10, -0x1.744f591p+4, 0x1.221bf9206d6eep+27, 0x1.221ca99e23239p+27},
    {0x1.43721f6c6p+10, -0x1.8cc3301ep+6, 0x1.189463af374bbp+27, 0x1.18938b8c1ece9p+27},
    {0x1.0d5ec2ccp+5, 0x1.8ddfd5edap+10, 0x1.1aeb6b312e58ap+27, 0x1.1aec0d9a3f241p+27},
    {-0x1.942dd9f7p+9, -0x1.bb65da0cp+5, 0x1.1893207aaf591p+27, 0x1.18956b9abb2d3p+27},
    {-0x1.be09e3cep+7, -0x1.69fd9984p+5, 0x1.1896db4683815p+27, 0x1.1893fda3791c3p+27},
    {0x1.37d3a1b4p+5, 0x1.5db9892eep+10, 0x1.1a72b57d64ec6p+27, 0x1.1a7417e326743p+27},
    {-0x1.46ca918dp+9, -0x1.598998p+1, 0x1.1893124ef2f8p+27, 0x1.1892249f90ad3p+27},
    {0x1.441c3a0fp+9, -0x1.744f591p+4, 0x1.221b674a2d6ecp+27, 0x1.221ca99e23239p+27},
    {-0x1.8092b48a4p+9, -0x1.8cc3301ep+6, 0x1.1894bd60cf8dp+27, 0x1.18938b8c1ece9p+27},
    {0x1.20f307f8ep+11, 0x1.8ddfd5edap+10, 0x1.1aec2e6f47393p+27, 0x1.1aec0d9a3f241p+27},
    {0x1.d3c8cc92p+8, -0x1.bb65da0cp+5, 0x1.1897285d9fbdfp+27, 0x1.18956b9abb2d3p+27},
    {-0x1.bb581c5p+7, -0x1.69fd9984p+5, 0x1.1893ed1d93e72p+27, 0x1.1893fda3791c3p+27},
    {0x1.068dc8463p+11, 0x1.5db9892eep+10, 0x1.1a74a44753d8ap+27, 0x1.1a7417e326743p+27},
    {-0x1.792f6a8e4p+9, -0x1.598998p+1, 0x1.189237ef36734p+27, 0x1.1892249f90ad3p+27},
    {0x1.22f6d8174p+9, -0x1.744f591p+4, 0x1.221c4c8f880c8p+27, 0x1.221ca99e23239p+27},
    {-0x1.718b25244p+9, -0x1.8cc3301ep+6, 0x1.1893d88e2b85ep+27, 0x1.18938b8c1ece9p+27},
    {0x1.156be9aebp+11, 0x1.8ddfd5edap+10, 0x1.1aea3c86e5158p+27, 0x1.1aec0d9a3f241p+27},
    {0x1.9b443aa8p+9, -0x1.bb65da0cp+5, 0x1.1893ffabe23bcp+27, 0x1.18956b9abb2d3p+27},
    {-0x1.9bdb95f0cp+9, -0x1.69fd9984p+5, 0x1.189268dffd91cp+27, 0x1.1893fda3791c3p+27},
    {0x1.117222f87p+11, 0x1.5db9892eep+10, 0x1.1a7285178337fp+27, 0x1.1a7417e326743p+27},
    {0x1.36907d0d6p+10, -0x1.598998p+1, 0x1.189260413c849p+27, 0x1.1892249f90ad3p+27},
    {-0x1.2ccc7622p+10, -0x1.744f591p+4, 0x1.221cffa7f50b8p+27, 0x1.221ca99e23239p+27},
    {0x1.130f1a906p+10, -0x1.8cc3301ep+6, 0x1.18935538a67fap+27, 0x1.18938b8c1ece9p+27},
    {0x1.50a547cep+8, 0x1.8ddfd5edap+10, 0x1.1aed7c242a4e8p+27, 0x1.1aec0d9a3f241p+27},
    {-0x1.324469bc8p+10, -0x1.bb65da0cp+5, 0x1.18959ba7ecb6ep+27, 0x1.18956b9abb2d3p+27},
    {0x1.425b4e268p+9, -0x1.69fd9984p+5, 0x1.189673f07dae5p+27, 0x1.1893fda3791c3p+27},
    {0x1.0ef38cb6p+6, 0x1.5db9892eep+10, 0x1.1a74f620fedap+27, 0x1.1a7417e326743p+27},
};

// Two routes are held to the same stored row: the overloads that take an instant computed
// beforehand, and those that take the UTC date and compute it for the one site. A failure of only
// one route points to the sharing, a failure of both to the computation beneath them.
TEST(TrueSkySharedInstant, EverySiteGetsTheBitsOfItsOwnComputation) {
  constexpr std::size_t kInstantCount = std::size(kInstants);
  // Ten sites times seven instants need 70 rows. A site or an instant added without its rows stops
  // the build here, before the flat index could read the wrong row or run past the table. A mere
  // reordering keeps the count and is caught only by the comparisons.
  static_assert(std::size(kExpected) == std::size(kSites) * kInstantCount);
  for (std::size_t i = 0; i < kInstantCount; ++i) {
    // Computed once per instant, outside the loop over the sites, so that all ten read the same
    // object. With no bodies named, the default applies, which leaves the Moon out; the figures
    // compared here need only the Sun.
    const TrueSkyHour hour = TrueSkyHourAt(kInstants[i][0], kInstants[i][1]);
    // The sites in reverse order: an instant carries nothing from one site to the next.
    for (std::size_t s = std::size(kSites); s-- > 0;) {
      // Site 2 at instant 3 reads row 2 * 7 + 3 = 17, whose topocentric change is about 238.7
      // km/h. Its geocentric figures equal those of row 3, since the Earth's centre is the same
      // for every site.
      const Bits& want = kExpected[s * kInstantCount + i];
      const TrueSkyChange shared = TrueSkyHourChange(kSites[s], hour);
      // Taken at the start of the hour, because the stored distances belong to the instant itself
      // and not to the hour's end.
      const TrueSkyDistances at = TrueSkyDistancesAt(kSites[s], hour.start);
      const TrueSkyChange alone = TrueSkyHourChange(kSites[s], kInstants[i][0], kInstants[i][1]);
      const TrueSkyDistances atAlone = TrueSkyDistancesAt(kSites[s], kInstants[i][0], kInstants[i][1]);
      // Adds the site and the instant to the message of any of the eight expectations below. None
      // of them ends the test, so one run lists every pair that differs.
      SCOPED_TRACE(::testing::Message() << "site " << s << ", instant " << i);
      // Exact equality is intended: a tolerance would hide a reordered sum that moves only the
      // last bit. A NaN would fail too, as it equals nothing.
      EXPECT_EQ(shared.topocentricKmh, want.topocentricKmh);
      EXPECT_EQ(shared.geocentricKmh, want.geocentricKmh);
      EXPECT_EQ(at.topocentricKm, want.topocentricKm);
      EXPECT_EQ(at.geocentricKm, want.geocentricKm);
      EXPECT_EQ(alone.topocentricKmh, want.topocentricKmh);
      EXPECT_EQ(alone.geocentricKmh, want.geocentricKmh);
      EXPECT_EQ(atAlone.topocentricKm, want.topocentricKm);
      EXPECT_EQ(atAlone.geocentricKm, want.geocentricKm);
    }
    // The geocentric distance does not depend on the site, so the first seven rows, those of site
    // 0, serve as the expected values: row i is instant i.
    EXPECT_EQ(TrueSkySunGeocentricKm(kInstants[i][0], kInstants[i][1]), kExpected[i].geocentricKm) << i;
  }
}

// A body that was not asked for is NaN rather than zero, so a figure worked out from it cannot
// pass for a real one. Asking for the Moon as well must leave the Sun's position as it was.
TEST(TrueSkySharedInstant, TheSunAloneLeavesTheMoonUnplaced) {
  const TrueSkyInstant sun = TrueSkyInstantAt(2451545.0, 0);
  EXPECT_TRUE(std::isnan(sun.moonKm.x) && std::isnan(sun.moonKm.y) && std::isnan(sun.moonKm.z));
  const TrueSkyInstant both = TrueSkyInstantAt(2451545.0, 0, TrueSkyBodies::kSunAndMoon);
  EXPECT_EQ(both.sunKm.x, sun.sunKm.x);
  EXPECT_FALSE(std::isnan(both.moonKm.x));
}

// Given the origin as one argument, this is the distance from the Earth's centre.
double DistanceKm(const TrueSkyVectorKm& a, const TrueSkyVectorKm& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TEST(TrueSkySites, AnyLatitudeLongitudeAndElevation) {
  // One instant serves every place below, so any difference between two positions comes from the
  // site alone.
  const TrueSkyInstant at = TrueSkyInstantAt(2461041.5, 0.3);
  // An eastern site as a negative west longitude and as 360 minus its east longitude.
  EXPECT_LT(DistanceKm(TrueSkyObserverKm({-33.87, -151.21, 190}, at), TrueSkyObserverKm({-33.87, 208.79, 190}, at)),
            1e-9);
  // A southern site mirrors a northern one through the equator, on the terrestrial axes:
  // same distance from the centre, opposite height above the equator's plane.
  const TrueSkyVectorKm north = TrueSkyObserverKm({33.87, -151.21, 190}, at);
  const TrueSkyVectorKm south = TrueSkyObserverKm({-33.87, -151.21, 190}, at);
  // A rotation keeps lengths, so the distances from the centre can be compared whatever axes the
  // positions are given on.
  EXPECT_NEAR(DistanceKm(north, {0, 0, 0}), DistanceKm(south, {0, 0, 0}), 1e-9);
  // Below the ellipsoid (the Dead Sea shore, -1411 ft) is a place like any other.
  EXPECT_NEAR(DistanceKm(TrueSkyObserverKm({31.5, -35.5, -1411}, at), TrueSkyObserverKm({31.5, -35.5, 0}, at)),
              1411 * 0.0003048, 1e-9);
  // The poles, and nothing past them.
  const TrueSkyVectorKm centre{0, 0, 0};
  // Exactly 90 degrees is still accepted. The longitude of 77 is arbitrary, as all meridians meet
  // at a pole, and the expected radius is the polar semi-axis of the WGS84 ellipsoid, met within
  // 1e-6 km, a millimetre.
  for (double latitude : {90.0, -90.0}) {
    EXPECT_NEAR(DistanceKm(TrueSkyObserverKm({latitude, 77, 0}, at), centre), 6356.752314245, 1e-6) << latitude;
  }
  // Each site has a single bad value beside zeros that are valid, so its refusal can be put down
  // to that value: latitudes past either pole, then a NaN latitude, an infinite longitude and a
  // NaN elevation.
  const TrueSkySite refused[] = {{90.5, 0, 0}, {-91, 0, 0}, {NAN, 0, 0}, {0, INFINITY, 0}, {0, 0, NAN}};
  for (const TrueSkySite& site : refused) {
    EXPECT_TRUE(std::isnan(TrueSkyObserverKm(site, at).x)) << site.latitudeDeg << " " << site.longitudeDegWest;
    // The refusal has to carry through to the hourly figure: a bad site yields NaN there, not a
    // number that looks plausible.
    EXPECT_TRUE(std::isnan(TrueSkyHourChange(site, 2461041.5, 0.3).topocentricKmh));
  }
}

}  // namespace
}  // namespace heliovel
