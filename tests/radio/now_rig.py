"""heliovel now --watch --rig against a real rigctld (the dummy radio): the receiver kept on
--freq shifted by the Moon's figure, as the daemon itself reads it back; the daemon killed and
started again under the program; no daemon at the start; the break key's status 0; and the
same at a terminal, in place under the hour's figures.

    python3 now_rig.py PROGRAM DATA_DIR true_sky=true-sky|no-true-sky
"""
import csv
import io
import re
import select
import signal
import subprocess
import sys
import time
import unittest
from decimal import Decimal, ROUND_HALF_UP

import harness
from rigctld import Rigctld, free_port

SITE = "40,75"
# A line of an update that was sent and read back, and one that failed.
TUNED = re.compile(r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) UTC moon ([+-]\d+\.\d) Hz set (\d+) Hz, read back (\d+) Hz$")
FAILED = re.compile(r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) UTC moon ([+-]\d+\.\d) Hz (\d+) Hz not set: (.*)$")


def moon_hz_of_now(epoch):
    """The shift (Hz) of 1296 MHz of the Moon's topocentric rate at the instant epoch, as
    `now --format csv` shows it beside the hour's figures."""
    run = harness.run_piped(["now", "--site", SITE, "--format", "csv", "--freq", "1296"],
                            env=harness.clean_env(SOURCE_DATE_EPOCH=str(epoch)))
    rows = list(csv.DictReader(io.StringIO(run.stdout.decode("ascii"))))
    return Decimal(rows[0]["moon_topocentric_rate_hz"])


def hz_sent(shift):
    """The whole Hz the program sends for a shift of 1296 MHz."""
    return int((Decimal(1296000000) + shift).quantize(Decimal(1), rounding=ROUND_HALF_UP))


class Tracking:
    """The program tracking the Moon on a rig, its lines read as they come."""

    def __init__(self, address, epoch=harness.RUN_DATE_EPOCH):
        args = ["now", "--site", SITE, "--watch", "--rig", address, "--freq", "1296", "--track", "moon"]
        self.proc = subprocess.Popen([harness.PROGRAM, *args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=harness.clean_env(SOURCE_DATE_EPOCH=str(epoch)))
        self.lines = []

    def line(self, within=10.0):
        ready, _, _ = select.select([self.proc.stdout], [], [], within)
        if not ready:
            raise AssertionError("no line within %.0f s after %r" % (within, self.lines[-3:]))
        text = self.proc.stdout.readline().decode("ascii")
        if not text:
            raise AssertionError("the program ended (%r) after %r" % (self.proc.wait(), self.lines[-3:]))
        self.lines.append(text.rstrip("\n"))
        return self.lines[-1]

    def until(self, pattern, within=15.0):
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            found = pattern.match(self.line(max(0.1, deadline - time.monotonic())))
            if found:
                return found
        raise AssertionError("no line like %s in %r" % (pattern.pattern, self.lines[-5:]))

    def interrupt(self):
        self.proc.send_signal(signal.SIGINT)
        rest, errors = self.proc.communicate(timeout=5)
        return self.proc.returncode, rest, errors

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.communicate()


class NowWithRig(unittest.TestCase):
    def test_tracks_the_moon_and_outlives_the_daemon(self):
        daemon = Rigctld().start()
        self.addCleanup(daemon.kill)
        run = Tracking(daemon.address())
        self.addCleanup(run.close)
        # The instants step by a second from SOURCE_DATE_EPOCH; each shift is the one `now` shows
        # for that instant.
        for second in range(3):
            shift = moon_hz_of_now(int(harness.RUN_DATE_EPOCH) + second)
            sent = hz_sent(shift)
            found = TUNED.match(run.line())
            self.assertIsNotNone(found, run.lines[-1])
            self.assertEqual(found.group(1), "2026-12-22 12:00:%02d" % second)
            self.assertEqual(found.group(2), "%+.1f" % shift)
            self.assertEqual((int(found.group(3)), int(found.group(4))), (sent, sent))
            # The daemon, asked on a connection of its own, is on what was printed for the instant.
            self.assertLessEqual(abs(daemon.frequency() - sent), 1)
        daemon.kill()
        failed = run.until(FAILED)
        self.assertRegex(failed.group(4), r"^rigctld at %s: (the daemon closed the connection|cannot connect: "
                         r"connection refused|cannot send: .*|cannot read: .*)" % re.escape(daemon.address()))
        daemon.start()
        daemon.ask("F 144000000")
        back = run.until(TUNED)
        instant = int(harness.RUN_DATE_EPOCH) + int(back.group(1)[-2:]) + 60 * int(back.group(1)[-5:-3])
        self.assertEqual(int(back.group(3)), hz_sent(moon_hz_of_now(instant)))
        self.assertLessEqual(abs(daemon.frequency() - int(back.group(3))), 1)
        status, rest, errors = run.interrupt()
        self.assertEqual((status, errors), (0, b""))

    def test_no_daemon_at_the_start_then_one(self):
        port = free_port()
        run = Tracking("127.0.0.1:%d" % port)
        self.addCleanup(run.close)
        message = "rigctld at 127.0.0.1:%d: cannot connect: connection refused" % port
        first, second = run.until(FAILED), run.until(FAILED)
        self.assertEqual((first.group(4), second.group(4)), (message, message))
        # One attempt every three seconds, the instants in between left quiet.
        self.assertEqual((first.group(1)[-2:], second.group(1)[-2:]), ("00", "03"))
        with Rigctld(port) as daemon:
            tuned = run.until(TUNED)
            self.assertEqual(daemon.frequency(), int(tuned.group(3)))
            status, _, errors = run.interrupt()
        self.assertEqual((status, errors), (0, b""))

    def test_at_a_terminal_the_line_is_rewritten_under_the_hour(self):
        with Rigctld() as daemon:
            run = harness.PtyRun(["now", "--site", SITE, "--watch", "--rig", daemon.address(), "--freq", "1296",
                                  "--track", "moon"],
                                 env=harness.terminal_env(SOURCE_DATE_EPOCH=harness.RUN_DATE_EPOCH))
            try:
                run.expect(b"HELIOVEL   Now: the hour running at 2026-12-22 12:00:00 UTC")
                run.expect(b"\r\x1b[K12:00:00 UTC moon ")
                run.expect(b"\r\x1b[K12:00:01 UTC moon ")
                run.expect(b"read back")
                run.send(b"\x03")
                self.assertEqual(run.finish(), 0)
                self.assertEqual(run.settings(), run.settings_before)
                # The hour's block is painted once within the hour; the update lines never wrap.
                shown = bytes(run.out)
                self.assertEqual(shown.count(b"HELIOVEL   Now:"), 1)
                for update in shown.split(b"\r\x1b[K")[1:]:
                    self.assertLess(len(update.split(b"\r\n")[0].split(b"^C")[0]), 80, update)
            finally:
                run.close()


if __name__ == "__main__":
    if "true_sky=no-true-sky" in sys.argv:
        harness.skip("--track needs the true sky (ERFA), switched off (-DHELIOVEL_WITH_TRUE_SKY=OFF)")
    harness.main()
