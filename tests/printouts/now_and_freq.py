#!/usr/bin/env python3
"""End-to-end runs of `heliovel now` and of --freq against the real program.

  now_and_freq.py HELIOVEL DATA_DIR true_sky=ON|OFF [unittest args]

  - --freq: every Hz cell of the text form is the shift that follows from the CSV's velocity
    (full precision) by the formula the help gives, -(MHZ * 1e6) * (v / 3600) / 299792.458 in
    IEEE doubles, rounded to one decimal; the CSV's _hz columns are those doubles.
  - now: SOURCE_DATE_EPOCH fixes the instant; its rows are the scan's of the hour that holds
    it (CSV byte for byte, text cell for cell): with several sites the scan's row of that UTC
    hour, paired at the same instant, every site in it; with one, the site's row of the zone
    clock hour.
  - now --watch: at a pseudo-terminal it paints, and Ctrl+C ends it with status 0 and the
    terminal's settings as they were; without a terminal it writes once.
"""
import datetime
import re
import unittest

import harness

FREQ = "1420.405752"
# (instant, sites): a winter noon at two zones, the classic daylight-saving summer, the day
# the classic clock moves to daylight time (19:00 UTC: site 1's clock skips it, its row empty),
# an eastern and a southern site, a date-line site in the small hours.
NOW_CASES = [
    (1797940800, ["46,124"]),
    (1797940800, ["46,124", "52.52N,13.4E"]),
    (805000000, ["46,124", "40.7,74"]),
    (798665400, ["46,124", "40.7,74"]),
    (1577836799, ["33.87S,151.21E,58m"]),
    (951782400, ["0N,179.9"]),
]


def true_sky():
    return harness.is_on(harness.OPTIONS.get("true_sky", "ON"))


def run(args, **env):
    return harness.run_program(harness.PROGRAM, args, **env)


def shift_text(freq, kmh):
    """The text form's Hz cell: the shift of the help's formula, rounded to a tenth."""
    hz = -(freq * 1e6) * (kmh / 3600) / 299792.458
    text = "%.1f" % hz
    return "0.0" if text == "-0.0" else text


def csv_rows(text):
    lines = text.decode().split("\r\n")
    header = lines[0].split(",")
    return header, [dict(zip(header, l.split(","))) for l in lines[1:] if l]


def text_rows(text):
    """The text form's rows by band: [(band heading line 3, [row words])]; a row starts with
    its date, three words, and its hour."""
    rows = []
    for line in text.decode().split("\n"):
        if re.match(r"[A-Z]{3} \d+ \d{4} +\d\d:\d\d", line):
            rows.append(line.split())
    return rows


class Freq(unittest.TestCase):
    def test_text_shifts_follow_csv_velocities(self):
        sky = ["--true-sky", "--moon"] if true_sky() else []
        window = ["scan", "--site", "46,124", "--site", "33.87S,151.21E", "--from", "1995-01-03", "--to", "1995-01-04",
                  "--freq", FREQ] + sky
        text = run(window)
        data = run(window + ["--format", "csv"])
        self.assertEqual((text.returncode, data.returncode), (0, 0), text.stderr + data.stderr)
        header, rows = csv_rows(data.stdout)
        kinds = ["geocentric_velocity", "doppler_velocity"]
        if sky:
            kinds += ["true_sky_topocentric", "true_sky_geocentric", "moon_topocentric", "moon_geocentric", "moon_sun"]
        freq = float(FREQ)
        # The CSV's shifts: the formula's doubles, read back exactly.
        for r in rows:
            for k in kinds:
                hz = -(freq * 1e6) * (float(r[k + "_kmh"]) / 3600) / 299792.458
                self.assertEqual(float(r[k + "_hz"]), hz, (r["date"], r["hour"], k))
        # The text's shifts, site by site in the order of its blocks: the text shows each
        # velocity (cut to whole km/h) and then its shift, band after band.
        # Two sites: the rows are paired at the same UTC instant, the text's DATE and HOUR UTC.
        by_hour = {}
        for r in rows:
            by_hour.setdefault(r["utc"], []).append(r)
        shown = 0
        months = {m: i + 1 for i, m in enumerate(harness.MONTHS)}
        band_sites = self.band_sites(text.stdout.decode(), sky)
        rows_text = text_rows(text.stdout)
        self.assertEqual(len(rows_text), 48 * len(band_sites))
        for n, words in enumerate(rows_text):
            date = datetime.date(int(words[2]), months[words[0]], int(words[1])).isoformat()
            site_rows = by_hour[date + "T" + words[3] + ":00Z"]
            cells = words[4:]
            want = []
            for site, block in band_sites[n // 48]:
                r = site_rows[site]
                if block == "classic":
                    want += [None, None, None, None]  # the zone clock (day, time), distance and declination
                names = {"classic": kinds[:2], "true-sky": kinds[2:4], "moon": kinds[4:]}[block]
                for k in names:
                    want += [None, shift_text(freq, float(r[k + "_kmh"]))]
            if cells and cells[-1] == "*":
                cells = cells[:-1]
            self.assertEqual(len(cells), len(want), words)
            for got, w in zip(cells, want):
                if w is not None:
                    self.assertEqual(got, w, words)
                    shown += 1
        # Every row shows the shift of each of its velocities at both sites.
        self.assertEqual(shown, 48 * 2 * len(kinds))

    def band_sites(self, text, sky):
        """[(site index, block kind)] of each band, read from its site and kind lines."""
        bands = []
        lines = text.split("\n")
        for i, line in enumerate(lines):
            if not line.startswith("DATE "):
                continue
            names = [int(n) - 1 for n in re.findall(r"SITE (\d+)", lines[i - 1 - (1 if sky else 0)])]
            kinds = re.findall(r"CLASSIC|TRUE SKY|MOON \(REAL SKY\)", lines[i - 1]) if sky else ["CLASSIC"] * len(names)
            word = {"CLASSIC": "classic", "TRUE SKY": "true-sky", "MOON (REAL SKY)": "moon"}
            bands.append([(s, word[k]) for s, k in zip(names, kinds)])
        return bands


class Now(unittest.TestCase):
    def scan_of(self, epoch, sites, fmt):
        day = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).date()
        args = ["scan", "--from", (day - datetime.timedelta(days=1)).isoformat(),
                "--to", (day + datetime.timedelta(days=1)).isoformat(), "--format", fmt]
        for s in sites:
            args += ["--site", s]
        if true_sky():
            args += ["--true-sky", "--moon"]
        return run(args)

    def now_of(self, epoch, sites, fmt, *more):
        args = ["now", "--format", fmt] + list(more)
        for s in sites:
            args += ["--site", s]
        return run(args, SOURCE_DATE_EPOCH=str(epoch))

    def test_csv_rows_are_the_scan_rows_of_the_hour(self):
        for epoch, sites in NOW_CASES:
            with self.subTest(epoch=epoch, sites=sites):
                now = self.now_of(epoch, sites, "csv")
                scan = self.scan_of(epoch, sites, "csv")
                self.assertEqual((now.returncode, scan.returncode), (0, 0), now.stderr + scan.stderr)
                # The scan's rows, then the rates at the instant itself.
                rates = 5 if true_sky() else 0
                now_lines = [b",".join(line.split(b",")[:len(line.split(b",")) - rates])
                             for line in now.stdout.split(b"\r\n") if line]
                scan_lines = scan.stdout.split(b"\r\n")
                self.assertEqual(now.stdout.split(b"\r\n")[0].split(b",")[len(now_lines[0].split(b",")):],
                                 [] if not rates else [b"true_sky_topocentric_rate_kmh", b"true_sky_geocentric_rate_kmh",
                                  b"moon_topocentric_rate_kmh", b"moon_geocentric_rate_kmh", b"moon_sun_rate_kmh"])
                self.assertEqual(now_lines[0], scan_lines[0])
                header = now_lines[0].decode().split(",")
                rows = [l for l in now_lines[1:] if l]
                self.assertEqual(len(rows), len(sites))
                hour = epoch - epoch % 3600
                for s, row in enumerate(rows):
                    self.assertIn(row, scan_lines)
                    fields = dict(zip(header, row.decode().split(",")))
                    self.assertEqual(fields["site"], str(s + 1))
                    # The row's pass begins at its UTC instant, the hour holding the instant.
                    utc = datetime.datetime.fromisoformat(fields["utc"].replace("Z", "+00:00")).timestamp()
                    if len(sites) >= 2:
                        self.assertEqual(utc, hour, row)  # one UTC hour for every site, as the scan pairs them
                    self.assertTrue(utc <= epoch < utc + 3600, row)
                    if not fields["date"]:
                        self.assertEqual((epoch, s), (798665400, 0), row)  # no pass begins then
                        continue
                    # UTC = zone time + meridian / 15 h.
                    date = datetime.datetime.fromisoformat(fields["date"] + " " + fields["hour"]).replace(
                        tzinfo=datetime.timezone.utc)
                    self.assertEqual(date.timestamp() + float(fields["zone_meridian_deg"]) / 15 * 3600, utc, row)

    def test_text_row_is_the_scan_row_of_the_hour(self):
        for epoch, sites in NOW_CASES:
            with self.subTest(epoch=epoch, sites=sites):
                now = self.now_of(epoch, sites, "text", "--freq", FREQ)
                scan = run(self.scan_args(epoch, sites) + ["--freq", FREQ])
                self.assertEqual((now.returncode, scan.returncode), (0, 0), now.stderr + scan.stderr)
                scan_rows = text_rows(scan.stdout)
                for row in text_rows(now.stdout):
                    self.assertIn(row, scan_rows)
                stamp = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S UTC")
                self.assertTrue(now.stdout.startswith(("HELIOVEL   Now: the hour running at " + stamp + "\n").encode()),
                                now.stdout[:100])
                for line in now.stdout.split(b"\n"):
                    self.assertLessEqual(len(line), 79, line)

    def scan_args(self, epoch, sites):
        day = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).date()
        args = ["scan", "--from", (day - datetime.timedelta(days=1)).isoformat(),
                "--to", (day + datetime.timedelta(days=1)).isoformat()]
        for s in sites:
            args += ["--site", s]
        return args + (["--true-sky", "--moon"] if true_sky() else [])

    def test_watch_without_a_terminal_writes_once(self):
        once = self.now_of(1797940800, ["46,124"], "text")
        watched = self.now_of(1797940800, ["46,124"], "text", "--watch")
        self.assertEqual((watched.returncode, watched.stdout, watched.stderr), (0, once.stdout, b""))

    def test_bad_epoch_is_named_and_the_clock_used(self):
        result = self.now_of("12x", ["46,124"], "csv")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr.count(b"\n"), 1)
        self.assertIn(b"SOURCE_DATE_EPOCH='12x'", result.stderr)
        self.assertEqual(len([l for l in result.stdout.split(b"\r\n") if l]), 2)

    def test_watch_at_a_terminal_paints_and_ends_on_ctrl_c(self):
        for key in (b"\x03",):
            run = harness.PtyRun(["now", "--watch", "--site", "46,124"],
                                 env=harness.terminal_env(SOURCE_DATE_EPOCH="1797940800"))
            try:
                painted = run.expect(b"DEC 22 2026 04:00")
                self.assertIn(b"HELIOVEL   Now: the hour running at 2026-12-22 12:00:00 UTC", painted)
                self.assertTrue(run.still_running_after(0.3))
                run.send(key)
                self.assertEqual(run.finish(), 0)
                self.assertEqual(run.settings(), run.settings_before,
                                 harness.describe_settings(run.settings_before, run.settings()))
                self.assertTrue(bytes(run.out).endswith(b"\n"), bytes(run.out[-40:]))
            finally:
                run.close()


if __name__ == "__main__":
    harness.main()
