"""The printer's waits in a piped hardcopy run: a FIFO with no reader, a spooler that takes
no byte, the wait for the spooler at the end, and spoolers that end early. A signal ends
each wait at once (the break mark, status 0, every byte the printer took kept); a printer
that takes nothing ends the run with "Device timeout" after the printer timeout; a spooler
that ends early is a failure at the next row, with its own words on lines of their own."""
import os
import pty
import subprocess
import select
import signal
import tempfile
import time
import tty
import unittest

import harness as e

# How long a signal may take to end a wait for the printer (seconds).
PROMPT_END = 1.0
ROW_END = b"Km/Hr\n"
ROW_FAILURE = b"\nDevice I/O error in printHardcopyRow\n"
SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def read_until_quiet(run, quiet=0.3, timeout=e.TIMEOUT):
    """Reads the screen of a PipedRun until nothing more comes for `quiet` seconds (the
    program waits); fails when it ends first."""
    deadline = time.monotonic() + timeout
    fd = run.proc.stdout.fileno()
    while True:
        if time.monotonic() > deadline:
            raise AssertionError("the screen never came to rest; its end: %r" % bytes(run.out[-200:]))
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return
        chunk = os.read(fd, 65536)
        if not chunk:
            raise AssertionError("the program ended; its screen ends: %r" % bytes(run.out[-200:]))
        run.out += chunk


def wait_for_file(path, size, timeout=e.TIMEOUT):
    """Waits until the file at path holds at least size bytes; gives its bytes."""
    deadline = time.monotonic() + timeout
    while True:
        if os.path.exists(path) and os.path.getsize(path) >= size:
            break
        if time.monotonic() > deadline:
            break
        time.sleep(0.05)
    with open(path, "rb") if os.path.exists(path) else open(os.devnull, "rb") as f:
        return f.read()


class PrinterWaits(e.HardcopyRunCase):

    def setUp(self):
        super().setUp()
        # The reference answers and then sixty more days: far more than a pipe holds.
        self.long_answers = self.answers + b"\n\n\n" * 60
        self.fifo = os.path.join(self.dir.name, "printer.fifo")
        os.mkfifo(self.fifo)
        self.kept = os.path.join(self.dir.name, "kept.prn")

    def long_printout(self):
        """Gives the printer bytes of the long run to a file."""
        run = e.run_piped(["--printer", self.target], self.long_answers)
        self.assertEqual(run.returncode, 0)
        with open(self.target, "rb") as f:
            return f.read()

    def signalled(self, args, answers, wait, sig):
        """Starts a run, waits as `wait` says ("first pass", "stall", "end"), sends sig and
        gives (status, screen, stderr, seconds from the signal to the end)."""
        run = e.PipedRun(args, answers)
        try:
            if wait == "first pass":
                run.read_until_end_is(e.first_pass_screen(self.screen)[-300:])
            elif wait == "end":
                run.proc.stdin.close()  # the end of the answers
                run.read_until_end_is(self.screen[-200:])
            read_until_quiet(run)
            self.assertIsNone(run.proc.poll(), "the run ended before the signal")
            sent = time.monotonic()
            run.proc.send_signal(sig)
            status, out, err = run.finish()
            return status, out, err, time.monotonic() - sent
        finally:
            run.kill()

    def test_a_signal_ends_every_wait_for_the_printer(self):
        # sh sleeps before it reads: the bytes the pipe took before the signal reach the file.
        late_reader = "|sh -c 'sleep 2; exec cat > \"$0\"' " + self.kept
        cases = [
            ("a FIFO with no reader, at the first row", ["--printer", self.fifo], self.answers,
             "first pass", None),
            ("|sleep 30 while the rows are written", ["--printer", "|sleep 30"], self.long_answers,
             "stall", None),
            ("a spooler that reads late, while the rows are written", ["--printer", late_reader],
             self.long_answers, "stall", "prefix"),
            ("|sleep 30 at the end of the answers", ["--printer", "|sleep 30"], self.answers, "end", None),
            ("a spooler that reads late, at the end of the answers", ["--printer", late_reader],
             self.answers, "end", "all"),
        ]
        full = None
        for name, args, answers, wait, kept in cases:
            for sig in SIGNALS:
                with self.subTest(name, signal=signal.Signals(sig).name):
                    if os.path.exists(self.kept):
                        os.unlink(self.kept)
                    status, out, err, seconds = self.signalled(args, answers, wait, sig)
                    self.assertEqual(status, 0)
                    self.assertEqual(err, b"")
                    self.assertLess(seconds, PROMPT_END)
                    if wait == "first pass":
                        e.assert_screen(self, out, e.first_pass_screen(self.screen) + b"*Break*")
                    elif wait == "end":
                        e.assert_screen(self, out, self.screen + b"*Break*")
                    else:
                        self.assertTrue(out.endswith(ROW_END + b"*Break*"), out[-80:])
                    if kept == "all":
                        e.assert_printout(self, wait_for_file(self.kept, len(self.printout)), self.printout)
                    elif kept == "prefix":
                        # The pipe took nearly 64 kB before it was full, all of it kept.
                        full = full or self.long_printout()
                        wait_for_file(self.kept, 60000)
                        time.sleep(0.3)  # cat copies the rest of the pipe
                        got = wait_for_file(self.kept, 60000)
                        self.assertGreater(len(got), 60000)
                        self.assertEqual(got, full[:len(got)])

    def test_a_break_in_the_middle_of_a_row_sends_the_rest_once(self):
        # A terminal as the printer, left unread: it takes what it has room for, mostly part of
        # a row, and the program waits in that row. Stopped there, given room and the signal,
        # it sends the rest of the row and no byte of it again: the printer's bytes are the
        # start of the full printout.
        full = self.long_printout()
        for sig in SIGNALS:
            with self.subTest(signal=signal.Signals(sig).name):
                master, slave = pty.openpty()
                tty.setraw(slave)  # the bytes as sent: no CR added, no echo
                got = bytearray()

                def read_all(quiet):
                    while select.select([master], [], [], quiet)[0]:
                        got.extend(os.read(master, 65536))

                run = e.PipedRun(["--printer", os.ttyname(slave)], self.long_answers)
                try:
                    read_until_quiet(run)  # the terminal is full: the program waits for it
                    run.proc.send_signal(signal.SIGSTOP)
                    read_all(0.1)  # room for the rest of the row
                    run.proc.send_signal(sig)
                    run.proc.send_signal(signal.SIGCONT)
                    status, out, err = run.finish()
                    read_all(0.3)
                finally:
                    run.kill()
                    os.close(master)
                    os.close(slave)
                self.assertEqual((status, err), (0, b""))
                self.assertTrue(out.endswith(b"*Break*"), out[-80:])
                self.assertGreater(len(got), 0)
                self.assertEqual(bytes(got), full[:len(got)], "the printer's bytes end %r" % bytes(got[-160:]))

    def test_a_break_leaves_a_spooler_that_has_every_row_at_once(self):
        # At the day-28 prompt every row is with the spooler, which goes on after the end of its
        # input: the program ends at once, and the spooler finishes its job on its own.
        spooler = "|sh -c 'cat > \"$0\"; sleep 1; echo done > \"$0.done\"' " + self.kept
        for sig in SIGNALS:
            with self.subTest(signal=signal.Signals(sig).name):
                for path in (self.kept, self.kept + ".done"):
                    if os.path.exists(path):
                        os.unlink(path)
                run = e.PipedRun(["--printer", spooler], self.answers)
                try:
                    run.read_until_end_is(b" 28   DAY? ")
                    e.assert_printout(self, wait_for_file(self.kept, len(self.printout)), self.printout)
                    sent = time.monotonic()
                    run.proc.send_signal(sig)
                    status = run.proc.wait(timeout=e.TIMEOUT)
                    seconds = time.monotonic() - sent
                    _, out, err = run.finish()
                finally:
                    run.kill()
                self.assertEqual((status, err), (0, b""))
                self.assertTrue(out.endswith(b" 28   DAY? *Break*"), out[-60:])
                self.assertLess(seconds, 0.3)
                self.assertEqual(wait_for_file(self.kept + ".done", 5), b"done\n")

    def test_a_printer_that_takes_nothing_times_out(self):
        # A short timeout from the option or the environment; the run goes on until then.
        cases = [
            ("a FIFO with no reader", ["--printer", self.fifo, "--printer-timeout", "0.3"], {},
             self.answers, e.first_pass_screen(self.screen) + b"\nDevice timeout in printHardcopyRow\n"),
            ("a FIFO, the timeout from the environment", ["--printer", self.fifo],
             {"HELIOVEL_PRINTER_TIMEOUT": "0.3"}, self.answers,
             e.first_pass_screen(self.screen) + b"\nDevice timeout in printHardcopyRow\n"),
            ("|sleep 30 at the end", ["--printer", "|sleep 30", "--printer-timeout=0.3"], {},
             self.answers, self.screen + b"\nDevice timeout in the printer output\n"),
        ]
        for name, args, env, answers, screen in cases:
            with self.subTest(name):
                start = time.monotonic()
                run = e.run_piped(args, answers, env=e.clean_env(**env))
                self.assertEqual((run.returncode, run.stderr), (0, b""))
                self.assertGreaterEqual(time.monotonic() - start, 0.3)
                e.assert_screen(self, run.stdout, screen)

    def test_a_printer_that_takes_nothing_while_writing_times_out(self):
        run = e.run_piped(["--printer", "|sleep 30", "--printer-timeout", "0.3"], self.long_answers)
        self.assertEqual((run.returncode, run.stderr), (0, b""))
        self.assertTrue(run.stdout.endswith(ROW_END + b"\nDevice timeout in printHardcopyRow\n"),
                        run.stdout[-120:])

    def test_a_spooler_that_ends_early_fails_at_the_next_row(self):
        # One day of rows, then the day prompt; once the spooler has ended, the answer lets
        # the next day begin, and its first row is the failure.
        first10 = "|sh -c 'head -c 10 > \"$0\"' " + self.kept
        says = ("|sh -c 'head -c 10 > /dev/null; "
                "echo \"lp: Error - no default destination available.\" >&2; exit 1'")
        cases = [
            ("|false", "|false", b"", None),
            ("|head -c 10", "|head -c 10", b"", None),
            ("|head -c 10 into a file", first10, b"", self.printout[:10]),
            ("a spooler's own words, on a line of their own", says,
             b"lp: Error - no default destination available.\n", None),
        ]
        for name, target, words, kept in cases:
            with self.subTest(name):
                run = e.PipedRun(["--printer", target], b"\n\nY\n\n\n\n28\n1\n1995\n")
                try:
                    try:
                        run.read_until_end_is(b" 29   DAY? ")
                        at_prompt = True
                    except AssertionError:  # a slow build: the spooler ended within the day
                        at_prompt = False
                    if kept is not None:
                        self.assertEqual(wait_for_file(self.kept, len(kept)), kept)
                    if at_prompt:
                        time.sleep(0.5)  # the spooler is gone by now
                        run.proc.stdin.write(b"\n\n\n")
                        run.proc.stdin.flush()
                    status, out, err = run.finish()
                finally:
                    run.kill()
                self.assertEqual((status, err), (0, b""))
                self.assertTrue(out.endswith(ROW_END + ROW_FAILURE + words), out[-160:])
                if at_prompt:
                    self.assertEqual(e.answer_lines(out), 25)
                else:
                    self.assertLess(e.answer_lines(out), 24)

    def test_spooler_words_are_split_like_a_shell(self):
        # A file name with a blank, in double quotes; the bytes arrive whole.
        target = os.path.join(self.dir.name, "office printer.prn")
        run = e.run_piped(["--printer", "|dd \"of=%s\" status=none" % target], self.answers)
        self.assertEqual((run.returncode, run.stderr), (0, b""))
        with open(target, "rb") as f:
            e.assert_printout(self, f.read(), self.printout)
        # An unterminated quote is refused before the run starts.
        run = e.run_piped(["--printer", "|lp -d \"office printer"], self.answers)
        self.assertEqual((run.returncode, run.stdout), (2, b""))
        self.assertIn(b"unterminated double quote", run.stderr.split(b"\n")[0])


class PrinterTimeoutValues(unittest.TestCase):

    def test_a_bad_timeout_is_a_usage_error(self):
        cases = [
            (["--printer-timeout", "0"], {}),
            (["--printer-timeout", "-1"], {}),
            (["--printer-timeout", "soon"], {}),
            (["--printer-timeout", "1e3"], {}),
            (["--printer-timeout", "2000000"], {}),
            (["--printer-timeout=1."], {}),
            (["--printer-timeout"], {}),
            ([], {"HELIOVEL_PRINTER_TIMEOUT": "0.0"}),
            ([], {"HELIOVEL_PRINTER_TIMEOUT": " 5"}),
        ]
        for args, env in cases:
            with self.subTest(args=args, env=env):
                run = e.run_piped(args, e.data("first-run.answers"), env=e.clean_env(**env))
                self.assertEqual((run.returncode, run.stdout), (2, b""))
                lines = run.stderr.decode().split("\n")
                self.assertEqual(len(lines), 3, run.stderr)
                self.assertIn("timeout", lines[0].lower())
                self.assertTrue(lines[1].startswith("Try 'heliovel --help'"), lines[1])


class LostOutput(unittest.TestCase):

    def test_help_and_version_into_a_full_device(self):
        for flag in ("--help", "--version"):
            with self.subTest(flag):
                with open("/dev/full", "wb") as full:
                    run = subprocess.run([e.PROGRAM, flag], stdout=full, stderr=subprocess.PIPE,
                                           env=e.clean_env(), timeout=e.TIMEOUT)
                self.assertEqual(run.returncode, 1)
                lines = run.stderr.decode().split("\n")
                self.assertEqual(len(lines), 2, run.stderr)
                self.assertIn("could not be written", lines[0])


if __name__ == "__main__":
    e.main()
