#!/usr/bin/env python3
"""The plot of a printout as a browser shows it: `heliovel scan --plot` is opened in a
headless Chromium, and the screenshot must show the frame, every site's curve with its
highest and lowest hour in the pixel columns the data give, the matched hours shaded and
the perihelion marked; with --true-sky, the site's dashed true-sky curve beside its solid
classic one.

  plot_browser.py HELIOVEL CHROMIUM true-sky|no-true-sky
"""
import csv
import io
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

import harness
from harness import check

WIDTH, HEIGHT = 1000, 600  # the plot's size in pixels
SITE_COLOURS = [(31, 119, 180), (255, 127, 14)]
MATCH_SHADE = (255, 226, 140)
APSIS_COLOUR = (90, 90, 90)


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
        sys.exit("no screenshot from %s: %s" % (chromium, r.stderr.decode(errors="replace")[-2000:]))


def plot(heliovel, chromium, args, tmp, name):
    """Runs the scan with --plot, shows it in the browser; gives the CSV rows and pixels
    (the SVG stays in tmp as name.svg)."""
    svg = os.path.join(tmp, name + ".svg")
    png = os.path.join(tmp, name + ".png")
    r = subprocess.run([heliovel, "scan"] + args + ["--format", "csv", "--plot", svg], capture_output=True, timeout=300)
    if r.returncode != 0:
        sys.exit("heliovel failed: " + r.stderr.decode())
    screenshot(chromium, svg, png, tmp)
    width, height, pixels = read_png(png)
    check((width, height) == (WIDTH, HEIGHT), "screenshot is %dx%d" % (width, height))
    return list(csv.DictReader(io.StringIO(r.stdout.decode(), newline=""))), pixels


def find_frame(pixels):
    """The frame's lines: the columns and rows that are black over most of the picture."""
    dark = lambda p: max(p) < 80
    columns = [x for x in range(WIDTH) if sum(dark(pixels[y][x]) for y in range(HEIGHT)) > HEIGHT * 0.6]
    rows = [y for y in range(HEIGHT) if sum(dark(p) for p in pixels[y]) > WIDTH * 0.6]
    if len(columns) < 2 or len(rows) < 2:
        sys.exit("no plot frame in the screenshot (columns %s, rows %s)" % (columns, rows))
    return columns[0], columns[-1], rows[0], rows[-1]


def curve_points(pixels, frame, colour):
    left, right, top, bottom = frame
    return [(x, y) for y in range(top + 1, bottom) for x in range(left + 1, right) if near(pixels[y][x], colour, 50)]


def column_of(frame, u, slots):
    """The plot's own mapping: slot position u over the frame, the point of slot i at i + 0.5."""
    left, right = frame[0] + 1, frame[1]
    return left + u / slots * (right - left)


def one_site(heliovel, chromium, tmp):
    # 21 days of hours: a slot is under two pixels wide, so the top of a rounded peak lies
    # within a pixel of its hour's column.
    rows, pixels = plot(heliovel, chromium, ["--site", "46,124,0", "--around", "perihelion", "--year", "1995"], tmp, "one")
    white = sum(1 for line in pixels for p in line if p == (255, 255, 255))
    check(white < WIDTH * HEIGHT * 0.97, "the picture is blank (%d white pixels)" % white)
    frame = find_frame(pixels)
    left, right, top, bottom = frame
    check(right - left > WIDTH / 2 and bottom - top > HEIGHT / 2, "frame %s is too small" % (frame,))
    v = [float(r["doppler_velocity_kmh"]) for r in rows]
    slots = len(v)
    points = curve_points(pixels, frame, SITE_COLOURS[0])
    check(len(points) > slots, "only %d pixels of site 1's colour" % len(points))
    if not points:
        return
    highest_y = min(y for _, y in points)
    lowest_y = max(y for _, y in points)
    for name, y, index in (("highest", highest_y, v.index(max(v))), ("lowest", lowest_y, v.index(min(v)))):
        xs = [x for x, py in points if py == y]
        seen = sum(xs) / len(xs)
        expected = column_of(frame, index + 0.5, slots)
        check(abs(seen - expected) <= 2, "%s hour at column %.1f, the data put it at %.1f" % (name, seen, expected))
    # The vertical scale is linear: the first day's peak lies between the extremes where the
    # two extremes say (the top of a 2-pixel line lies a pixel above its point).
    first_day = v[:24]
    j = first_day.index(max(first_day))
    y_of = lambda value: (highest_y + 1) + (max(v) - value) / (max(v) - min(v)) * ((lowest_y - 1) - (highest_y + 1))
    x = round(column_of(frame, j + 0.5, slots))
    tops = [py for px, py in points if abs(px - x) <= 1]
    check(bool(tops) and abs(min(tops) - (y_of(v[j]) - 1)) <= 3,
          "first day's peak at row %s, the data put it at %.1f" % (min(tops) if tops else None, y_of(v[j]) - 1))


def two_sites(heliovel, chromium, tmp):
    rows, pixels = plot(heliovel, chromium,
                        ["--site", "46,124,0", "--site", "40.7,74,33", "--around", "perihelion", "--year", "1995"], tmp, "two")
    frame = find_frame(pixels)
    left, right, top, bottom = frame
    check(len(curve_points(pixels, frame, SITE_COLOURS[1])) > 500, "site 2's curve is missing")
    site1 = [r for r in rows if r["site"] == "1"]
    slots = len(site1)
    height = bottom - top - 1
    def count(colour, x):
        return sum(1 for y in range(top + 1, bottom) if near(pixels[y][x], colour, 12))
    # Matched hours are shaded over the frame's height; hours far from any match are not.
    matched = [r["match"] == "1" for r in site1]
    for i in range(3, slots - 3):
        x = round(column_of(frame, i + 0.5, slots))
        if all(matched[i - 1:i + 2]):
            check(count(MATCH_SHADE, x) > height * 0.4, "matched hour %d at column %d is not shaded" % (i, x))
        if not any(matched[i - 3:i + 4]):
            check(count(MATCH_SHADE, x) == 0, "unmatched hour %d at column %d is shaded" % (i, x))
    # The perihelion: the hour at which site 1's geocentric velocity turns from negative.
    g = [float(r["geocentric_velocity_kmh"]) for r in site1]
    turns = [i for i in range(1, slots) if g[i - 1] < 0 <= g[i]]
    check(len(turns) == 1, "the window holds %d perihelion turns" % len(turns))
    if turns:
        expected = column_of(frame, turns[0] + 0.5, slots)
        marked = [x for x in range(left + 1, right) if count(APSIS_COLOUR, x) > height * 0.4]
        check(len(marked) >= 1 and all(abs(x - expected) <= 3 for x in marked),
              "perihelion marked at columns %s, the data put it at %.1f" % (marked, expected))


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


def true_sky(heliovel, chromium, tmp):
    """The site's true-sky curve is drawn dashed in its colour: where it runs clear of the
    classic curve its points are shown with gaps, the classic curve's without. In daylight
    time the two curves lie about an hour apart, clear of each other on their slopes."""
    rows, pixels = plot(heliovel, chromium, ["--site", "46,124,0", "--from", "1995-06-01", "--to", "1995-06-07", "--true-sky"],
                        tmp, "sky")
    curves = svg_curves(os.path.join(tmp, "sky.svg"))
    check([dashed for dashed, _ in curves] == [False, True], "curves (dashed?) %s, not a solid and a dashed one"
          % [dashed for dashed, _ in curves])
    if len(curves) != 2:
        return
    classic, sky = curves[0][1], curves[1][1]
    check(len(sky) == len(rows), "the true-sky curve has %d points for %d hours" % (len(sky), len(rows)))
    solid_share, solid_judged = shown_share(pixels, classic, sky, SITE_COLOURS[0])
    dashed_share, dashed_judged = shown_share(pixels, sky, classic, SITE_COLOURS[0])
    print("classic %.3f of %d, true sky %.3f of %d" % (solid_share, solid_judged, dashed_share, dashed_judged))
    check(solid_judged > 50 and dashed_judged > 50, "only %d and %d points clear of the other curve"
          % (solid_judged, dashed_judged))
    check(solid_share > 0.97, "the classic curve shows at only %.0f%% of its points" % (100 * solid_share))
    check(0.25 < dashed_share < 0.85, "the true-sky curve shows at %.0f%% of its points: not a dashed line"
          % (100 * dashed_share))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    heliovel, chromium, with_true_sky = sys.argv[1], sys.argv[2], harness.is_on(sys.argv[3])
    with tempfile.TemporaryDirectory() as tmp:
        one_site(heliovel, chromium, tmp)
        two_sites(heliovel, chromium, tmp)
        if with_true_sky:
            true_sky(heliovel, chromium, tmp)
        else:
            print("no true-sky curve: the true sky is switched off in this build")
    return harness.finish()


if __name__ == "__main__":
    sys.exit(main())
