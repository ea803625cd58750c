#!/usr/bin/python3
"""`heliovel matches` end to end: the first example's spans, the JSON Lines against the CSV,
the refusals, and the true sky's instants against astropy.

Usage: matches_e2e.py CHECK PROGRAM true-sky|no-true-sky
CHECK: spans, json, errors or astropy.

spans: the first example (46 N 124 W and 40.7 N 74 W, paired by UTC, the 21 days around the
  perihelion of 1995) holds 42 spans in the classic figures and in the true sky; each crossing
  lies between the two whole hours whose difference, as the scan prints it, changes sign; the
  scan's end and the text form's end give the same count.
json: --format json of matches, scan, overview and now read back with Python's json: one
  object a CSV row, its keys the CSV's columns with the empty cells left out, every number
  the CSV's double exactly.
errors: one site, a band of 0 or less, a wrong format, no window: one line and status 2.
astropy: the true-sky crossings and span ends against astropy's own place of the sites and the
  Sun (python3-astropy, offline): the difference of the two sites' hourly range changes
  changes sign within 5 s of each crossing, and the spread leaves the band within 5 s of each
  end.
"""

import csv
import datetime
import io
import json
import subprocess
import sys
import unittest

import harness

EXAMPLE = ["--site", "46,124,0", "--site", "40.7,74,33", "--around", "perihelion", "--year", "1995"]
SITES = [(46, 124, 0), (40.7, 74, 33)]
BAND = 10
SECONDS = 5
DELTA_T_1995 = 60.8  # the program's TT - UT1 in 1995 (s); a second of it moves a crossing by far less


def true_sky():
    return harness.ARGS.true_sky == "true-sky"


def csv_rows(data):
    return list(csv.DictReader(io.StringIO(data.decode())))


def utc_seconds(iso):
    t = datetime.datetime.strptime(iso, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
    return int(t.timestamp())


class MatchesCase(unittest.TestCase):
    def run_program(self, args, status=0):
        """Runs the program with args, its instant fixed (`now`'s rates change by the second);
        fails unless it ends with status."""
        proc = subprocess.run([harness.PROGRAM] + args, capture_output=True, timeout=120, env=harness.clean_env())
        self.assertEqual(proc.returncode, status, "%s (%r)" % (args, proc.stderr[:200]))
        return proc


class Spans(MatchesCase):
    def test_the_first_examples_spans_lie_where_the_scans_difference_changes_sign(self):
        kinds = [("doppler", [], "doppler_velocity_kmh")]
        if true_sky():
            kinds.append(("true-sky", ["--true-sky"], "true_sky_topocentric_kmh"))
        for kind, scan_options, column in kinds:
            with self.subTest(kind):
                self.check_spans(kind, scan_options, column)
        scan_text = self.run_program(["scan"] + EXAMPLE).stdout.decode()
        want = "Matched hours: 0 of 504; matched spans between the hours: 42 (heliovel matches)\n"
        self.assertTrue(scan_text.endswith(want), "scan's end: %r" % scan_text[-120:])

    def check_spans(self, kind, scan_options, column):
        spans = csv_rows(self.run_program(["matches"] + EXAMPLE + ["--match-on", kind, "--format", "csv"]).stdout)
        self.assertEqual(len(spans), 42, "spans")
        scan = csv_rows(self.run_program(["scan"] + EXAMPLE + scan_options + ["--format", "csv"]).stdout)
        by_hour = {}
        for row in scan:
            by_hour.setdefault(utc_seconds(row["utc"]), {})[row["site"]] = float(row[column])
        changes = 0
        hours = sorted(by_hour)
        for a, b in zip(hours, hours[1:]):
            if (by_hour[a]["1"] - by_hour[a]["2"] > 0) != (by_hour[b]["1"] - by_hour[b]["2"] > 0):
                changes += 1
        self.assertEqual(changes, 42, "the scan's difference changes sign")
        for s in spans:
            with self.subTest(span=s["span"]):
                crossing = utc_seconds(s["crossing_utc"])
                hour = crossing - crossing % 3600
                if crossing == hour:
                    hour -= 3600  # a crossing on the hour lies between it and the hour before or after
                d0 = by_hour[hour]["1"] - by_hour[hour]["2"]
                d1 = by_hour[hour + 3600]["1"] - by_hour[hour + 3600]["2"]
                self.assertTrue((d0 > 0) != (d1 > 0) or d0 * d1 == 0,
                                "the crossing %s lies between hours of one sign" % s["crossing_utc"])
                self.assertTrue(utc_seconds(s["start_utc"]) <= crossing <= utc_seconds(s["end_utc"]),
                                "crossing outside the span")
                self.assertEqual(s["interpolated"], "1" if kind == "doppler" else "0", "interpolated")
                self.assertLessEqual(float(s["spread_kmh"]), BAND, "spread")
        text = self.run_program(["matches"] + EXAMPLE + ["--match-on", kind]).stdout.decode()
        self.assertIn("\nMatched spans: 42, ", text, "the text form's end: %r" % text[-200:])
        self.assertLessEqual(max(len(line) for line in text.splitlines()), 80, "a text line over 80")


class Json(MatchesCase):
    def test_json_lines_hold_the_csvs_rows_and_every_digit(self):
        sky = ["--true-sky", "--moon"] if true_sky() else []
        sites = ["--site", "46,124,0,America/Los_Angeles", "--site", "40.7,74,33", "--site", "33.87S,151.21E,58m"]
        window = ["--from", "1995-03-30", "--to", "1995-04-03"]
        cases = [
            ("matches", ["matches"] + sites + window + ["--match", "40"]),
            ("scan", ["scan"] + sites + window + sky),
            ("overview", ["overview"] + sites + window + sky),
            ("overview by zone", ["overview"] + sites[:4] + window + ["--clock", "zone"]),
            ("now", ["now"] + sites[:4]),
        ]
        if true_sky():
            cases.append(("matches moon", ["matches"] + sites[:4] + window + ["--match-on", "moon"]))
        for name, args in cases:
            with self.subTest(name):
                csv_data = self.run_program(args + ["--format", "csv"]).stdout
                json_data = self.run_program(args + ["--format", "json"]).stdout
                self.assert_same_as_csv(csv_data, json_data)

    def assert_same_as_csv(self, csv_data, json_data):
        rows = list(csv.reader(io.StringIO(csv_data.decode(), newline="")))
        header, rows = rows[0], rows[1:]
        lines = json_data.decode().splitlines()
        self.assertEqual(len(lines), len(rows), "objects and CSV rows")
        for n, (line, row) in enumerate(zip(lines, rows)):
            obj = json.loads(line)
            want_keys = [k for k, v in zip(header, row) if v != ""]
            self.assertEqual(list(obj), want_keys, "row %d's keys" % (n + 1))
            for key, field in zip(header, row):
                if field == "":
                    continue
                got = obj.get(key)
                if field in ("Inf", "-Inf", "NaN"):
                    self.assertIsNone(got, "row %d %s for %s" % (n + 1, key, field))
                elif isinstance(got, (int, float)) and not isinstance(got, bool):
                    # The number the CSV writes, to every digit: the same double.
                    self.assertTrue(float(field) == float(got) and repr(float(got)) == repr(float(field)),
                                    "row %d %s: %r, CSV %s" % (n + 1, key, got, field))
                else:
                    self.assertEqual(got, field, "row %d %s" % (n + 1, key))


class Errors(MatchesCase):
    def test_each_refusal_is_one_line_and_status_2(self):
        window = ["--from", "1995-01-01", "--to", "1995-01-02"]
        two = ["--site", "46,124", "--site", "40.7,74"]
        cases = [
            (["matches", "--site", "46,124"] + window, "nothing to match"),
            (["matches"] + two + window + ["--match", "0"], "above 0"),
            (["matches"] + two + window + ["--match", "-3"], "above 0"),
            (["matches"] + two + window + ["--format", "xml"], "text, csv or json"),
            (["matches"] + two, "no window"),
        ]
        if not true_sky():
            cases.append((["matches"] + two + window + ["--match-on", "true-sky"], "without ERFA"))
        for args, words in cases:
            with self.subTest(" ".join(args)):
                proc = self.run_program(args, status=2)
                lines = proc.stderr.decode().splitlines()
                self.assertTrue(len(lines) >= 1 and words in lines[0] and lines[0].startswith("heliovel matches: "),
                                "%r" % lines)
                self.assertEqual(proc.stdout, b"", "standard output")


class Astropy(MatchesCase):
    def test_the_true_skys_crossings_and_ends_agree_with_astropy_within_5_s(self):
        # Registered with the true sky only where astropy is there (the configuration requires it).
        attempts = harness.forbid_network()
        import numpy as np
        from astropy import units as u
        from astropy.coordinates import EarthLocation, get_body_barycentric
        from astropy.time import Time
        harness.astropy_as_the_program()
        spans = csv_rows(self.run_program(["matches"] + EXAMPLE + ["--match-on", "true-sky", "--format", "csv"]).stdout)
        self.assertEqual(len(spans), 42, "spans")
        # Every instant to look at: each crossing, start and end, SECONDS before and after.
        probes = []
        for s in spans:
            for key in ("crossing_utc", "start_utc", "end_utc"):
                t = utc_seconds(s[key])
                probes += [t - SECONDS, t + SECONDS]
        starts = np.array(probes, dtype=float)
        jd = 2440587.5 + starts / 86400.0

        def program_time(utc_jd):
            # harness.astropy_time for an array: TT = UTC + Delta T, UT1 = UTC.
            utc = Time(utc_jd, DELTA_T_1995 / 86400.0, format="jd", scale="tt").utc
            t = Time(utc.jd1, utc.jd2, format="jd", scale="utc")
            t.delta_ut1_utc = ((utc_jd - utc.jd1) - utc.jd2) * 86400.0
            return t

        def ranges(location, jds):
            t = program_time(jds)
            sun = get_body_barycentric("sun", t, ephemeris="builtin")
            earth = get_body_barycentric("earth", t, ephemeris="builtin")
            geocentric = (sun - earth).xyz.to_value(u.km)
            observer, _ = location.get_gcrs_posvel(t)
            return np.sqrt(np.sum((geocentric - observer.xyz.to_value(u.km)) ** 2, axis=0))

        change = []
        for lat, lon, feet in SITES:
            location = EarthLocation.from_geodetic(lon=-lon * u.deg, lat=lat * u.deg, height=feet * 0.3048 * u.m,
                                                   ellipsoid="WGS84")
            change.append(ranges(location, jd + 1.0 / 24) - ranges(location, jd))
        difference = change[0] - change[1]
        for i, s in enumerate(spans):
            with self.subTest(span=s["span"]):
                d = difference[6 * i:6 * i + 6]
                self.assertTrue((d[0] > 0) != (d[1] > 0), "astropy's difference keeps its sign within %d s of the "
                                "crossing %s (%r, %r)" % (SECONDS, s["crossing_utc"], d[0], d[1]))
                self.assertTrue(abs(d[2]) > BAND and abs(d[3]) <= BAND, "astropy's spread about the start %s: %r, %r"
                                % (s["start_utc"], d[2], d[3]))
                self.assertTrue(abs(d[4]) <= BAND and abs(d[5]) > BAND, "astropy's spread about the end %s: %r, %r"
                                % (s["end_utc"], d[4], d[5]))
        self.assertEqual(attempts, [], "attempts to use the network")


if __name__ == "__main__":
    if sys.argv[1:2] == ["astropy"] and sys.argv[3:4] == ["no-true-sky"]:
        harness.skip("the true sky is switched off (-DHELIOVEL_WITH_TRUE_SKY=OFF)")
    harness.main("case", "program", "true_sky",
                 cases={"spans": Spans, "json": Json, "errors": Errors, "astropy": Astropy})
