#!/usr/bin/python3
"""The true sky's Moon figures against ephem and astropy, for several sites and dates.

Usage: moon_with_ephem_and_astropy.py PATH/TO/sky_probe

For every site and UTC instant the probe gives the change over the hour from that instant of the
observer-Moon (topocentric), centre-Moon (geocentric) and Moon-Sun distances (km/h). Where the
expected values come from, computed here at run time with no download:
  - the geocentric change: python3-ephem (Debian), its own lunar theory (libastro's, not ERFA's
    eraMoon98): Moon().compute(date).earth_distance, in AU (a single-precision float, about
    0.02 km), at the start and the end of the hour. ephem takes Universal Time and adds its own
    Delta T; the date handed to it is chosen so that its TT is the program's TT of the instant.
    The hourly change is d(end) - d(start), in ERFA's km per AU.
  - the topocentric change: python3-astropy (Debian): the geometric Moon, get_body_barycentric
    ('moon') minus get_body_barycentric('earth') with the 'builtin' ephemeris, less the observer's
    GCRS place from EarthLocation.from_geodetic(..., 'WGS84').get_gcrs_posvel, that is astropy's
    ITRS -> CIRS -> GCRS chain; t has the program's TT, UT1 = UTC and polar motion 0. Not
    get_body('moon', t, location).distance: that applies the light time (1.3 s) in the
    barycentric frame, which leans the Moon about 37 km along the Earth's orbital motion and moves
    an hourly change by up to 0.4 km/h, while the program's distances are geometric. astropy 5's
    builtin Moon is ERFA's moon98, so this checks the observer's place, the time scales, the
    frames, the signs and the units.
  - the Moon-Sun change: astropy, |Sun - Moon| from get_body_barycentric('sun') and the Moon's
    barycentric place, geometric as the program's.
All three must agree within 0.2 km/h.
"""

import unittest

import harness

TOLERANCE_KMH = 0.2
KM_PER_AU = 149597870.7

# Sites: latitude, longitude west (east negative), elevation feet.
SITES = [
    (46, 124, 0),                 # 46 N 124 W
    (40.7, 74, 33),               # 40.7 N 74 W
    (-33.87, -151.21, 190.29),    # 33.87 S 151.21 E, 58 m
    (52.52, -13.40, 111.55),      # 52.52 N 13.40 E, 34 m
    (-54.8, 68.3, 20),            # 54.8 S 68.3 W
    (0, 180, 0),                  # the equator at the date line
    (89.9, -45, 9000),            # near the pole, high
]
# UTC instants (JD): 1995-01-04 08:00, 1995-07-04 19:00, 2000-01-01 12:00, 2016-11-14 10:00
# (near a close perigee), 2020-03-20 03:37, 2026-12-22 06:00, 2049-06-15 23:00, 1980-05-18 15:30.
INSTANTS = [2449721.5 + 8 / 24, 2449902.5 + 19 / 24, 2451545.0, 2457706.5 + 10 / 24,
            2458928.5 + (3 + 37 / 60) / 24, 2461396.5 + 6 / 24, 2470333.5 + 23 / 24,
            2444377.5 + 15.5 / 24]

# Any connection attempt is refused and remembered, before astropy is imported.
network_attempts = harness.forbid_network()

import ephem  # noqa: E402
import numpy as np  # noqa: E402
from astropy import units as u  # noqa: E402
from astropy.coordinates import EarthLocation, get_body_barycentric  # noqa: E402


def ephem_geocentric_km(utc_jd, delta_t):
    """ephem's geocentric Moon distance at the program's TT of utc_jd."""
    tt = utc_jd + delta_t / 86400.0 - 2415020.0  # ephem's dates count from 1899 Dec 31 12h
    ut = tt - ephem.delta_t(ephem.Date(utc_jd - 2415020.0)) / 86400.0
    moon = ephem.Moon()
    moon.compute(ephem.Date(ut))
    return moon.earth_distance * KM_PER_AU


def astropy_distances_km(location, t):
    """Observer-Moon and Moon-Sun distances, geometric, at t."""
    moon = get_body_barycentric("moon", t, ephemeris="builtin")
    earth = get_body_barycentric("earth", t, ephemeris="builtin")
    sun = get_body_barycentric("sun", t, ephemeris="builtin")
    observer, _ = location.get_gcrs_posvel(t)
    topocentric = (moon - earth).xyz.to_value(u.km) - observer.xyz.to_value(u.km)
    moon_sun = (sun - moon).xyz.to_value(u.km)
    return np.sqrt(np.sum(topocentric ** 2)), np.sqrt(np.sum(moon_sun ** 2))


class MoonAgainstEphemAndAstropy(unittest.TestCase):
    def test_the_three_hourly_changes_agree_at_every_site_and_instant(self):
        harness.astropy_as_the_program()
        cases = [(site, jd) for site in SITES for jd in INSTANTS]
        lines = "".join("moon %r %r %r %r\n" % (site + (jd,)) for site, jd in cases)
        answers = harness.probe_answers(harness.ARGS.probe, lines, len(cases), "cases")
        worst = {"geo": 0.0, "topo": 0.0, "sun": 0.0}
        print("site (lat, lon W, ft)     UTC JD        program topo/geo/moon-sun km/h     "
              "astropy topo  ephem geo  astropy moon-sun")
        for (site, jd), answer in zip(cases, answers):
            with self.subTest(site=site, jd=jd):
                delta_t, topo, geo, moon_sun, _, _ = (float(x) for x in answer.split())
                location = EarthLocation.from_geodetic(lon=-site[1] * u.deg, lat=site[0] * u.deg,
                                                       height=site[2] * 0.3048 * u.m, ellipsoid="WGS84")
                topo0, sun0 = astropy_distances_km(location, harness.astropy_time(jd, delta_t))
                topo1, sun1 = astropy_distances_km(location, harness.astropy_time(jd + 1 / 24, delta_t))
                want_geo = ephem_geocentric_km(jd + 1 / 24, delta_t) - ephem_geocentric_km(jd, delta_t)
                want = {"topo": topo1 - topo0, "geo": want_geo, "sun": sun1 - sun0}
                got = {"topo": topo, "geo": geo, "sun": moon_sun}
                errors = {k: abs(got[k] - want[k]) for k in got}
                for k in errors:
                    worst[k] = max(worst[k], errors[k])
                ok = max(errors.values()) <= TOLERANCE_KMH
                print(f"{str(site):26} {jd:.4f}  {topo:9.3f} {geo:9.3f} {moon_sun:10.3f}   "
                      f"{want['topo']:9.3f}  {want['geo']:9.3f}  {want['sun']:10.3f}  {'ok' if ok else 'FAIL'}")
                self.assertLessEqual(max(errors.values()), TOLERANCE_KMH, "got %r, want %r" % (got, want))
        print(f"largest differences (km/h, allowed {TOLERANCE_KMH}): topocentric vs astropy {worst['topo']:.4f}, "
              f"geocentric vs ephem {worst['geo']:.4f}, Moon-Sun vs astropy {worst['sun']:.4f}")
        self.assertEqual(network_attempts, [], "attempts to use the network")


if __name__ == "__main__":
    harness.main("probe")
