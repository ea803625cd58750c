"""--rate of scan and overview, and the rates `now` shows beside the hour's changes.

    python3 sky_rate_columns.py HELIOVEL DATA_DIR probe=PATH/TO/sky_probe [unittest args]

  - `scan --rate instant` in CSV at southern and eastern sites: every true-sky and Moon rate
    within 0.05 km/h of astropy's rate of the same distance at the row's instant (computed
    here as tests/truesky/rate_with_astropy.py computes it; Delta T from the sky probe);
  - --rate hour is every byte of the printout without it; instant renames the sky's columns
    (_rate_kmh, _rate_hz) and changes no other;
  - `now` at a whole hour: its rate columns are the `scan --rate instant` row of that instant,
    to all digits;
  - --echo: one site's echo twice its Moon topocentric figure, the path from site 1 to each
    other site the sum of theirs, to all digits, hourly and instant, scan and now;
  - the refusals.
"""
import csv
import io
import unittest

import harness

TOLERANCE_KMH = 0.05
STEP_S = 10.0
RATES = ["true_sky_topocentric_rate_kmh", "true_sky_geocentric_rate_kmh", "moon_topocentric_rate_kmh",
         "moon_geocentric_rate_kmh", "moon_sun_rate_kmh"]
# --site text, and the same site as latitude, longitude west, feet.
SITES = [
    ("33.87S,151.21E,58m", (-33.87, -151.21, 58 / 0.3048)),
    ("35.68N,139.69E,131", (35.68, -139.69, 131.0)),
    ("54.8S,68.3W,20", (-54.8, 68.3, 20.0)),
]
WINDOW = ["--from", "2016-11-14", "--to", "2016-11-14"]


def run(args, status=0):
    proc = harness.run_piped(args, env=harness.clean_env())
    if proc.returncode != status:
        raise AssertionError("%s: status %d, %r" % (args, proc.returncode, proc.stderr))
    return proc


def rows_of(data):
    return list(csv.DictReader(io.StringIO(data.decode("ascii"))))


class SkyRate(unittest.TestCase):
    def test_instant_rates_are_astropys(self):
        # The configuration requires astropy wherever the true sky is built.
        import numpy as np
        from astropy import units as u
        from astropy.coordinates import EarthLocation, get_body_barycentric, get_body_barycentric_posvel
        attempts = harness.forbid_network()
        harness.astropy_as_the_program()

        def rate_kmh(a, va, b, vb):
            d = b - a
            return float(np.dot(d, vb - va) / np.sqrt(np.dot(d, d))) * 3600

        def moon_distances_km(location, t):
            moon = get_body_barycentric("moon", t, ephemeris="builtin")
            earth = get_body_barycentric("earth", t, ephemeris="builtin")
            sun = get_body_barycentric("sun", t, ephemeris="builtin")
            m = (moon - earth).xyz.to_value(u.km)
            s = (sun - earth).xyz.to_value(u.km)
            o = location.get_gcrs_posvel(t)[0].xyz.to_value(u.km)
            return np.array([np.linalg.norm(m - o), np.linalg.norm(m), np.linalg.norm(s - m)])

        def astropy_rates(location, jd, delta_t):
            t = harness.astropy_time(jd, delta_t)
            sun, sun_v = get_body_barycentric_posvel("sun", t, ephemeris="builtin")
            earth, earth_v = get_body_barycentric_posvel("earth", t, ephemeris="builtin")
            s, sv = (sun - earth).xyz.to_value(u.km), (sun_v - earth_v).xyz.to_value(u.km / u.s)
            site, site_v = location.get_gcrs_posvel(t)
            o, ov = site.xyz.to_value(u.km), site_v.xyz.to_value(u.km / u.s)
            t0 = harness.astropy_time(jd - STEP_S / 86400, delta_t)
            t1 = harness.astropy_time(jd + STEP_S / 86400, delta_t)
            seconds = ((t1.tdb.jd1 - t0.tdb.jd1) + (t1.tdb.jd2 - t0.tdb.jd2)) * 86400
            moon = (moon_distances_km(location, t1) - moon_distances_km(location, t0)) / seconds * 3600
            return [rate_kmh(o, ov, s, sv), rate_kmh(np.zeros(3), np.zeros(3), s, sv)] + list(moon)

        worst = 0.0
        for text, (lat, lon, feet) in SITES:
            rows = rows_of(run(["scan", "--site", text] + WINDOW + ["--true-sky", "--moon", "--rate", "instant",
                                                                   "--format", "csv"]).stdout)
            self.assertEqual(len(rows), 24)
            picked = rows[::5]
            jds = [2440587.5 + harness_seconds(r["utc"]) / 86400 for r in picked]
            lines = "".join("rate %r %r %r %r\n" % (lat, lon, feet, jd) for jd in jds)
            answers = harness.probe_answers(harness.OPTIONS["probe"], lines, len(jds), "instants")
            self.assertIsNotNone(answers)
            location = EarthLocation.from_geodetic(lon=-lon * u.deg, lat=lat * u.deg, height=feet * 0.3048 * u.m,
                                                   ellipsoid="WGS84")
            for row, jd, answer in zip(picked, jds, answers):
                want = astropy_rates(location, jd, float(answer.split()[0]))
                for name, w in zip(RATES, want):
                    worst = max(worst, abs(float(row[name]) - w))
                    self.assertLessEqual(abs(float(row[name]) - w), TOLERANCE_KMH, (text, row["utc"], name, w))
        print("largest difference from astropy: %.5f km/h" % worst)
        self.assertEqual(attempts, [])

    def test_hour_is_the_default_and_instant_renames_only_the_sky(self):
        sites = ["--site", SITES[0][0], "--site", SITES[1][0]]
        for command in ("scan", "overview"):
            for form in ("text", "csv", "json"):
                with self.subTest(command=command, form=form):
                    args = [command] + sites + WINDOW + ["--true-sky", "--moon", "--freq", "1296", "--format", form]
                    plain = run(args).stdout
                    self.assertEqual(run(args + ["--rate", "hour"]).stdout, plain)
                    if form != "csv":
                        continue
                    instant = run(args + ["--rate", "instant"]).stdout
                    hour_names = plain.split(b"\r\n")[0].decode().split(",")
                    instant_names = instant.split(b"\r\n")[0].decode().split(",")
                    renamed = [n.replace("_kmh", "_rate_kmh").replace("_hz", "_rate_hz")
                               if n.startswith(("true_sky_", "moon_")) else n for n in hour_names]
                    self.assertEqual(instant_names, renamed)
                    for h, i in zip(rows_of(plain), rows_of(instant)):
                        for name, value in h.items():
                            if not name.startswith(("true_sky_", "moon_")):
                                self.assertEqual(i[name], value, name)

    def test_now_at_a_whole_hour_is_the_scans_instant_row(self):
        epoch = 1479117600  # 2016-11-14 10:00:00 UTC
        for text, _ in SITES:
            with self.subTest(site=text):
                now = harness.run_piped(["now", "--site", text, "--format", "csv", "--freq", "1296"],
                                        env=harness.clean_env(SOURCE_DATE_EPOCH=str(epoch)))
                rates = rows_of(now.stdout)[0]
                scan = rows_of(run(["scan", "--site", text] + WINDOW + ["--true-sky", "--moon", "--freq", "1296",
                                                                       "--rate", "instant", "--format",
                                                                       "csv"]).stdout)
                row = [r for r in scan if r["utc"] == "2016-11-14T10:00:00Z"][0]
                for name in RATES + [n.replace("_kmh", "_hz") for n in RATES]:
                    self.assertEqual(rates[name], row[name], name)

    def test_echo_is_twice_the_topocentric_and_the_path_the_sum(self):
        def shift(mhz, kmh):
            return -(mhz * 1e6) * (kmh / 3600) / 299792.458

        texts = [t for t, _ in SITES]
        cases = [(["scan", "--site", texts[0]] + WINDOW, rate) for rate in ("hour", "instant")]
        cases += [(["scan"] + sum((["--site", t] for t in texts), []) + WINDOW, rate) for rate in ("hour", "instant")]
        cases += [(["now", "--site", texts[0]], "now"), (["now", "--site", texts[0], "--site", texts[2]], "now")]
        for args, rate in cases:
            with self.subTest(args=args, rate=rate):
                extra = [] if rate == "now" else ["--rate", rate]
                rows = rows_of(run(args + ["--moon", "--echo", "--freq", "432", "--format", "csv"] + extra).stdout)
                unit = "_rate" if rate in ("instant", "now") else ""
                one = len(rows) == 1 or rows[0]["site"] == rows[1]["site"]
                name = "moon_echo" if one else "moon_path"
                by_instant = {}
                for row in rows:
                    by_instant.setdefault(row["utc"], {})[row["site"]] = row
                for sites in by_instant.values():
                    first = float(sites["1"]["moon_topocentric%s_kmh" % unit])
                    for site, row in sites.items():
                        if not one and site == "1":
                            self.assertEqual(row[name + unit + "_kmh"], "")
                            continue
                        own = float(row["moon_topocentric%s_kmh" % unit])
                        path = 2 * own if one else first + own
                        self.assertEqual(row[name + unit + "_kmh"], repr(path), row["utc"])
                        self.assertEqual(row[name + unit + "_hz"], repr(shift(432.0, path)), row["utc"])

    def test_refusals(self):
        one = ["--site", "46,124"]
        cases = [
            (["scan"] + one + WINDOW + ["--true-sky", "--rate", "minute"], "heliovel scan: bad value 'minute' for "
             "--rate: hour or instant is needed"),
            (["matches"] + one + ["--site", "40,74"] + WINDOW + ["--rate", "instant"],
             "heliovel matches: option '--rate' belongs to 'heliovel scan' and 'heliovel overview'"),
            (["now"] + one + ["--rate", "instant"],
             "heliovel now: option '--rate' belongs to 'heliovel scan' and 'heliovel overview'"),
            (["scan"] + one + WINDOW + ["--echo", "--freq", "144"], "heliovel scan: option '--echo' needs --moon and "
             "--freq"),
            (["scan"] + one + WINDOW + ["--moon", "--echo"], "heliovel scan: option '--echo' needs --moon and --freq"),
            (["now"] + one + ["--moon", "--echo"], "heliovel now: option '--echo' needs --moon and --freq"),
            (["scan"] + one + ["--site", "40,74"] + WINDOW + ["--moon", "--echo", "--freq", "144", "--clock", "zone"],
             "heliovel scan: option '--echo' with two sites or more needs --clock utc (the path's ends at one "
             "instant)"),
            (["overview"] + one + WINDOW + ["--moon", "--echo", "--freq", "144"],
             "heliovel overview: option '--echo' belongs to 'heliovel scan' and 'heliovel now'"),
            (["matches"] + one + ["--site", "40,74"] + WINDOW + ["--echo"],
             "heliovel matches: option '--echo' belongs to 'heliovel scan' and 'heliovel now'"),
        ]
        for args, line in cases:
            with self.subTest(args=args):
                proc = run(args, status=2)
                self.assertEqual(proc.stderr.decode().splitlines()[0], line)
                self.assertEqual(proc.stdout, b"")


def harness_seconds(iso):
    import datetime
    return datetime.datetime.fromisoformat(iso.replace("Z", "+00:00")).timestamp()


if __name__ == "__main__":
    harness.main()
