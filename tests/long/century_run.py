#!/usr/bin/env python3
"""A century of day runs with a hardcopy: memory stays flat and the printer file holds
exactly the rows and pages the run produced.

    century_run.py HELIOVEL PEAK_RSS YEARS

The answers step through every calendar day from 1 January 1995 for YEARS years (100 as
CTest runs it): the program asks for the date whenever the next day is 28 or more; a day still inside
its month is confirmed, the day after a month's last gets the next month's first day. The
screen goes to /dev/null, the hardcopy (answer Y) into a file. The same is run for January
1995 alone, a few times, and the century's peak resident set size may pass the month's highest
by at most MEMORY_SLACK_KB (each measured by PEAK_RSS, the heliovel_peak_rss helper, which runs
the program as its child).
"""
import datetime
import os
import subprocess
import tempfile
import time
import unittest

import harness
from harness import MONTHS

# The same run's peak resident size varies by about 300 kB from one start to the next (where
# the kernel places the stack and the libraries), whatever its length: the month is run a few
# times and the century's peak may pass the highest of them by this much. Growth of a single
# byte an hour pass would be 856 kB over a century.
MONTH_RUNS = 5
MEMORY_SLACK_KB = 384
ROWS_PER_PAGE = 48
HEADER = [
    b"HELIOVEL   Computes Earth/Sun Doppler Velocity for Synodic Wave Analysis",
    b"Program Run Date: ",  # then the run date and a credit
    b"FOR LOCATION: LAT: 46  LONG: 124  ELEVATION: 0  EARTH RADII AT LAT: 4438 ",
    b"",
    b"  DATE / SOLAR TIME       DISTANCE    DEC.   GEOCENTRIC    DOPPLER VEL.(Km\\Hr)",
    b"                         TO SUN (AU)          VELOCITY",
    b"",
]


def answers_and_days(months):
    """The answer lines for `months` calendar months from January 1995, and the (day,
    month, year) of every day run they make, in order."""
    first = datetime.date(1995, 1, 1)
    year, month = 1995 + months // 12, 1 + months % 12  # the month after the last
    last = datetime.date(year, month, 1) - datetime.timedelta(days=1)
    lines = ["", "", "Y", "", "", ""] + harness.date_answers(first, last)  # pauses, hardcopy, site
    days = [(d.day, d.month, d.year) for d in (first + datetime.timedelta(days=n) for n in range((last - first).days + 1))]
    return "\n".join(lines) + "\n", days


def run(binary, peak_rss, months, workdir):
    """Runs the program for `months` months under the peak_rss helper; returns the peak
    resident set size in kB, the printer file's path, the expected day runs and the seconds
    taken. Fails with an AssertionError unless the program ends with status 0."""
    text, days = answers_and_days(months)
    answers = os.path.join(workdir, "answers-%d" % months)
    printer = os.path.join(workdir, "printer-%d.prn" % months)
    rss_file = os.path.join(workdir, "rss-%d" % months)
    with open(answers, "w") as f:
        f.write(text)
    env = harness.clean_env()
    start = time.monotonic()
    with open(answers, "rb") as stdin, open(os.devnull, "wb") as stdout:
        status = subprocess.call([peak_rss, rss_file, binary, "--printer", printer],
                                 stdin=stdin, stdout=stdout, env=env)
    seconds = time.monotonic() - start
    if status != 0:
        raise AssertionError("%d months: exit status %d" % (months, status))
    with open(rss_file) as f:
        return int(f.read()), printer, days, seconds


class Malformed(Exception):
    """The printer file departs from the page layout or from the rows the run made."""


def printer_lines(path):
    """The lines of the printer file without their CR LF; every line must end with CR LF."""
    with open(path, "rb") as f:
        for number, raw in enumerate(f, 1):
            if not raw.endswith(b"\r\n"):
                raise Malformed("line %d does not end with CR LF: %r" % (number, raw))
            yield number, raw[:-2]


def check_printer_file(path, days):
    """Walks the printer file page by page: a seven-line header, 48 rows and a form-feed
    line, the last page possibly short; each row must be the next hour pass of the next day
    run. Returns (rows, form feeds, pages, problems)."""
    expected = [(d, m, y, h) for (d, m, y) in days for h in range(24)]
    rows = pages = form_feeds = 0
    lines = printer_lines(path)

    def next_line(what):
        try:
            return next(lines)
        except StopIteration:
            raise Malformed("the file ends where %s should follow (after %d rows)" % (what, rows))

    try:
        while rows < len(expected):
            for k, want in enumerate(HEADER):
                number, line = next_line("header line %d" % (k + 1))
                if not (line.startswith(want) if k == 1 else line == want):
                    raise Malformed("line %d: header line %d reads %r" % (number, k + 1, line))
            pages += 1
            on_page = min(ROWS_PER_PAGE, len(expected) - rows)
            for _ in range(on_page):
                number, line = next_line("row %d" % (rows + 1))
                d, m, y, h = expected[rows]
                text = line.decode("ascii", "replace")
                day = text[3:11].split()
                if (text[:3] != MONTHS[m - 1] or not day or int(float(day[0])) != d
                        or text[11:17].strip() != str(y) or text[18:23] != "%02d:00" % h):
                    raise Malformed("line %d: row %r, expected %s %d %d %02d:00" % (
                        number, text, MONTHS[m - 1], d, y, h))
                rows += 1
            if on_page == ROWS_PER_PAGE:
                number, line = next_line("the form-feed line")
                if line != b"\x0c":
                    raise Malformed("line %d: %r where the form-feed line belongs" % (number, line))
                form_feeds += 1
        for number, line in lines:
            raise Malformed("line %d: %r after the last of the %d rows" % (number, line, rows))
    except Malformed as problem:
        return rows, form_feeds, pages, [str(problem)]
    with open(path, "rb") as f:
        all_form_feeds = sum(block.count(b"\x0c") for block in iter(lambda: f.read(1 << 20), b""))
    problems = []
    if all_form_feeds != rows // ROWS_PER_PAGE:
        problems.append("%d form feeds in the file for %d rows" % (all_form_feeds, rows))
    return rows, form_feeds, pages, problems


class CenturyOfDayRuns(unittest.TestCase):
    """A month of day runs, a few times, and then the century, each checked as it ends."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.years = int(harness.ARGS.years)
        binary, peak_rss = harness.PROGRAM, harness.ARGS.peak_rss
        cls.month_peaks = []
        for _ in range(MONTH_RUNS):
            month_rss, cls.month_prn, cls.month_days, _ = run(binary, peak_rss, 1, cls.work.name)
            cls.month_peaks.append(month_rss)
        cls.month_rss = max(cls.month_peaks)
        cls.long_rss, cls.long_prn, cls.long_days, cls.seconds = run(binary, peak_rss, 12 * cls.years, cls.work.name)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_a_months_printer_file_holds_its_rows_and_pages(self):
        rows, form_feeds, pages, problems = check_printer_file(self.month_prn, self.month_days)
        print("a month:   %d day runs, %d rows, %d form feeds, peak RSS %d kB (highest of %s)" % (
            len(self.month_days), rows, form_feeds, self.month_rss, ", ".join(str(p) for p in self.month_peaks)))
        self.assertEqual(problems, [], "a month")

    def test_the_centurys_printer_file_holds_its_rows_and_pages(self):
        size = os.path.getsize(self.long_prn)
        rows, form_feeds, pages, problems = check_printer_file(self.long_prn, self.long_days)
        print("%d years: %d day runs, %d rows, %d pages, %d form feeds, %d printer bytes, peak RSS %d kB" % (
            self.years, len(self.long_days), rows, pages, form_feeds, size, self.long_rss))
        print("          %.1f s, %.0f hour passes per second" % (self.seconds, 24 * len(self.long_days) / self.seconds))
        self.assertEqual(problems, [], "%d years" % self.years)

    def test_the_centurys_peak_memory_is_the_months(self):
        self.assertLessEqual(self.long_rss - self.month_rss, MEMORY_SLACK_KB,
                             "peak RSS %d kB after %d years, %d kB after a month" % (
                                 self.long_rss, self.years, self.month_rss))


if __name__ == "__main__":
    harness.main("program", "peak_rss", "years")
