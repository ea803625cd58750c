#!/usr/bin/env python3
"""Printouts stay bounded by the work in flight, not by their window: a 1,000-site scan over ten
years as CSV peaks under 256 MB resident, the text form of 1,000 sites writes one band a site,
and a plot of the years 1 to 9999 is drawn within 1 GB of address space.

    bounded_memory.py HELIOVEL PEAK_RSS
"""
import os
import resource
import subprocess
import tempfile
import unittest

import harness

PEAK_LIMIT_KB = 256 * 1024


def site_args(count):
    # Sites spread over latitudes 1 to 60 N and longitudes all round, bare numbers as scan takes them.
    args = []
    for i in range(count):
        args += ["--site", "%d.%02d,%d.%02d" % (1 + i % 60, i % 100, (i * 37) % 359 + 1, (i * 7) % 100)]
    return args


class ManySites(unittest.TestCase):
    def test_ten_years_of_a_thousand_sites_as_csv_stay_under_256_mb(self):
        with tempfile.TemporaryDirectory() as work:
            peak_file = os.path.join(work, "peak")
            command = [harness.ARGS.peak_rss, peak_file, harness.PROGRAM, "scan", *site_args(1000), "--from", "1995-01-01", "--to",
                       "2004-12-31", "--format", "csv"]
            with open(os.devnull, "wb") as sink:
                status = subprocess.run(command, stdout=sink, stderr=subprocess.PIPE, timeout=900).returncode
            self.assertEqual(status, 0)
            with open(peak_file) as f:
                peak_kb = int(f.read().split()[0])
            self.assertLess(peak_kb, PEAK_LIMIT_KB, "peak resident size %d kB" % peak_kb)

    def test_the_text_form_of_a_thousand_sites_shows_every_site_once(self):
        # One computing pass serves every band: each site's block appears once, its rows in order.
        window = ["--from", "1995-01-01", "--to", "1995-01-03"]
        text = subprocess.run([harness.PROGRAM, "scan", *site_args(1000), *window], capture_output=True,
                              check=True, timeout=300).stdout.decode()
        for s in (1, 500, 1000):
            self.assertEqual(text.count("- SITE %d -" % s), 1, "site %d" % s)
        self.assertEqual(text.count("\nJAN 3 1995 23:00 "), 1000)


    def test_a_plot_of_the_years_1_to_9999_fits_in_1_gb_of_address_space(self):
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (1000000 * 1024, 1000000 * 1024))

        with tempfile.TemporaryDirectory() as work:
            svg = os.path.join(work, "years.svg")
            command = [harness.PROGRAM, "overview", "--site", "46,124", "--from", "0001-01-01", "--to", "9999-12-31",
                       "--format", "csv", "--plot", svg]
            with open(os.devnull, "wb") as sink:
                run = subprocess.run(command, stdout=sink, stderr=subprocess.PIPE, preexec_fn=limit, timeout=900)
            self.assertEqual(run.returncode, 0, run.stderr.decode(errors="replace"))
            with open(svg, "rb") as f:
                self.assertIn(b"</svg>", f.read())


if __name__ == "__main__":
    harness.main("program", "peak_rss")
