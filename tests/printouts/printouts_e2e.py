#!/usr/bin/env python3
"""End-to-end runs of `heliovel scan` and `heliovel overview` against the real program.

  printouts_e2e.py CHECK HELIOVEL true-sky|no-true-sky plot|no-plot

where the last two words say what the build has, and CHECK is one of
  hardcopy   the scan's rows against the interactive hardcopy
  csv        the CSV's doubles against the interactive screen
  errors     refused values: one line and status 2 (1 for outputs); the plot refused by a
             build without it, or failing when its module is missing
  printer    the pages sent to a printer file
  help       the help texts
  true_sky   --true-sky in text, CSV and plot, or its refusal in a build without it
  utc_pairing  two sites' rows at the same UTC instant against the interactive screen
  local_time   a site's time zone: the civil time of each row's instant
"""
import csv
import datetime
import io
import math
import os
import shutil
import tempfile
import time
import unittest
import zoneinfo

import harness
from harness import MONTHS, number_text


def run(heliovel, args, stdin=None):
    """The program in the reference run date and a locale whose numbers differ from C's."""
    return harness.run_program(heliovel, args, stdin, LC_ALL="de_DE.UTF-8")


def true_sky():
    return harness.is_on(harness.ARGS.true_sky)


def plot():
    return harness.is_on(harness.ARGS.plot)


def hardcopy_rows(paper):
    """(date, hour) -> the four figures of the hardcopy row: distance, dec., geocentric and
    Doppler velocity."""
    rows = {}
    for line in paper.split("\r\n"):
        if line[:3] not in MONTHS:
            continue
        words = line.split()
        month = MONTHS.index(words[0]) + 1
        date = datetime.date(int(words[2]), month, int(float(words[1])))
        rows[(date, words[3])] = words[4:8]
    return rows


def is_row(line):
    """A row of the text form: a month name, a blank and a day number."""
    return line[:3] in MONTHS and line[3:4] == " " and line[4:5].isdigit()


MUST_SHOW = ["--site", "46,124,0", "--site", "40.7,74,33", "--around", "perihelion", "--year", "1995"]
SITES = [("46", "124", "0"), ("40.7", "74", "33")]


def read_csv(text):
    return list(csv.DictReader(io.StringIO(text, newline="")))


def window_of(rows):
    dates = sorted({datetime.date.fromisoformat(r["date"]) for r in rows})
    return dates[0], dates[-1]


def utc_of(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ")


def screen_numbers(screen, prefix):
    out = []
    for line in screen.splitlines():
        if line.startswith(prefix):
            rest = line[len(prefix):]
            out.append(rest[: rest.find(" ", 1)] if rest.find(" ", 1) > 0 else rest)
    return out


def significant_digits(text):
    """The digits of a number's text without sign, point, exponent and outer zeros."""
    mantissa = text.lower().split("e")[0].replace("-", "").replace(".", "")
    return mantissa.strip("0")


def text_bands(text):
    """The bands of the text form: (label, kinds, rows) of each, rows split into words."""
    lines = text.splitlines()
    bands = []
    for i, line in enumerate(lines):
        if line.startswith("DATE"):
            rows = []
            for l in lines[i + 2:]:
                if not is_row(l):
                    break
                rows.append(l.split())
            bands.append((lines[i - 2], lines[i - 1], rows))
    return bands


class PrintoutCase(unittest.TestCase):
    """Runs of the program under test, each failing the case unless it succeeds."""

    def setUp(self):
        self.heliovel = harness.PROGRAM

    def printout(self, command, args):
        """The standard output of a successful `heliovel COMMAND ARGS`, as text."""
        r = run(self.heliovel, [command] + args)
        self.assertEqual(r.returncode, 0, "%s %s: %s" % (command, args, r.stderr))
        return r.stdout.decode()

    def scan(self, args):
        return self.printout("scan", args)

    def interactive_run(self, site, first, last, tmp):
        """The interactive program for site from date first on, answering every date prompt
        with the calendar's date, until the end of its answers after date last. Gives the
        screen transcript and the hardcopy bytes."""
        lat, lon, elev = site
        answers = ["", "", "Y", lat, lon, elev] + harness.date_answers(first, last)
        prn = os.path.join(tmp, "run-%s.prn" % lat)
        result = run(self.heliovel, ["--printer", prn], ("\n".join(answers) + "\n").encode())
        self.assertEqual(result.returncode, 0, "interactive run for %s" % (site,))
        with open(prn, "rb") as f:
            paper = f.read().decode("latin-1")
        return result.stdout.decode("latin-1"), paper


class Hardcopy(PrintoutCase):
    def test_the_scans_rows_are_the_interactive_hardcopys(self):
        # Paired by each site's zone clock, the rows are the interactive program's dates and hours.
        by_zone = MUST_SHOW + ["--clock", "zone"]
        rows = read_csv(self.scan(by_zone + ["--format", "csv"]))
        first, last = window_of(rows)
        self.assertEqual((last - first).days + 1, 21, "window of %s to %s is not 21 days" % (first, last))
        self.assertEqual(len(rows), 21 * 24 * 2, "CSV rows, not 21 days of hours for two sites")
        text = self.scan(by_zone)
        bands = [band_rows for _, _, band_rows in text_bands(text)]
        self.assertEqual([len(b) for b in bands], [21 * 24] * 2, "text rows, not a band of 21 x 24 per site")
        self.assertIn("Rows pair each site's own zone clock hour", text.replace("\n", " "),
                      "the notes do not say how rows pair")
        with tempfile.TemporaryDirectory() as tmp:
            for s, site in enumerate(SITES):
                # The interactive run starts at the day before the window, as the scan does.
                _, paper = self.interactive_run(site, first - datetime.timedelta(days=1), last, tmp)
                hardcopy = hardcopy_rows(paper)
                mine = [r for r in rows if r["site"] == str(s + 1)]
                for i, r in enumerate(mine):
                    key = (datetime.date.fromisoformat(r["date"]), r["hour"])
                    with self.subTest(site=s + 1, date=str(key[0]), hour=key[1]):
                        paper_row = hardcopy.get(key)
                        self.assertIsNotNone(paper_row, "no hardcopy row")
                        doppler = math.floor(float(r["doppler_velocity_kmh"]))
                        self.assertEqual(str(doppler), paper_row[3], "the CSV's Doppler value cut down")
                        self.assertEqual(bands[s][i][6:10], paper_row, "the text row against the hardcopy")
        matched = sum(1 for row in bands[0] if row[-1] == "*")
        summary = [l for l in text.splitlines() if l.startswith("Matched hours: ")]
        # The spans between the hours follow the count (heliovel matches lists them).
        self.assertTrue(len(summary) == 1 and summary[0].startswith(
            "Matched hours: %d of 504; matched spans between the hours: " % matched)
            and summary[0].endswith(" (heliovel matches)"), "summary %s for %d marks" % (summary, matched))


class UtcPairing(PrintoutCase):
    """Rows of two sites on different zone clocks paired at the same UTC instant: each site's
    Doppler value is the interactive program's for the pass whose zone-clock hour is that
    instant, and MATCH compares the two of one instant."""

    ARGS = ["--site", "46,124,0", "--site", "40.7,74,33", "--around", "aphelion", "--year", "1996"]

    def test_rows_pair_at_whole_utc_hours_and_match_compares_them(self):
        rows = read_csv(self.scan(self.ARGS + ["--format", "csv"]))
        by_instant = {}
        for r in rows:
            by_instant.setdefault(r["utc"], []).append(r)
        instants = sorted(utc_of(u) for u in by_instant)
        self.assertTrue(len(instants) == 21 * 24 and all(b - a == datetime.timedelta(hours=1)
                                                         for a, b in zip(instants, instants[1:])),
                        "%d instants, not 21 days of whole UTC hours" % len(instants))
        self.assertEqual(instants[0].hour, 0, "the window does not begin at 00:00 UTC: %s" % instants[0])
        for u, pair in by_instant.items():
            with self.subTest(utc=u):
                self.assertEqual([r["site"] for r in pair], ["1", "2"], "rows of sites")
                for r in pair:
                    # The zone-clock hour plus the zone meridian's offset is the row's instant.
                    zone = datetime.datetime.fromisoformat(r["date"] + "T" + r["hour"])
                    self.assertEqual(zone + datetime.timedelta(hours=float(r["zone_meridian_deg"]) / 15), utc_of(u),
                                     "site %s: zone clock %s %s at %s W" % (r["site"], r["date"], r["hour"],
                                                                            r["zone_meridian_deg"]))
                close = abs(float(pair[0]["doppler_velocity_kmh"]) - float(pair[1]["doppler_velocity_kmh"])) <= 10
                self.assertEqual([r["match"] for r in pair], ["1" if close else "0"] * 2, "match of values %s and %s"
                                 % (pair[0]["doppler_velocity_kmh"], pair[1]["doppler_velocity_kmh"]))
        text = self.scan(self.ARGS)
        matched = sum(1 for r in rows if r["match"] == "1") // 2
        self.assertIn("Rows are paired at the same UTC instant", text.replace("\n", " "),
                      "the notes do not say how rows pair")
        self.assertIn("Matched hours: %d of 504; matched spans between the hours: " % matched, text,
                      "the summary is not %d of 504" % matched)
        # --clock zone: today's rows, each with its own UTC.
        zone_rows = read_csv(self.scan(self.ARGS + ["--format", "csv", "--clock", "zone"]))
        self.assertEqual([(r["date"], r["hour"]) for r in zone_rows[0::2]],
                         [(r["date"], r["hour"]) for r in zone_rows[1::2]],
                         "--clock zone does not pair the same zone-clock hours")

    def test_each_sites_value_is_the_interactive_programs_at_that_instant(self):
        rows = read_csv(self.scan(self.ARGS + ["--format", "csv"]))
        with tempfile.TemporaryDirectory() as tmp:
            for s, site in enumerate(SITES):
                mine = [r for r in rows if r["site"] == str(s + 1)]
                first, last = window_of(mine)
                start = first - datetime.timedelta(days=1)
                screen, _ = self.interactive_run(site, start, last, tmp)
                doppler = screen_numbers(screen, "Solar time, earth tilt, and Lat. Long. = ")
                for r in mine:
                    with self.subTest(site=s + 1, utc=r["utc"]):
                        p = (datetime.date.fromisoformat(r["date"]) - start).days * 24 + int(r["hour"][:2])
                        self.assertEqual(number_text(float(r["doppler_velocity_kmh"])), doppler[p],
                                         "%s %s: CSV %s" % (r["date"], r["hour"], r["doppler_velocity_kmh"]))


class LocalTime(PrintoutCase):
    """A site with a time zone: its rows show the zone's civil time of the instant."""

    BERLIN = ["--site", "52.52N,13.40E,34m,Europe/Berlin", "--from", "1995-07-04", "--to", "1995-07-04"]

    def test_berlin_in_july_is_two_hours_on_from_utc(self):
        rows = read_csv(self.scan(self.BERLIN + ["--format", "csv"]))
        self.assertEqual(len(rows), 24, "rows for a day of one site")
        for r in rows:
            with self.subTest(utc=r["utc"]):
                local = datetime.datetime.fromisoformat(r["local_time"])
                self.assertTrue(r["local_time"].endswith("+02:00")
                                and local.replace(tzinfo=None) == utc_of(r["utc"]) + datetime.timedelta(hours=2),
                                "Berlin in July: local time %s" % r["local_time"])
        noon = [r for r in rows if r["utc"] == "1995-07-04T12:00:00Z"]
        self.assertEqual([r["local_time"] for r in noon], ["1995-07-04T14:00:00+02:00"], "12:00 UTC in Berlin")
        text = self.scan(self.BERLIN)
        rows_text = [l.split() for l in text.splitlines() if is_row(l)]
        self.assertTrue(any(w[4:8] == ["04", "12:00", "07-04", "14:00"] for w in rows_text),
                        "no text row shows 12:00 UTC as 14:00 in Berlin")
        self.assertTrue("TIME ZONE Europe/Berlin" in text and "LOCAL" in text,
                        "the text does not name the zone and its column")
        # Beside a site without a zone, that site's local_time is empty.
        two = read_csv(self.scan(["--site", "46,124,0"] + self.BERLIN + ["--format", "csv"]))
        self.assertTrue(all((r["local_time"] == "") == (r["site"] == "1") for r in two),
                        "local_time set for the site without a zone")

    def test_past_the_last_listed_transition_each_zones_closing_rule_holds(self):
        # Past each zone's last listed transition (2037 in most files) its file's closing rule
        # holds: every row against Python's zoneinfo, which reads the same files. Days where
        # the clocks change in Berlin (2040, 2105), Sydney (2099), Santiago (2050) among them.
        zones = ["52.52N,13.40E,34m,Europe/Berlin", "33.87S,151.21E,58m,Australia/Sydney",
                 "33.45S,70.67W,520m,America/Santiago", "28.61N,77.21E,216m,Asia/Kolkata",
                 "34.93S,138.60E,50m,Australia/Adelaide", "64.18N,51.72W,0m,America/Nuuk",
                 "40.71N,74.01W,10m,America/New_York"]
        sites = [w for z in zones for w in ("--site", z)]
        for day in ["2038-07-01", "2040-03-25", "2050-04-03", "2099-04-05", "2105-10-28", "2201-01-15", "9999-12-30"]:
            with self.subTest(day=day):
                rows = read_csv(self.scan(sites + ["--from", day, "--to", day, "--format", "csv"]))
                rows = [r for r in rows if r["date"]]  # not the blanks that pair the sites' hours
                self.assertEqual({r["site"] for r in rows}, {str(s + 1) for s in range(len(zones))},
                                 "a site without rows")
                for r in rows:
                    zone = zoneinfo.ZoneInfo(zones[int(r["site"]) - 1].split(",")[3])
                    want = utc_of(r["utc"]).replace(tzinfo=datetime.timezone.utc).astimezone(zone).isoformat()
                    self.assertEqual(r["local_time"], want, "%s at %s against zoneinfo" % (zone, r["utc"]))


class Csv(PrintoutCase):
    FIELDS = {
        "doppler_velocity_kmh": "Solar time, earth tilt, and Lat. Long. = ",
        "geocentric_velocity_kmh": " Geocentric Orbital Separation Vel  =",
        "geocentric_distance_km": " Geocentric Earth-Sun Distance (Km) =",
        "acceleration_m_s2": " Geocentric Earth accleration       =",
        "corrected_distance_km": "Time, and Lat. Long.   = ",
        "corrected_distance_later_km": "    (1 Hour Later)     = ",
        "corrected_velocity_kmh": "Corrected Earth-Sun Separation Vel. =",
        "sun_declination_deg": "    DECL ",
    }

    def test_each_double_is_its_shortest_text_and_prints_as_the_screens(self):
        rows = read_csv(self.scan(MUST_SHOW + ["--format", "csv"]))
        first, last = window_of(rows)
        with tempfile.TemporaryDirectory() as tmp:
            for s, site in enumerate(SITES):
                start = first - datetime.timedelta(days=1)
                screen, _ = self.interactive_run(site, start, last, tmp)
                printed = {name: screen_numbers(screen, prefix) for name, prefix in self.FIELDS.items()}
                mine = [r for r in rows if r["site"] == str(s + 1)]
                # A sample of passes: every eleventh, so that all hours and both ends are met.
                for i in list(range(0, len(mine), 11)) + [len(mine) - 1]:
                    r = mine[i]
                    date = datetime.date.fromisoformat(r["date"])
                    p = (date - start).days * 24 + int(r["hour"][:2])
                    for name, texts in printed.items():
                        with self.subTest(site=s + 1, date=str(date), hour=r["hour"], field=name):
                            value = float(r[name])
                            self.assertEqual(significant_digits(r[name]), significant_digits(repr(value)),
                                             "%s is not the shortest text of %r" % (r[name], value))
                            self.assertEqual(number_text(value), texts[p], "CSV %s printed against the screen" % r[name])


WINDOW = ["--from", "1995-01-01", "--to", "1995-01-02"]


class Errors(PrintoutCase):
    def test_a_refused_value_is_one_line_the_hint_and_status_2(self):
        window = WINDOW
        cases = [
            (["scan", "--site", "-91,124"] + window, "latitude '-91'"),
            (["scan", "--site", "0,124"] + window, "latitude '0'"),
            (["overview", "--site", "46,-181"] + window, "longitude '-181'"),
            (["overview", "--site", "46,0"] + window, "longitude '0'"),
            (["scan", "--site", "46,124,ten"] + window, "elevation or time zone 'ten'"),
            (["scan", "--site", "46"] + window, "site '46'"),
            # The system's time zone database knows its names.
            (["scan", "--site", "52.52N,13.40E,34m,Europe/Nowhere"] + window, "time zone 'Europe/Nowhere'"),
            (["scan", "--site", "46,124", "--from", "1995-02-29", "--to", "1995-03-01"], "date '1995-02-29'"),
            (["overview", "--site", "46,124", "--from", "1995-01-01", "--to", "2/1/1995"], "date '2/1/1995'"),
            (["overview", "--site", "46,124", "--from", "1995-01-02", "--to", "1995-01-01"], "empty window"),
            (["scan", "--site", "46,124"], "no window"),
            (["scan"] + window, "no site"),
            (["scan", "--site", "46,124", "--around", "solstice", "--year", "1995"], "'solstice'"),
            (["scan", "--site", "46,124", "--around", "perihelion", "--year", "1995", "--before", "x"], "'x' for --before"),
            (["scan", "--site", "46,124", "--around", "perihelion", "--year", "9999", "--after", "400"], "leaves the years"),
            (["overview", "--site", "46,124", "--around", "perihelion", "--year", "1995"], "'--around'"),
            (["scan", "--site", "46,124", "--frobnicate"] + window, "unknown option '--frobnicate'"),
            (["scan", "--site", "46,124", "--format", "xml"] + window, "format 'xml'"),
            (["scan", "--site", "46,124", "--plot", "a.png"] + window, "'a.png'"),
            (["scan", "--site", "46,124", "--match", "-3"] + window, "'-3' for --match"),
            (["scan", "--site", "46,124", "leftover"] + window, "unexpected argument 'leftover'"),
            (["scan", "--sitee", "46,124"] + window, "unknown option '--sitee'; did you mean '--site'?"),
            (["overview", "--site", "46,124", "--watch"] + window, "'--watch' belongs to 'heliovel now'"),
            (["now", "--site", "46,124", "--freq", "-1420"], "'-1420' for --freq"),
            # A spooler command that is none is refused before anything is computed.
            (["scan", "--site", "46,124", "--printer", "|"] + window,
             "bad value '|' for --printer: printer command: no command after '|'"),
            (["overview", "--site", "46,124", "--printer", "| \t"] + window, "printer command: no command after '|'"),
            (["scan", "--site", "46,124", "--printer", "|lp 'abc"] + window,
             "bad value '|lp 'abc' for --printer: printer command: unterminated single quote"),
        ]
        for args, named in cases:
            with self.subTest(" ".join(args)):
                r = run(self.heliovel, args)
                err = r.stderr.decode()
                self.assertEqual(r.returncode, 2, "status")
                lines = err.split("\n")
                self.assertTrue(len(lines) == 3 and lines[0].startswith("heliovel %s: " % args[0]) and lines[2] == "",
                                "not one line and the hint: %r" % err)
                self.assertEqual(lines[1], "Try 'heliovel %s --help' for more information." % args[0], "no hint")
                self.assertIn(named, lines[0], "the message does not name it")
                self.assertEqual(r.stdout, b"", "wrote to standard output")

    def test_an_output_that_cannot_be_written_is_one_line_and_status_1(self):
        # Outputs that cannot be written: status 1, one line each, the printout itself still shown.
        heliovel = self.heliovel
        with tempfile.TemporaryDirectory() as tmp:
            missing = os.path.join(tmp, "no", "such")
            # A copy of the program in a folder of its own has no plot module beside it.
            alone = os.path.join(tmp, "heliovel")
            shutil.copy(heliovel, alone)
            cases = [(heliovel, ["--printer", missing + ".prn"], "Device unavailable")]
            if plot():
                cases += [(heliovel, ["--plot", missing + ".svg"], "plot: cannot write"),
                          (alone, ["--plot", os.path.join(tmp, "a.svg")],
                           "plot: the plot module heliovel-plot.so was not found")]
                # A damaged module beside the program is refused before it is mapped, as a missing
                # one: cut at sizes from its ELF header to its last byte, or with its build ID changed.
                module = os.path.join(os.path.dirname(heliovel), "heliovel-plot.so")
                with open(module, "rb") as f:
                    image = f.read()
                note = image.index(b"GNU\0", image.index(b"\x03\x00\x00\x00GNU\0")) + 4
                damaged = [image[:n] for n in (16, 64, 1000, 4096)]
                damaged += [image[:len(image) * k // 10] for k in range(1, 10)] + [image[:-1]]
                damaged += [image[:note] + bytes([image[note] ^ 1]) + image[note + 1:]]
                for k, copy in enumerate(damaged):
                    folder = os.path.join(tmp, "damaged%d" % k)
                    os.mkdir(folder)
                    shutil.copy(heliovel, folder)
                    with open(os.path.join(folder, "heliovel-plot.so"), "wb") as f:
                        f.write(copy)
                    cases.append((os.path.join(folder, "heliovel"), ["--plot", os.path.join(folder, "a.svg")],
                                  "plot: the plot module %s/heliovel-plot.so is damaged or from another build" % folder))
            for program, extra, named in cases:
                with self.subTest("%s %s" % (program, " ".join(extra))):
                    r = run(program, ["scan", "--site", "46,124"] + WINDOW + extra)
                    err = r.stderr.decode()
                    self.assertEqual(r.returncode, 1, "status")
                    self.assertTrue(err.count("\n") == 1 and named in err, "%r" % err)
                    self.assertIn(b"JAN 2 1995 23:00", r.stdout, "printout not shown")

    def test_a_build_without_the_plot_refuses_it_before_computing(self):
        if plot():
            self.skipTest("the plot is built in")
        r = run(self.heliovel, ["scan", "--site", "46,124"] + WINDOW + ["--plot", "a.svg"])
        err = r.stderr.decode()
        # A usage error: the reason, then the hint to the help.
        self.assertTrue(r.returncode == 2 and err.count("\n") == 2 and "built without cairo" in err
                        and err.endswith("Try 'heliovel scan --help' for more information.\n"),
                        "--plot in a build without it: status %d, %r" % (r.returncode, err))
        self.assertEqual(r.stdout, b"", "--plot in a build without it wrote to standard output")


class Printer(PrintoutCase):
    STUCK = ["scan", "--site", "46,124,0", "--site", "40.7,74,33", "--from", "1995-01-01", "--to", "1995-02-15",
             "--printer", "|sleep 25"]

    def test_the_pages_sent_to_a_printer_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            prn = os.path.join(tmp, "pages.prn")
            args = ["--site", "46,124,0", "--site", "40.7,74,33", "--from", "1995-01-04", "--to", "1995-01-06",
                    "--printer", prn]
            text = self.scan(args).splitlines()
            with open(prn, "rb") as f:
                paper = f.read().decode("latin-1")
        pages = paper.split("\f\r\n")
        self.assertEqual(pages[-1], "", "the printer bytes do not end with a form feed line")
        pages = pages[:-1]
        self.assertEqual(len(pages), 4, "pages for 72 rows in each site's band")
        rows = [l for l in text if is_row(l)]
        printed = []
        for n, page in enumerate(pages):
            with self.subTest(page=n + 1):
                lines = page.split("\r\n")
                self.assertEqual(lines[-1], "", "not ended by CR LF")
                lines = lines[:-1]
                self.assertEqual(lines[0], "HELIOVEL   Printout #2: Hourly Doppler Scan, JAN 4 1995 to JAN 6 1995",
                                 "title")
                self.assertEqual(lines[1], "Program Run Date: 12-22-2026", "run date")
                self.assertTrue(lines[2].startswith("SITE 1: LAT 46  LONG 124")
                                and lines[3].startswith("SITE 2: LAT 40.7  LONG 74"), "sites")
                body = [l for l in lines if is_row(l)]
                self.assertLessEqual(len(body), 48, "rows on the page")
                printed += body
                self.assertTrue(all(len(l) < 80 for l in lines), "a line of 80 characters or more")
        self.assertEqual(printed, rows, "the printed rows differ from the screen's")
        self.assertTrue(pages[-1].split("\r\n")[-2].startswith("Matched hours: "),
                        "the last page does not end with the count")

    def test_a_spooler_that_takes_nothing_times_out(self):
        # A spooler that takes nothing: the printout's printer timeout, from --printer-timeout or
        # else HELIOVEL_PRINTER_TIMEOUT, ends it with "Device timeout" (rather than the default
        # 30 seconds); a bad variable is a usage error.
        for extra, env in (([], {"HELIOVEL_PRINTER_TIMEOUT": "0.5"}),
                           (["--printer-timeout", "0.5"], {"HELIOVEL_PRINTER_TIMEOUT": "60"})):
            with self.subTest(extra=extra, env=env):
                began = time.monotonic()
                r = harness.run_program(self.heliovel, self.STUCK + extra, timeout=60, **env)
                took = time.monotonic() - began
                self.assertTrue(r.returncode == 1 and r.stderr.decode().endswith(": Device timeout\n") and took < 10,
                                "status %d after %.1f s, %r" % (r.returncode, took, r.stderr))
        r = harness.run_program(self.heliovel, self.STUCK, HELIOVEL_PRINTER_TIMEOUT="soon")
        self.assertTrue(r.returncode == 2 and "HELIOVEL_PRINTER_TIMEOUT takes seconds" in r.stderr.decode(),
                        "a bad HELIOVEL_PRINTER_TIMEOUT: status %d, %r" % (r.returncode, r.stderr))

    def test_a_failing_spoolers_own_error_text_follows_the_failure(self):
        # A spooler that fails: its own error text follows the failure, as on the interactive
        # program's screen, control characters made visible.
        failing = "|sh -c 'cat >/dev/null; printf \"lp: no such printer\\r\\nlp: \\033[1mreally\\n\" >&2; exit 1'"
        r = harness.run_program(self.heliovel, ["scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-01",
                                                "--printer", failing])
        self.assertEqual((r.returncode, r.stderr.decode()),
                         (1, "heliovel scan: printer %s: Device I/O error\nlp: no such printer\nlp: ?[1mreally\n"
                          % failing[0:]), "a failing spooler")


class Help(PrintoutCase):
    def test_the_help_texts(self):
        for command in ("scan", "overview"):
            with self.subTest(command):
                r = run(self.heliovel, [command, "--help"])
                out = r.stdout.decode()
                self.assertEqual(r.returncode, 0, "status")
                self.assertTrue(out.startswith("Usage: heliovel %s --site" % command), "%r" % out[:40])
                self.assertIn("one day before the window", out, "it does not say where the computation starts")
                self.assertTrue(all(len(l) <= 80 for l in out.splitlines()), "wider than 80 columns")


# Paired by each site's zone clock, as the plot's curves are drawn, so that the CSV's rows are
# the plot's points.
SKY_WINDOW = ["--site", "46,124,0", "--site", "40.7,74,33", "--from", "1995-04-22", "--to", "1995-04-24", "--clock", "zone"]
SKY_COLUMNS = ["true_sky_topocentric_kmh", "true_sky_geocentric_kmh"]
SKY_DAY_COLUMNS = ["true_sky_geocentric_kmh", "true_sky_topocentric_lowest_kmh", "true_sky_topocentric_lowest_hour",
                   "true_sky_topocentric_highest_kmh", "true_sky_topocentric_highest_hour"]
SITE_STROKES = ["rgb(12.156863%,46.666667%,70.588235%)", "rgb(100%,49.803922%,5.490196%)"]
EARTH_TURN_KMH = 2 * math.pi * 6378.137 / 23.9344696  # the equator's speed about the axis


class TrueSky(PrintoutCase):
    def setUp(self):
        super().setUp()
        if not true_sky():
            return
        self.scan_csv = read_csv(self.printout("scan", SKY_WINDOW + ["--true-sky", "--format", "csv"]))

    def test_a_build_without_it_refuses_true_sky(self):
        if true_sky():
            self.skipTest("the true sky is built in")
        for command in ("scan", "overview"):
            with self.subTest(command):
                r = run(self.heliovel, [command] + SKY_WINDOW + ["--true-sky"])
                err = r.stderr.decode()
                self.assertEqual(r.returncode, 2, "--true-sky without ERFA: status")
                self.assertTrue(err.count("\n") == 2 and "built without ERFA" in err.split("\n")[0],
                                "--true-sky without ERFA: %r" % err)
                self.assertEqual(r.stdout, b"", "--true-sky without ERFA wrote to standard output")
                self.assertIn("--true-sky is refused", self.printout(command, ["--help"]), "--help hides the refusal")

    def test_the_scans_csv_adds_the_true_sky_columns_and_keeps_the_classic_ones(self):
        if not true_sky():
            self.skipTest("the true sky is switched off (-DHELIOVEL_WITH_TRUE_SKY=OFF)")
        scan_csv = self.scan_csv
        plain_csv = read_csv(self.printout("scan", SKY_WINDOW + ["--format", "csv"]))
        self.assertEqual(len(scan_csv), 3 * 24 * 2, "CSV rows, not 3 days of hours for two sites")
        self.assertTrue(all(c not in plain_csv[0] for c in SKY_COLUMNS), "true-sky columns without --true-sky")
        for sky, plain in zip(scan_csv, plain_csv):
            where = "%s %s site %s" % (sky["date"], sky["hour"], sky["site"])
            with self.subTest(where):
                self.assertEqual({k: v for k, v in sky.items() if k not in SKY_COLUMNS}, plain,
                                 "classic fields differ with --true-sky")
                topocentric, geocentric = (float(sky[c]) for c in SKY_COLUMNS)
                self.assertTrue(all(significant_digits(sky[c]) == significant_digits(repr(float(sky[c])))
                                    for c in SKY_COLUMNS),
                                "true-sky fields %s are not the shortest texts" % [sky[c] for c in SKY_COLUMNS])
                # The real range changes: the geocentric one within the classic model's monthly
                # error of the classic velocity, the site's turn with the Earth adding at most its
                # own speed about the axis.
                self.assertLess(abs(geocentric - float(sky["geocentric_velocity_kmh"])), 60,
                                "true geocentric %s, classic %s" % (geocentric, sky["geocentric_velocity_kmh"]))
                turn = EARTH_TURN_KMH * math.cos(math.radians(float(sky["latitude_deg"])))
                self.assertLessEqual(abs(topocentric - geocentric), turn,
                                     "topocentric %s and geocentric %s differ by more than %.0f"
                                     % (topocentric, geocentric, turn))

    def test_the_scans_text_shows_both_kinds_cut_down_from_the_csv(self):
        if not true_sky():
            self.skipTest("the true sky is switched off (-DHELIOVEL_WITH_TRUE_SKY=OFF)")
        text = self.printout("scan", SKY_WINDOW + ["--true-sky"])
        self.assertTrue(all(len(l) <= 79 for l in text.splitlines()), "a line of the true-sky scan is wider than 79 columns")
        self.assertTrue("CLASSIC is this program's own" in text.replace("\n", " ")
                        and "TRUE SKY is the real change" in text.replace("\n", " "),
                        "the scan's notes do not say what CLASSIC and TRUE SKY are")
        bands = text_bands(text)
        self.assertEqual(len(bands), 2, "bands, not one per site")
        for s, (label, kinds, rows) in enumerate(bands):
            with self.subTest(band=s + 1):
                self.assertTrue("SITE %d" % (s + 1) in label and "CLASSIC" in kinds and "TRUE SKY" in kinds,
                                "%r / %r" % (label, kinds))
                mine = [r for r in self.scan_csv if r["site"] == str(s + 1)]
                self.assertEqual(len(rows), len(mine), "rows")
                for words, r in zip(rows, mine):
                    cells = [str(math.floor(float(r[c])))
                             for c in ["geocentric_velocity_kmh", "doppler_velocity_kmh"] + SKY_COLUMNS]
                    self.assertEqual(words[8:12], cells, "%s %s against the CSV cut down" % (r["date"], r["hour"]))

    def test_the_overviews_day_holds_its_hours_geocentric_change_and_topocentric_extremes(self):
        if not true_sky():
            self.skipTest("the true sky is switched off (-DHELIOVEL_WITH_TRUE_SKY=OFF)")
        # A day of the overview: the geocentric change of its 00:00 hour and the topocentric
        # extremes of its hours, at the first hour of each.
        days = read_csv(self.printout("overview", SKY_WINDOW + ["--true-sky", "--format", "csv"]))
        self.assertEqual(len(days), 3 * 2, "overview CSV rows, not 3 days for two sites")
        for d in days:
            with self.subTest(date=d["date"], site=d["site"]):
                hours = [r for r in self.scan_csv if r["date"] == d["date"] and r["site"] == d["site"]]
                topocentric = [float(r["true_sky_topocentric_kmh"]) for r in hours]
                low, high = topocentric.index(min(topocentric)), topocentric.index(max(topocentric))
                expected = [hours[0]["true_sky_geocentric_kmh"], hours[low]["true_sky_topocentric_kmh"],
                            hours[low]["hour"], hours[high]["true_sky_topocentric_kmh"], hours[high]["hour"]]
                self.assertEqual([d[c] for c in SKY_DAY_COLUMNS], expected, "the overview's day against its hours")
        overview = self.printout("overview", SKY_WINDOW + ["--true-sky"])
        self.assertTrue(all(len(l) <= 79 for l in overview.splitlines()),
                        "a line of the true-sky overview is wider than 79 columns")
        bands = text_bands(overview)
        self.assertEqual([("SITE %d" % (b // 2 + 1) in label, "TRUE SKY" in kinds, "CLASSIC" in kinds)
                          for b, (label, kinds, _) in enumerate(bands)],
                         [(True, False, True), (True, True, False)] * 2,
                         "overview bands %s" % [(l, k) for l, k, _ in bands])
        for b in (1, 3):
            mine = [d for d in days if d["site"] == str(b // 2 + 1)]
            for words, d in zip(bands[b][2], mine):
                cells = [str(math.floor(float(d[c]))) if c.endswith("kmh") else d[c] for c in SKY_DAY_COLUMNS]
                self.assertEqual(words[3:8], cells, "overview true-sky band %d against the CSV" % (b + 1))

    def test_each_plot_draws_a_dashed_true_sky_curve_on_the_classic_scale(self):
        # The plots: per site the classic curve and, in its colour, a dashed true-sky curve of the
        # same points on the same scale.
        if not true_sky():
            self.skipTest("the true sky is switched off (-DHELIOVEL_WITH_TRUE_SKY=OFF)")
        if not plot():
            self.skipTest("the plot is switched off (-DHELIOVEL_WITH_PLOT=OFF)")
        with tempfile.TemporaryDirectory() as tmp:
            for command, classic, sky in (("scan", ["doppler_velocity_kmh"], ["true_sky_topocentric_kmh"]),
                                          ("overview", ["doppler_highest_kmh", "doppler_lowest_kmh"],
                                           ["true_sky_topocentric_highest_kmh", "true_sky_topocentric_lowest_kmh"])):
                svg_path = os.path.join(tmp, command + ".svg")
                rows = read_csv(self.printout(command, SKY_WINDOW + ["--true-sky", "--format", "csv", "--plot", svg_path]))
                with open(svg_path) as f:
                    curves = harness.svg_curves(f.read())
                for s, colour in enumerate(SITE_STROKES):
                    with self.subTest(command=command, site=s + 1):
                        mine = [r for r in rows if r["site"] == str(s + 1)]
                        solid = [points for c, dashed, points in curves if c == colour and not dashed]
                        dashed = [points for c, dashed, points in curves if c == colour and dashed]
                        self.assertEqual((len(solid), len(dashed)), (len(classic), len(sky)), "solid and dashed curves")
                        # The scale from all the classic points (the overview's highest and lowest).
                        reference = [float(r[name]) for name in classic for r in mine]
                        for points, name in zip(solid + dashed, classic + sky):
                            self.assert_plot_values(name, points, [float(r[name]) for r in mine], sum(solid, []),
                                                    reference)

    def assert_plot_values(self, name, points, values, classic_points, classic_values):
        """The curve's rows are the values on the classic curve's scale: one line through both."""
        hi, lo = classic_values.index(max(classic_values)), classic_values.index(min(classic_values))
        scale = (classic_points[hi][1] - classic_points[lo][1]) / (classic_values[hi] - classic_values[lo])
        self.assertEqual(len(points), len(values), "%s: points for values" % name)
        worst = max(abs(classic_points[lo][1] + (v - classic_values[lo]) * scale - y) for (_, y), v in zip(points, values))
        self.assertLess(worst, 0.01, "%s: a point lies %.3f px from its value" % (name, worst))


if __name__ == "__main__":
    harness.main("case", "program", "true_sky", "plot",
                 cases={"hardcopy": Hardcopy, "csv": Csv, "errors": Errors, "printer": Printer, "help": Help,
                        "true_sky": TrueSky, "utc_pairing": UtcPairing, "local_time": LocalTime})
