#!/usr/bin/python3
"""The real apsides of the true sky against astropy, over several years.

Usage: apsis_with_astropy.py PATH/TO/sky_probe

Where the expected values come from: astropy (Debian's python3-astropy), computed here at run
time, with no download. The Earth's centre and the Sun: get_body_barycentric with astropy's
'builtin' ephemeris at astropy's own TT and TDB of each UTC instant; the distance is
|Sun - Earth|. astropy finds each apsis by its own search: the distance every 6 hours of the year
and 10 days either side, then every minute over the two days about the extreme sample.

astropy's builtin series is the same as the program's (ERFA's epv00), so this checks the search,
the time scales and the choice of the apsis in the year, not the series; the series is checked
against the published instants (1995-01-04 11:06 UT perihelion, 2026-07-06 17:31 UT aphelion) in
the unit tests. astropy's TT - UTC comes from its leap-second table, which ends in 2017 at
69.184 s, while the program's Delta T grows on: the two agree to about a minute up to 2050 and
part by a few minutes towards 2150. python3-ephem cannot serve here: its Sun distance is a
single-precision float (about 15 km), which leaves the flat extreme uncertain by hours.

Each probe instant must lie within 15 minutes of astropy's, and both must agree on whether the
year holds an apsis of the kind.
"""

import unittest

import harness

TOLERANCE_MINUTES = 15
YEARS = [1840, 1850, 1901, 1950, 1995, 2000, 2013, 2024, 2026, 2050, 2099, 2150]

# Any connection attempt is refused and remembered, before astropy is imported.
network_attempts = harness.forbid_network()

import numpy as np  # noqa: E402
from astropy import units as u  # noqa: E402
from astropy.coordinates import get_body_barycentric  # noqa: E402
from astropy.time import Time  # noqa: E402


def distance_km(jd):
    t = Time(jd, format="jd", scale="utc")
    sun = get_body_barycentric("sun", t, ephemeris="builtin")
    earth = get_body_barycentric("earth", t, ephemeris="builtin")
    return np.sqrt(np.sum((sun - earth).xyz.to_value(u.km) ** 2, axis=0))


def astropy_apsis(year, sign):
    """The first apsis of the year (sign +1 perihelion, -1 aphelion), UTC JD, and whether it
    lies in the year; for a year that holds none the nearest one outside it."""
    start = Time(f"{year:04d}-01-01", scale="utc").jd
    end = Time(f"{year + 1:04d}-01-01", scale="utc").jd
    coarse = start - 10 + np.arange(0, end - start + 20, 0.25)
    d = sign * distance_km(coarse)
    minima = [i for i in range(1, len(d) - 1) if d[i] < d[i - 1] and d[i] <= d[i + 1]]
    found = []
    for i in minima:
        fine = coarse[i] - 1 + np.arange(0, 2 * 1440 + 1) / 1440.0
        f = sign * distance_km(fine)
        found.append(fine[int(np.argmin(f))])
    inside = [jd for jd in found if start <= jd < end]
    if inside:
        return inside[0], True
    return min(found, key=lambda jd: min(abs(jd - start), abs(jd - end))), False


def show(jd):
    return Time(jd, format="jd", scale="utc").iso[:16]


class ApsidesAgainstAstropy(unittest.TestCase):
    def test_each_apsis_lies_within_15_minutes_of_astropys_and_in_the_same_year(self):
        harness.astropy_as_the_program()
        cases = [(y, kind) for y in YEARS for kind in ("perihelion", "aphelion")]
        lines = "".join(f"apsis {y} {kind}\n" for y, kind in cases)
        answers = harness.probe_answers(harness.ARGS.probe, lines, len(cases), "apsides")
        worst = 0.0
        print("year kind        program UTC          astropy UTC          difference")
        for (year, kind), answer in zip(cases, answers):
            with self.subTest(year=year, kind=kind):
                jd, km, inside = answer.split()
                jd = float(jd)
                want, want_inside = astropy_apsis(year, 1 if kind == "perihelion" else -1)
                minutes = (jd - want) * 1440
                worst = max(worst, abs(minutes))
                ok = abs(minutes) <= TOLERANCE_MINUTES and (inside == "1") == want_inside
                outside = "" if want_inside else " (none in the year: the nearest)"
                print(f"{year} {kind:10}  {show(jd)}  {show(want)}  {minutes:+6.2f} min  "
                      f"{'ok' if ok else 'FAIL'}{outside}")
                self.assertLessEqual(abs(minutes), TOLERANCE_MINUTES, "program %s, astropy %s" % (show(jd), show(want)))
                self.assertEqual(inside == "1", want_inside, "whether the year holds the apsis")
        print(f"largest difference {worst:.2f} min (allowed {TOLERANCE_MINUTES})")
        self.assertEqual(network_attempts, [], "attempts to use the network")


if __name__ == "__main__":
    harness.main("probe")
