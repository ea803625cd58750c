#!/usr/bin/env python3
"""The printouts' outputs as streams: outputs that go away, and bounded memory (also with
the rows paired at the same UTC instant).

  printouts_streams.py outputs HELIOVEL  a printer or standard output that goes away: the
                                         message and status 1, never a death by signal
  printouts_streams.py memory HELIOVEL   long windows and many sites under ulimit -v
"""
import os
import signal
import subprocess
import unittest

import harness

# Windows whose output is well over what a pipe holds (1 MB at most).
WINDOWS = {
    "scan": ["--site", "46,124", "--site", "40.7,74,33", "--from", "1995-01-01", "--to", "2004-12-31"],
    "overview": ["--site", "46,124", "--site", "40.7,74,33", "--from", "1900-01-01", "--to", "2099-12-31"],
}


def env():
    return harness.clean_env(LC_ALL="C")


def lost_output_cases():
    """(command line, shell pipe after the program or None, the message on standard error)."""
    stdout_lost = "standard output could not be written"
    cases = []
    for command in ("scan", "overview"):
        for fmt in ("text", "csv"):
            base = [command] + WINDOWS[command] + ["--format", fmt]
            cases += [
                (base + ["--printer=|false"], None, "printer |false: Device I/O error"),
                (base + ["--printer=|head -c 10"], None, "printer |head -c 10: Device I/O error"),
                (base, "head -c 10", stdout_lost),
                (base, "true", stdout_lost),
            ]
        cases.append(([command, "--help"], "true", stdout_lost))
    return cases


class LostOutputs(unittest.TestCase):
    def test_an_output_that_goes_away_gives_its_message_and_status_1(self):
        heliovel = harness.PROGRAM
        for args, pipe, message in lost_output_cases():
            name = "%s | %s" % (" ".join(args), pipe)
            with self.subTest(name):
                if pipe is None:
                    with open(os.devnull, "wb") as null:
                        p = subprocess.run([heliovel] + args, stdout=null, stderr=subprocess.PIPE, env=env(),
                                           timeout=300)
                else:
                    reader = subprocess.Popen(pipe, shell=True, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
                    # The reader has gone before the first byte arrives (true) or after ten (head).
                    if pipe == "true":
                        reader.wait()
                    p = subprocess.run([heliovel] + args, stdout=reader.stdin, stderr=subprocess.PIPE, env=env(),
                                       timeout=300)
                    reader.stdin.close()
                    reader.wait()
                status, err = p.returncode, p.stderr.decode()
                self.assertEqual(status, 1, "status %d%s" % (
                    status, " (signal %s)" % signal.Signals(-status).name if status < 0 else ""))
                self.assertEqual(err.splitlines(), ["heliovel %s: %s" % (args[0], message)], "standard error")


def count_output(heliovel, args, limit_kb):
    """Runs the program under ulimit -v limit_kb; gives its status, standard error, and the
    lines and bytes it wrote (read as they come, never held)."""
    script = 'ulimit -v %d || exit 99; exec "$0" "$@"' % limit_kb
    p = subprocess.Popen(["sh", "-c", script, heliovel] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env())
    lines = size = 0
    last = b""
    while True:
        block = p.stdout.read(1 << 20)
        if not block:
            break
        lines += block.count(b"\n")
        size += len(block)
        last = (last + block)[-200:]
    err = p.stderr.read().decode()
    return p.wait(), err, lines, size, last


class BoundedMemory(unittest.TestCase):
    def test_long_windows_and_many_sites_run_under_ulimit(self):
        heliovel = harness.PROGRAM
        ten_sites = []
        for lat, lon in [(46, 124), (40.7, 74), (30, 90), (35, 100), (50, 80), (25, 110), (60, 150), (42, 71),
                         (38, 122), (45, 93)]:
            ten_sites += ["--site", "%s,%s" % (lat, lon)]
        # (name, args, rows of the window, the text form's bands)
        cases = [
            ("10 sites, 100 years", ["overview"] + ten_sites + ["--from", "1901-01-01", "--to", "2000-12-31"], 36525, 10),
            ("1 site, years 1 to 9999", ["overview", "--site", "46,124", "--from", "0001-01-01", "--to", "9999-12-31"],
             3652059, 1),
            # Paired by UTC instant (the default), each site walked through its own run.
            ("2 sites, a 10-year scan", ["scan"] + ten_sites[:4] + ["--from", "1995-01-01", "--to", "2004-12-31"],
             3653 * 24, 2),
        ]
        for name, args, rows, bands in cases:
            with self.subTest(name):
                status, err, lines, size, last = count_output(heliovel, args, 1000000)
                self.assertEqual((status, err), (0, ""), "under ulimit -v 1000000")
                # Each band: a blank line, the label, two heading lines and the rows.
                self.assertGreaterEqual(lines, bands * (rows + 4), "lines for %d rows in %d bands" % (rows, bands))
                end = ("DEC 31 %d" % int(args[-1][:4])).encode()
                self.assertTrue(end in last or b"Matched hours" in last, "ends with %r" % last[-80:])
                status, err, lines, size, last = count_output(heliovel, args + ["--format", "csv"], 1000000)
                self.assertEqual((status, err), (0, ""), "CSV under ulimit -v 1000000")
                sites = len(args[1:-4]) // 2
                self.assertEqual(lines, 1 + rows * sites, "CSV lines for %d rows of %d sites" % (rows, sites))


if __name__ == "__main__":
    harness.main("case", "program", cases={"outputs": LostOutputs, "memory": BoundedMemory})
