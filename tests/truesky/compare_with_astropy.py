#!/usr/bin/python3
"""The true-sky column against astropy, for several sites and printed rows.

Usage: compare_with_astropy.py PATH/TO/truesky_probe

Where the expected values come from: astropy (Debian's python3-astropy), computed here at run
time, with no download:
  - the Sun and the Earth: get_body_barycentric with astropy's 'builtin' ephemeris, at
    astropy's own TDB of the instant; the Sun's geocentric vector is Sun minus Earth;
  - the observer: EarthLocation.from_geodetic(..., ellipsoid='WGS84').get_gcrs_posvel, that is
    astropy's ITRS -> CIRS -> GCRS chain;
  - the row's UTC instant: Python's own calendar arithmetic of the zone clock (UTC = zone time +
    meridian / 15 h), checked against the probe's.
The definitions are the program's: geometric distances (no light time, no aberration), UT1 =
UTC, TT = UTC + the program's Delta T (handed to astropy, which would otherwise count leap
seconds), polar motion 0. astropy's builtin ephemeris is the same series as the program's
(ERFA's epv00), so this checks the time scales, the site, the frames, the signs and the units,
not the series itself.

Each figure is the growth of the distance over the printed hour, km/h; the two must agree to
within 0.05 km/h. The probe's run and astropy's work are timed, and any attempt at a network
connection fails the test.
"""

import datetime
import time
import unittest

import harness

TOLERANCE_KMH = 0.05

# Sites (latitude, longitude west, elevation feet) and rows (year, month, day, zone hour).
SITES = [(46, 124, 0), (40.7, 74, 33), (60, 10, 1000), (10, 250, 0)]
ROWS = [(1995, 1, 4, 0), (1995, 7, 4, 12), (2026, 12, 22, 6), (1850, 3, 1, 18), (2099, 9, 30, 21)]


def standard_meridian(longitude_west):
    """The nearest multiple of 15 degrees, halves up, as the program's calendar step takes it."""
    return int((longitude_west / 15 + 0.5) // 1) * 15


# The rows inside the program's summer window (its week's Sunday past day 113 and before 298).
SUMMER_ROWS = {(1995, 7, 4, 12), (2099, 9, 30, 21)}

# Any connection attempt is refused and remembered, before astropy is imported.
network_attempts = harness.forbid_network()

import numpy as np  # noqa: E402
from astropy import units as u  # noqa: E402
from astropy.coordinates import EarthLocation, get_body_barycentric  # noqa: E402


def expected_utc_jd(year, month, day, hour, meridian_west):
    utc = datetime.datetime(year, month, day) + datetime.timedelta(hours=hour + meridian_west / 15)
    since_j2000 = utc - datetime.datetime(2000, 1, 1, 12)
    return 2451545.0 + since_j2000.days + since_j2000.seconds / 86400.0


def distances_km(location, t):
    sun = get_body_barycentric("sun", t, ephemeris="builtin")
    earth = get_body_barycentric("earth", t, ephemeris="builtin")
    geocentric = (sun - earth).xyz.to_value(u.km)
    observer, _ = location.get_gcrs_posvel(t)
    topocentric = geocentric - observer.xyz.to_value(u.km)
    return np.sqrt(np.sum(topocentric ** 2)), np.sqrt(np.sum(geocentric ** 2))


class TrueSkyColumnAgainstAstropy(unittest.TestCase):
    def test_each_rows_instant_and_hourly_change_agree(self):
        # Polar motion 0, as in the program (astropy would read it from its IERS-B table); dates
        # outside 1900-2100 and outside the leap-second table only warn.
        harness.astropy_as_the_program()
        cases = [(site, row) for site in SITES for row in ROWS]
        probe_input = "".join("%r %r %r %d %d %d %d\n" % (site + row) for site, row in cases)
        started = time.monotonic()
        lines = harness.probe_answers(harness.ARGS.probe, probe_input, len(cases), "rows")
        probe_seconds = time.monotonic() - started

        worst = 0.0
        started = time.monotonic()
        print("site (lat, lon W, ft)   row (zone clock)     program topo/geo km/h    astropy topo/geo km/h")
        for (site, row), line in zip(cases, lines):
            with self.subTest(site=site, row=row):
                meridian, utc_jd, delta_t, topo, geo = (float(x) for x in line.split())
                year, month, day, hour = row
                want_meridian = standard_meridian(site[1]) - (15 if row in SUMMER_ROWS else 0)
                want_utc = expected_utc_jd(year, month, day, hour, want_meridian)
                self.assertLessEqual(abs(meridian - want_meridian), 1e-9, "zone meridian %r, want %r"
                                     % (meridian, want_meridian))
                self.assertLessEqual(abs(utc_jd - want_utc), 1e-8, "UTC JD %r, want %r" % (utc_jd, want_utc))
                location = EarthLocation.from_geodetic(lon=-site[1] * u.deg, lat=site[0] * u.deg,
                                                       height=site[2] * 0.3048 * u.m, ellipsoid="WGS84")
                topo_now, geo_now = distances_km(location, harness.astropy_time(utc_jd, delta_t))
                topo_later, geo_later = distances_km(location, harness.astropy_time(utc_jd + 1.0 / 24, delta_t))
                want_topo = topo_later - topo_now
                want_geo = geo_later - geo_now
                error = max(abs(topo - want_topo), abs(geo - want_geo))
                worst = max(worst, error)
                verdict = "ok" if error <= TOLERANCE_KMH else "FAIL"
                print(f"{str(site):22} {year:04d}-{month:02d}-{day:02d} {hour:02d}:00  "
                      f"{topo:11.4f} {geo:10.4f}   {want_topo:11.4f} {want_geo:10.4f}  {verdict}")
                self.assertLessEqual(error, TOLERANCE_KMH, "program %r/%r, astropy %r/%r"
                                     % (topo, geo, want_topo, want_geo))
        astropy_seconds = time.monotonic() - started

        print(f"largest difference {worst:.6f} km/h (allowed {TOLERANCE_KMH}); "
              f"probe {probe_seconds:.2f} s for {len(cases)} rows, astropy {astropy_seconds:.2f} s")
        self.assertEqual(network_attempts, [], "attempts to use the network")


if __name__ == "__main__":
    harness.main("probe")
