"""Printer failures end a hardcopy run: the message with its place on a line of its own once
the first row is due, status 0; and a break leaves on the printer every row already sent."""
import os
import re
import signal
import tempfile
import time
import unittest

import harness as e


class FailingTargets(unittest.TestCase):

    def setUp(self):
        self.answers = e.data("first-run-hardcopy.answers")
        self.screen = e.data("first-run.screen")
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def test_target_fails_at_the_first_row(self):
        # The screen runs up to the first hour's answer line, then an empty line and the
        # message; nothing of the second hour.
        cases = [
            ("a path in a missing folder", os.path.join(self.dir.name, "missing", "printer.out"),
             b"Device unavailable in printHardcopyRow"),
            ("a spooler command that does not exist", "|heliovel-no-such-spooler",
             b"Device unavailable in printHardcopyRow"),
            ("a full device", "/dev/full", b"Out of paper in printHardcopyRow"),
        ]
        for name, target, message in cases:
            with self.subTest(name):
                run = e.run_piped(["--printer", target], self.answers)
                self.assertEqual(run.returncode, 0)
                self.assertEqual(run.stderr, b"")
                e.assert_screen(self, run.stdout, e.first_pass_screen(self.screen) + b"\n" + message + b"\n")

    def test_spooler_that_stops_reading(self):
        # `false` exits at once: a row sent after that, or the spooler's status at the end,
        # is a failure while sending.
        run = e.run_piped(["--printer", "|false"], self.answers)
        self.assertEqual(run.returncode, 0)
        self.assertEqual(run.stderr, b"")
        self.assertRegex(run.stdout, re.compile(rb"\n\nDevice I/O error in [^\n]+\n\Z"))


class BreakDuringHardcopy(e.HardcopyRunCase):
    """A break leaves every byte already sent, and the rows on the printer are whole."""

    def read_target(self):
        with open(self.target, "rb") as f:
            return f.read()

    def test_break_at_the_date_prompt(self):
        # All 27 days are printed when the program waits for the day-28 answer.
        run = e.PipedRun(["--printer", self.target], self.answers)
        try:
            run.read_until_end_is(b" 28   DAY? ")
            sent = self.read_target()
            run.proc.send_signal(signal.SIGINT)
            status, out, err = run.finish()
        finally:
            run.kill()
        self.assertEqual(status, 0)
        self.assertEqual(err, b"")
        self.assertEqual(self.read_target(), sent)
        e.assert_printout(self, sent, self.printout)
        self.assertTrue(out.endswith(b" 28   DAY? *Break*"), out[-60:])

    def test_break_in_the_middle_of_the_day_runs(self):
        # The screen pipe is left unread, so the program stalls in a screen write some way
        # into the run; the break arrives there and is taken at the next break check.
        run = e.PipedRun(["--printer", self.target], self.answers)
        try:
            size = -1
            deadline = time.monotonic() + e.TIMEOUT
            while True:  # stalled: the printer file has stopped growing
                time.sleep(0.2)
                now = os.path.getsize(self.target) if os.path.exists(self.target) else 0
                if now == size and now > 0:
                    break
                self.assertLess(time.monotonic(), deadline, "the run never stalled")
                size = now
            self.assertIsNone(run.proc.poll(), "the run ended before the break")
            run.proc.send_signal(signal.SIGINT)
            status, out, err = run.finish()
        finally:
            run.kill()
        self.assertEqual(status, 0)
        self.assertEqual(err, b"")
        self.assertTrue(out.endswith(b"*Break*"), out[-60:])
        screen = out[:-len(b"*Break*")]
        e.assert_screen_prefix(self, screen, self.screen)
        # One row for each answer line on the screen, and nothing after the last row.
        rows = e.answer_lines(screen)
        self.assertGreater(rows, 0)
        self.assertLess(rows, 648)
        got = self.read_target()
        self.assertEqual(e.count_rows(got), rows)
        e.assert_printout(self, got, e.printout_prefix(self.printout, rows))


if __name__ == "__main__":
    e.main()
