#!/usr/bin/python3
"""The true sky's rates at an instant against astropy, for ten sites and several dates.

Usage: rate_with_astropy.py PATH/TO/sky_probe

For every site and UTC instant the probe gives the rates (km/h) at which the Sun-site, Sun-centre,
Moon-site, Moon-centre and Moon-Sun distances grow at that instant. Where the expected values
come from, computed here at run time with no download (python3-astropy, Debian):
  - the Sun: get_body_barycentric_posvel('sun') minus ('earth') with the 'builtin' ephemeris,
    places and velocities at astropy's own TDB of the instant;
  - the site: EarthLocation.from_geodetic(..., 'WGS84').get_gcrs_posvel, its GCRS place and
    velocity (the Earth's rotation);
  - the Moon: get_body_barycentric('moon') minus ('earth'), a central difference of the three
    distances 10 s either side of the instant (its error under 2e-4 km/h: the site's turn is
    the fastest change, 6378 km at 2 pi a day), over the TDB interval astropy's two times
    actually have (its conversions move a time by some 20 us, 1e-6 of the interval).
t has the program's TT, UT1 = UTC and polar motion 0 (harness.astropy_time). A rate is
(b - a).(vb - va) / |b - a|. astropy's builtin ephemeris is ERFA's (epv00, moon98), so this checks
the velocities, the site's motion, the time scales, the frames, the signs and the units. All
must agree within 0.05 km/h.
"""

import unittest

import harness

# Any connection attempt is refused and remembered, before astropy is imported.
network_attempts = harness.forbid_network()

import numpy as np  # noqa: E402
from astropy import units as u  # noqa: E402
from astropy.coordinates import EarthLocation, get_body_barycentric, get_body_barycentric_posvel  # noqa: E402

TOLERANCE_KMH = 0.05
STEP_S = 10.0

# Sites: latitude, longitude west (east negative), elevation feet.
SITES = [
    (46, 124, 0),                 # 46 N 124 W
    (40.7, 74, 33),               # 40.7 N 74 W
    (-33.87, -151.21, 190.29),    # 33.87 S 151.21 E
    (52.52, -13.40, 111.55),      # 52.52 N 13.40 E
    (35.68, -139.69, 131),        # 35.68 N 139.69 E
    (-54.8, 68.3, 20),            # 54.8 S 68.3 W
    (1.35, -103.82, 50),          # 1.35 N 103.82 E
    (-1.29, -36.82, 5450),        # 1.29 S 36.82 E, high
    (64.13, 21.9, 50),            # 64.13 N 21.9 W
    (-89.9, 45, 9000),            # near the south pole, high
]
# UTC instants (JD): 1995-01-04 08:00, 1995-07-04 19:00, 2000-01-01 12:00, 2016-11-14 10:00
# (near a close perigee), 2026-12-22 06:17, 2049-06-15 23:00.
INSTANTS = [2449721.5 + 8 / 24, 2449902.5 + 19 / 24, 2451545.0, 2457706.5 + 10 / 24,
            2461396.5 + (6 + 17 / 60) / 24, 2470333.5 + 23 / 24]



def rate_kmh(a, va, b, vb):
    """How fast |b - a| grows, km/h, from km and km/s."""
    d = b - a
    return float(np.dot(d, vb - va) / np.sqrt(np.dot(d, d))) * 3600


def sun_rates(location, t):
    sun, sun_v = get_body_barycentric_posvel("sun", t, ephemeris="builtin")
    earth, earth_v = get_body_barycentric_posvel("earth", t, ephemeris="builtin")
    s = (sun - earth).xyz.to_value(u.km)
    sv = (sun_v - earth_v).xyz.to_value(u.km / u.s)
    site, site_v = location.get_gcrs_posvel(t)
    o = site.xyz.to_value(u.km)
    ov = site_v.xyz.to_value(u.km / u.s)
    return rate_kmh(o, ov, s, sv), rate_kmh(np.zeros(3), np.zeros(3), s, sv)


def moon_distances_km(location, t):
    moon = get_body_barycentric("moon", t, ephemeris="builtin")
    earth = get_body_barycentric("earth", t, ephemeris="builtin")
    sun = get_body_barycentric("sun", t, ephemeris="builtin")
    m = (moon - earth).xyz.to_value(u.km)
    s = (sun - earth).xyz.to_value(u.km)
    site, _ = location.get_gcrs_posvel(t)
    o = site.xyz.to_value(u.km)
    return np.array([np.linalg.norm(m - o), np.linalg.norm(m), np.linalg.norm(s - m)])


class RatesAgainstAstropy(unittest.TestCase):
    def test_the_five_rates_agree_at_every_site_and_instant(self):
        harness.astropy_as_the_program()
        cases = [(site, jd) for site in SITES for jd in INSTANTS]
        lines = "".join("rate %r %r %r %r\n" % (site + (jd,)) for site, jd in cases)
        answers = harness.probe_answers(harness.ARGS.probe, lines, len(cases), "cases")
        names = ["sun topo", "sun geo", "moon topo", "moon geo", "moon-sun"]
        worst = [0.0] * len(names)
        print("site (lat, lon W, ft)     UTC JD        program: Sun topo, geo; Moon topo, geo, Moon-Sun (km/h)"
              "   largest difference")
        for (site, jd), answer in zip(cases, answers):
            with self.subTest(site=site, jd=jd):
                delta_t, *got = (float(x) for x in answer.split())
                location = EarthLocation.from_geodetic(lon=-site[1] * u.deg, lat=site[0] * u.deg,
                                                       height=site[2] * 0.3048 * u.m, ellipsoid="WGS84")
                step = STEP_S / 86400
                t0 = harness.astropy_time(jd - step, delta_t)
                t1 = harness.astropy_time(jd + step, delta_t)
                seconds = ((t1.tdb.jd1 - t0.tdb.jd1) + (t1.tdb.jd2 - t0.tdb.jd2)) * 86400
                moon = (moon_distances_km(location, t1) - moon_distances_km(location, t0)) / seconds * 3600
                want = list(sun_rates(location, harness.astropy_time(jd, delta_t))) + list(moon)
                errors = [abs(g - w) for g, w in zip(got, want)]
                worst = [max(a, b) for a, b in zip(worst, errors)]
                ok = max(errors) <= TOLERANCE_KMH
                print(f"{str(site):26} {jd:.4f}  " + " ".join(f"{g:10.4f}" for g in got) +
                      f"   {max(errors):.5f} {'ok' if ok else 'FAIL'}")
                self.assertLessEqual(max(errors), TOLERANCE_KMH, "got %r, astropy %r (%s)" % (got, want, names))
        print(f"largest differences (km/h, allowed {TOLERANCE_KMH}): " +
              ", ".join(f"{n} {w:.5f}" for n, w in zip(names, worst)))
        self.assertEqual(network_attempts, [], "attempts to use the network")


if __name__ == "__main__":
    harness.main("probe")
