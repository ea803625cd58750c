#!/usr/bin/env python3
"""The plot of a printout as a browser shows it: `heliovel scan --plot` (and `overview`) is
opened in a headless Chromium. The screenshot must show the velocity panel with every site's
curve on one UTC time axis, its highest and lowest hour in the pixel columns of their UTC
instants; with two sites, the difference panel below it, the hours at which the sites match
at the same instant shaded, the real and the classic perihelion marked; with --true-sky, the
site's dashed true-sky curve beside its solid classic one. In the browser's own layout no two
texts of the picture overlap, and a 10-year scan and overview stay under 2 MB, drawn as day
ranges.

  plot_browser.py HELIOVEL CHROMIUM true-sky|no-true-sky
"""
import csv
import datetime
import html
import io
import json
import math
import os
import re
import struct
import subprocess
import tempfile
import unittest
import zlib

import harness

WIDTH, HEIGHT = 1000, 700  # the plot's size in pixels
SITE_COLOURS = [(31, 119, 180), (255, 127, 14)]
MATCH_SHADE = (255, 226, 140)
APSIS_COLOUR = (90, 90, 90)
REAL_APSIS_COLOUR = (178, 34, 34)
# The real 1995 perihelion, 1995-01-04 11:06 UT (an independent computation, astropy's), in
# hours from 1995-01-04 00:00 UTC.
REAL_PERIHELION_1995 = 11.1
MOST_BYTES = 2 * 1024 * 1024


def read_png(path):
    """Width, height and rows of RGB triples of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    assert depth == 8 and interlace == 0 and colour in (2, 6), "unexpected PNG format"
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    previous = bytearray(stride)
    rows = []
    at = 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def near(pixel, colour, tolerance):
    return all(abs(p - c) <= tolerance for p, c in zip(pixel, colour))


def screenshot(chromium, svg, png, tmp):
    args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--hide-scrollbars",
            "--user-data-dir=" + os.path.join(tmp, "profile"), "--screenshot=" + png,
            "--window-size=%d,%d" % (WIDTH, HEIGHT), "file://" + svg]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    r = subprocess.run(args, capture_output=True, timeout=180)
    if not os.path.exists(png):
        raise AssertionError("no screenshot from %s: %s" % (chromium, r.stderr.decode(errors="replace")[-2000:]))


def plot(tmp, args, name, command="scan"):
    """Runs the scan (or overview) with --plot, shows it in the browser; gives the CSV rows
    and pixels (the SVG stays in tmp as name.svg). Fails with an AssertionError unless the
    program succeeds and the screenshot has the plot's size."""
    svg = os.path.join(tmp, name + ".svg")
    png = os.path.join(tmp, name + ".png")
    # The CSV paired by each site's zone clock, as the plot's curves are drawn: its rows are
    # the plot's points.
    r = subprocess.run([harness.PROGRAM, command] + args + ["--format", "csv", "--clock", "zone", "--plot", svg],
                       capture_output=True, timeout=300)
    if r.returncode != 0:
        raise AssertionError("heliovel failed: " + r.stderr.decode())
    screenshot(harness.ARGS.chromium, svg, png, tmp)
    width, height, pixels = read_png(png)
    if (width, height) != (WIDTH, HEIGHT):
        raise AssertionError("screenshot is %dx%d" % (width, height))
    return list(csv.DictReader(io.StringIO(r.stdout.decode(), newline=""))), pixels


def find_frames(pixels):
    """The panels' frames, top to bottom: (left, right, top, bottom) of each, from the columns
    dark over most of the picture's height and the rows dark over most of its width."""
    dark = lambda p: max(p) < 80
    columns = [x for x in range(WIDTH) if sum(dark(pixels[y][x]) for y in range(HEIGHT)) > HEIGHT * 0.6]
    rows = [y for y in range(HEIGHT) if sum(dark(p) for p in pixels[y]) > WIDTH * 0.6]
    lines = [y for i, y in enumerate(rows) if i == 0 or y > rows[i - 1] + 1]
    if len(columns) < 2 or len(lines) < 2 or len(lines) % 2:
        raise AssertionError("no plot frames in the screenshot (columns %s, rows %s)" % (columns, rows))
    return [(columns[0], columns[-1], lines[i], lines[i + 1]) for i in range(0, len(lines), 2)]


def curve_points(pixels, frame, colour):
    left, right, top, bottom = frame
    return [(x, y) for y in range(top + 1, bottom) for x in range(left + 1, right) if near(pixels[y][x], colour, 50)]


def utc_hours(row):
    """A CSV row's UTC instant, hours from 0001-01-01: its zone-clock date and hour plus the
    zone meridian's offset (degrees west / 15)."""
    day = datetime.date.fromisoformat(row["date"]).toordinal()
    return day * 24 + int(row["hour"][:2]) + float(row["zone_meridian_deg"]) / 15


class Axis:
    """The plot's time axis: from the first pass's start to the last pass's end of any site."""

    def __init__(self, rows, frame):
        hours = [utc_hours(r) for r in rows]
        self.start, self.end = min(hours), max(hours) + 1
        self.left, self.right = frame[0] + 1, frame[1]

    def column(self, hours):
        return self.left + (hours - self.start) / (self.end - self.start) * (self.right - self.left)


def same_instant_matches(rows, within=10):
    """The UTC instants (hours) of site 1's passes at which site 2 has a pass of a Doppler
    velocity within `within` km/h, and those at which it has one further off; the first pass
    of an instant a site's clock repeats."""
    sites = {}
    for r in rows:
        sites.setdefault(r["site"], {}).setdefault(utc_hours(r), float(r["doppler_velocity_kmh"]))
    one, two = sites["1"], sites["2"]
    matched = [t for t in one if t in two and abs(one[t] - two[t]) <= within]
    apart = [t for t in one if t in two and abs(one[t] - two[t]) > within]
    return matched, apart


def svg_curves(path):
    """The curves of the SVG file: (dashed, [(x, y)]) of each path, in pixels."""
    with open(path) as f:
        return [(dashed, points) for _, dashed, points in harness.svg_curves(f.read())]


def shown_share(pixels, points, other, colour):
    """The share of points, 6 pixels or more from the other curve, whose pixel the screenshot
    shows in colour; and how many points that was judged on."""
    def distance(x, y, a, b):
        (ax, ay), (bx, by) = a, b
        length2 = (bx - ax) ** 2 + (by - ay) ** 2
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length2)) if length2 else 0.0
        return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay)))
    shown = judged = 0
    for x, y in points:
        # Beside the other curve the colour could be the other curve's: those points tell nothing.
        segments = [(a, b) for a, b in zip(other, other[1:]) if min(a[0], b[0]) - 8 <= x <= max(a[0], b[0]) + 8]
        if not segments or min(distance(x, y, a, b) for a, b in segments) < 6:
            continue
        judged += 1
        px, py = round(x - 0.5), round(y - 0.5)
        shown += near(pixels[py][px], colour, 50)
    return (shown / judged if judged else 0), judged


# The texts of the picture as the browser lays them out: the SVG inline in a page whose script
# writes the box of every run of glyphs (cairo writes each text as a group of glyph uses) into
# the page, which --dump-dom prints.
TEXT_BOXES_PAGE = """<!DOCTYPE html><html><body style="margin:0">%s
<pre id="boxes"></pre><script>
var boxes = [];
document.querySelectorAll("svg g").forEach(function (g) {
  var uses = g.querySelectorAll(":scope > use");
  if (uses.length === 0 || uses.length !== g.children.length) return;
  var r = g.getBoundingClientRect();
  var text = Array.prototype.map.call(uses, function (u) { return u.getAttribute("xlink:href"); }).join("");
  boxes.push([r.left, r.top, r.right, r.bottom, text.length]);
});
document.getElementById("boxes").textContent = JSON.stringify(boxes);
</script></body></html>"""


def text_boxes(chromium, svg, tmp):
    """The boxes (left, top, right, bottom; pixels) of the SVG's texts, one per run."""
    with open(svg) as f:
        body = re.sub(r"^<\?xml[^>]*>", "", f.read())
    page = os.path.join(tmp, "boxes.html")
    with open(page, "w") as f:
        f.write(TEXT_BOXES_PAGE % body)
    args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--user-data-dir=" + os.path.join(tmp, "profile"),
            "--window-size=%d,%d" % (WIDTH, HEIGHT), "--dump-dom", "file://" + page]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    r = subprocess.run(args, capture_output=True, timeout=180)
    found = re.search(r'<pre id="boxes">([^<]*)</pre>', r.stdout.decode(errors="replace"))
    if not found:
        raise AssertionError("no text boxes from %s: %s" % (chromium, r.stderr.decode(errors="replace")[-2000:]))
    return [tuple(b[:4]) for b in json.loads(html.unescape(found.group(1)))]


class BrowserCase(unittest.TestCase):
    """A folder for the plots and the browser's profile, kept for the class's cases."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.tmp = cls.work.name

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def count(self, pixels, colour, x, frame, tolerance=12):
        """How many pixels of column x inside frame are near colour."""
        return sum(1 for y in range(frame[2] + 1, frame[3]) if near(pixels[y][x], colour, tolerance))

    def assert_no_overlap(self, boxes):
        """No two texts' boxes share more than a sliver (half a pixel each way)."""
        self.assertGreater(len(boxes), 10, "texts")
        for i, a in enumerate(boxes):
            for b in boxes[:i]:
                wide = min(a[2], b[2]) - max(a[0], b[0])
                high = min(a[3], b[3]) - max(a[1], b[1])
                self.assertTrue(wide <= 0.5 or high <= 0.5, "texts at %s and %s overlap"
                                % ([round(v) for v in a], [round(v) for v in b]))


class OneSite(BrowserCase):
    def test_the_curve_peaks_in_the_columns_of_its_extremes_utc_instants(self):
        # 21 days of hours: a slot is under two pixels wide, so the top of a rounded peak lies
        # within a pixel of its hour's column.
        rows, pixels = plot(self.tmp, ["--site", "46,124,0", "--around", "perihelion", "--year", "1995"], "one")
        white = sum(1 for line in pixels for p in line if p == (255, 255, 255))
        self.assertLess(white, WIDTH * HEIGHT * 0.97, "the picture is blank (white pixels)")
        frames = find_frames(pixels)
        self.assertEqual(len(frames), 1, "panels for one site")
        frame = frames[0]
        left, right, top, bottom = frame
        self.assertTrue(right - left > WIDTH / 2 and bottom - top > HEIGHT / 2, "frame %s is too small" % (frame,))
        v = [float(r["doppler_velocity_kmh"]) for r in rows]
        axis = Axis(rows, frame)
        slots = len(v)
        points = curve_points(pixels, frame, SITE_COLOURS[0])
        self.assertGreater(len(points), slots, "pixels of site 1's colour")
        highest_y = min(y for _, y in points)
        lowest_y = max(y for _, y in points)
        for name, y, index in (("highest", highest_y, v.index(max(v))), ("lowest", lowest_y, v.index(min(v)))):
            with self.subTest(name):
                xs = [x for x, py in points if py == y]
                seen = sum(xs) / len(xs)
                expected = axis.column(utc_hours(rows[index]) + 0.5)
                self.assertLessEqual(abs(seen - expected), 2, "%s hour at column %.1f, its UTC instant at %.1f"
                                     % (name, seen, expected))
        # The vertical scale is linear: the first day's peak lies between the extremes where the
        # two extremes say (the top of a 2-pixel line lies a pixel above its point).
        first_day = v[:24]
        j = first_day.index(max(first_day))
        y_of = lambda value: (highest_y + 1) + (max(v) - value) / (max(v) - min(v)) * ((lowest_y - 1) - (highest_y + 1))
        x = round(axis.column(utc_hours(rows[j]) + 0.5))
        tops = [py for px, py in points if abs(px - x) <= 1]
        self.assertTrue(bool(tops) and abs(min(tops) - (y_of(v[j]) - 1)) <= 3,
                        "first day's peak at row %s, the data put it at %.1f" % (min(tops) if tops else None,
                                                                                 y_of(v[j]) - 1))


class TwoSites(BrowserCase):
    """The README's two sites around the 1995 perihelion: the difference panel below the
    velocities, site 2's difference curve in it, the classic perihelion marked and, where the
    true sky is built, the real one; its texts apart."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.rows, cls.pixels = plot(cls.tmp, ["--site", "46,124,0", "--site", "40.7,74,33", "--around", "perihelion",
                                              "--year", "1995"], "two")
        cls.frames = find_frames(cls.pixels)

    def setUp(self):
        self.assertEqual(len(self.frames), 2, "panels for two sites, not the velocities and the differences")

    def test_the_difference_panel_lies_below_and_holds_site_2s_curve(self):
        upper, lower = self.frames
        pixels = self.pixels
        self.assertTrue(lower[3] - lower[2] > 100 and lower[2] > upper[3], "difference panel %s under %s"
                        % (lower, upper))
        self.assertGreater(len(curve_points(pixels, upper, SITE_COLOURS[1])), 500, "site 2's curve is missing")
        self.assertGreater(len(curve_points(pixels, lower, SITE_COLOURS[1])), 500, "site 2's difference curve is missing")
        self.assertFalse(curve_points(pixels, lower, SITE_COLOURS[0]), "site 1 has a difference from itself")

    def test_the_classic_and_the_real_perihelion_are_marked_at_their_instants(self):
        upper, lower = self.frames
        rows, pixels = self.rows, self.pixels
        site1 = [r for r in rows if r["site"] == "1"]
        axis = Axis(rows, upper)
        # The classic perihelion: the pass at which site 1's geocentric velocity turns from
        # negative, at its UTC instant; the real one at its own instant.
        g = [float(r["geocentric_velocity_kmh"]) for r in site1]
        turns = [i for i in range(1, len(g)) if g[i - 1] < 0 <= g[i]]
        self.assertEqual(len(turns), 1, "perihelion turns in the window")
        real = axis.column(datetime.date(1995, 1, 4).toordinal() * 24 + REAL_PERIHELION_1995)
        with_true_sky = harness.is_on(harness.ARGS.true_sky)
        for name, colour, expected in (("classic", APSIS_COLOUR, axis.column(utc_hours(site1[turns[0]]))),
                                       ("real", REAL_APSIS_COLOUR, real if with_true_sky else None)):
            with self.subTest(name):
                marked = [x for x in range(upper[0] + 1, upper[1])
                          if self.count(pixels, colour, x, lower, 20) > (lower[3] - lower[2]) * 0.4]
                if expected is None:
                    self.assertFalse(marked, "a real perihelion marked at %s without the true sky" % marked)
                    continue
                self.assertTrue(len(marked) >= 1 and all(abs(x - expected) <= 3 for x in marked),
                                "%s perihelion marked at columns %s, expected at %s" % (name, marked, expected))

    def test_no_two_texts_overlap(self):
        svg = os.path.join(self.tmp, "two.svg")
        print("21-day two-site scan: %d bytes" % os.path.getsize(svg))
        self.assert_no_overlap(text_boxes(harness.ARGS.chromium, svg, self.tmp))


class SameZoneClock(BrowserCase):
    def test_the_hours_matched_at_the_same_instant_are_shaded_in_both_panels(self):
        # Two sites of one zone clock: the matched hours of the same instant shaded in both panels.
        rows, pixels = plot(self.tmp, ["--site", "46,124,0", "--site", "44,122,0", "--around", "perihelion",
                                       "--year", "1995"], "zone")
        frames = find_frames(pixels)
        self.assertEqual(len(frames), 2, "panels for two sites")
        axis = Axis(rows, frames[0])
        matched, apart = same_instant_matches(rows)
        self.assertGreater(len(matched), 20, "matched hours in the window")
        for n, frame in enumerate(frames):
            height = frame[3] - frame[2] - 1
            for t in matched:
                if t - 1 in matched and t + 1 in matched:
                    x = round(axis.column(t + 0.5))
                    with self.subTest(panel=n + 1, hour=t, column=x):
                        self.assertGreater(self.count(pixels, MATCH_SHADE, x, frame), height * 0.3,
                                           "the matched hour is not shaded")
            for t in apart:
                if not any(t + d in matched for d in range(-3, 4)):
                    x = round(axis.column(t + 0.5))
                    with self.subTest(panel=n + 1, hour=t, column=x):
                        self.assertEqual(self.count(pixels, MATCH_SHADE, x, frame), 0, "the unmatched hour is shaded")


class TenYears(BrowserCase):
    def test_a_ten_year_scan_and_overview_are_drawn_as_ranges_in_under_2_mb(self):
        # No two texts overlap; the long ones are drawn as ranges (the velocity and the
        # difference bands) in under 2 MB.
        ten_years = ["--site", "46,124,0", "--site", "40.7,74,33", "--from", "1995-01-01", "--to", "2004-12-31"]
        for command in ("scan", "overview"):
            with self.subTest(command):
                _, pixels = plot(self.tmp, ten_years, command + "10", command)
                svg = os.path.join(self.tmp, command + "10.svg")
                size = os.path.getsize(svg)
                print("10-year %s: %d bytes" % (command, size))
                self.assertLess(size, MOST_BYTES, "the plot's bytes")
                frames = find_frames(pixels)
                self.assertEqual(len(frames), 2, "panels")
                # Site 2's band, filled at 30 % of its colour over white.
                band = tuple(round(0.3 * c + 0.7 * 255) for c in SITE_COLOURS[1])
                left, right, top, bottom = frames[1]
                filled = sum(1 for y in range(top + 1, bottom) for x in range(left + 1, right)
                             if near(pixels[y][x], band, 12))
                self.assertGreater(filled, (right - left) * (bottom - top) * 0.3, "no difference band (pixels)")
                self.assert_no_overlap(text_boxes(harness.ARGS.chromium, svg, self.tmp))


class TrueSkyCurve(BrowserCase):
    def test_the_true_sky_curve_is_dashed_in_the_sites_colour(self):
        # The site's true-sky curve is drawn dashed in its colour: where it runs clear of the
        # classic curve its points are shown with gaps, the classic curve's without. In daylight
        # time the two curves lie about an hour apart, clear of each other on their slopes.
        if not harness.is_on(harness.ARGS.true_sky):
            self.skipTest("the true sky is switched off (-DHELIOVEL_WITH_TRUE_SKY=OFF)")
        rows, pixels = plot(self.tmp, ["--site", "46,124,0", "--from", "1995-06-01", "--to", "1995-06-07",
                                       "--true-sky"], "sky")
        curves = svg_curves(os.path.join(self.tmp, "sky.svg"))
        self.assertEqual([dashed for dashed, _ in curves], [False, True], "curves (dashed?), not a solid and a dashed one")
        classic, sky = curves[0][1], curves[1][1]
        self.assertEqual(len(sky), len(rows), "the true-sky curve's points for its hours")
        solid_share, solid_judged = shown_share(pixels, classic, sky, SITE_COLOURS[0])
        dashed_share, dashed_judged = shown_share(pixels, sky, classic, SITE_COLOURS[0])
        print("classic %.3f of %d, true sky %.3f of %d" % (solid_share, solid_judged, dashed_share, dashed_judged))
        self.assertTrue(solid_judged > 50 and dashed_judged > 50, "only %d and %d points clear of the other curve"
                        % (solid_judged, dashed_judged))
        self.assertGreater(solid_share, 0.97, "the classic curve shows at only %.0f%% of its points" % (100 * solid_share))
        self.assertTrue(0.25 < dashed_share < 0.85, "the true-sky curve shows at %.0f%% of its points: not a dashed line"
                        % (100 * dashed_share))


if __name__ == "__main__":
    harness.main("program", "chromium", "true_sky")
