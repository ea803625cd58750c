"""The other ways a piped run ends: SIGINT, SIGTERM and SIGHUP taken like the break key, and
a screen output that goes away or can't be written."""
import fcntl
import os
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

import harness as e


class Signals(e.HardcopyRunCase):
    """At the day-28 prompt of the reference hardcopy run, with stdin still open."""

    def test_signal_at_a_prompt_ends_like_the_break(self):
        # The mark at the cursor after the prompt, the printer closed with all 648 rows, status 0.
        prompt = b" 28   DAY? "
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal.Signals(sig).name):
                run = e.PipedRun(["--printer", self.target], self.answers)
                try:
                    run.read_until_end_is(prompt)
                    run.proc.send_signal(sig)
                    status, out, err = run.finish()
                finally:
                    run.kill()
                self.assertEqual(status, 0)
                self.assertEqual(err, b"")
                # The reference ends the prompt's line at the end of input; here the mark follows.
                e.assert_screen(self, out, self.screen[:-1] + b"*Break*")
                with open(self.target, "rb") as f:
                    e.assert_printout(self, f.read(), self.printout)


class ScreenOutput(unittest.TestCase):

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.target = os.path.join(self.dir.name, "printer.out")

    def tearDown(self):
        self.dir.cleanup()

    def run_into_head(self, args, answers):
        """Runs the program with its screen piped into `head -c 100`; gives (status, stderr,
        what head passed on)."""
        prog = subprocess.Popen([e.PROGRAM, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, env=e.clean_env())
        head = subprocess.Popen(["head", "-c", "100"], stdin=prog.stdout, stdout=subprocess.PIPE)
        prog.stdout.close()
        try:
            shown, _ = head.communicate(timeout=e.TIMEOUT)
            _, err = prog.communicate(answers, timeout=e.TIMEOUT)
        finally:
            for p in (prog, head):
                if p.poll() is None:
                    p.kill()
                    p.wait()
        return prog.returncode, err, shown

    def test_screen_that_goes_away_ends_quietly(self):
        status, err, shown = self.run_into_head([], e.data("first-run.answers"))
        self.assertEqual((status, err), (0, b""))
        self.assertEqual(shown, e.data("first-run.screen")[:100])

    def test_screen_that_goes_away_closes_the_printer_after_whole_rows(self):
        printout = e.data("first-run-hardcopy.prn")
        status, err, _ = self.run_into_head(["--printer", self.target], e.data("first-run-hardcopy.answers"))
        self.assertEqual((status, err), (0, b""))
        got = b""
        if os.path.exists(self.target):
            with open(self.target, "rb") as f:
                got = f.read()
        e.assert_printout(self, got, e.printout_prefix(printout, e.count_rows(got)))

    def test_a_signal_ends_a_screen_that_takes_nothing(self):
        # The screen a pipe nobody reads: once it is full the program waits in a screen write,
        # and each signal ends that wait at once, as the break ends a wait for the printer.
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal.Signals(sig).name):
                reader, writer = os.pipe()
                prog = subprocess.Popen([e.PROGRAM], stdin=subprocess.PIPE, stdout=writer,
                                        stderr=subprocess.PIPE, env=e.clean_env())
                os.close(writer)
                try:
                    prog.stdin.write(e.data("first-run.answers"))  # stdin stays open
                    prog.stdin.flush()
                    self.wait_until_full(reader)
                    self.assertIsNone(prog.poll(), "the run ended before the signal")
                    sent = time.monotonic()
                    prog.send_signal(sig)
                    status = prog.wait(timeout=e.TIMEOUT)
                    seconds = time.monotonic() - sent
                    err = prog.stderr.read()
                finally:
                    if prog.poll() is None:
                        prog.kill()
                        prog.wait()
                    prog.stdin.close()
                    prog.stderr.close()
                    os.close(reader)
                self.assertEqual((status, err), (0, b""))
                self.assertLess(seconds, 1.0)

    def wait_until_full(self, reader, quiet=0.3):
        """Waits until the pipe's content has stopped growing (its writer waits)."""
        deadline = time.monotonic() + e.TIMEOUT
        size = -1
        while True:
            time.sleep(quiet)
            now = struct.unpack("i", fcntl.ioctl(reader, termios.FIONREAD, b"\0\0\0\0"))[0]
            if now == size and now > 0:
                return
            self.assertLess(time.monotonic(), deadline, "the screen pipe never filled")
            size = now

    def test_screen_that_cannot_be_written(self):
        with open("/dev/full", "wb") as full:
            run = subprocess.run([e.PROGRAM], input=e.data("first-run.answers"), stdout=full,
                                 stderr=subprocess.PIPE, env=e.clean_env(), timeout=e.TIMEOUT)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stderr, b"heliovel: screen output failed: No space left on device\n")


if __name__ == "__main__":
    e.main()
