"""Runs at a pseudo-terminal: the break key and the key wait, signals, the end of input, the
line editor's keys, and the terminal settings put back on every way out.

Options: editor=readline when the program was built with GNU readline (else editor=plain)."""
import os
import re
import signal
import tempfile
import termios
import unittest

import harness as e

ENTER = b"\r"
CTRL_C = b"\x03"
CTRL_D = b"\x04"
LEFT = b"\x1b[D"
UP = b"\x1b[A"
KEY_WAIT_TAIL = b"*Break*\r\nHit any key to return to system\r\n"

# The two ways answers are typed: the line editor, and the terminal's own line editing.
EDITORS = [("line editor", {}), ("terminal's own editing", {"HELIOVEL_NO_READLINE": "1"})]


def has_line_editor():
    """Gives True when the program was built with the line editor."""
    return e.OPTIONS.get("editor") == "readline"


class TerminalCase(unittest.TestCase):

    def start(self, args=(), **env):
        """Starts the program at a new pseudo-terminal, closed again at the end of the test."""
        run = e.PtyRun(args, env=e.terminal_env(**env))
        self.addCleanup(run.close)
        return run

    def answer(self, run, pairs):
        """Types each answer (with Enter) once its prompt text has shown."""
        for prompt, keys in pairs:
            run.expect(prompt)
            run.send(keys + ENTER)

    def assert_restored(self, run):
        """Fails unless the terminal's settings are those from before the run."""
        after = run.settings()
        self.assertEqual(after, run.settings_before, e.describe_settings(run.settings_before, after))
        self.assertEqual(after[3] & (termios.ICANON | termios.ECHO), termios.ICANON | termios.ECHO)

    def break_and_key(self, run):
        """Types Ctrl+C, checks the break mark and that the program waits for one key, types
        it and gives the exit status."""
        run.send(CTRL_C)
        run.expect(b"Hit any key to return to system")
        run.wait_for_key_wait()
        self.assertTrue(run.still_running_after(0.3), "the program did not wait for a key")
        run.send(b"x")
        status = run.finish()
        self.assertTrue(e.strip_escapes(bytes(run.out)).endswith(KEY_WAIT_TAIL), bytes(run.out[-200:]))
        return status


class WaysOut(TerminalCase):
    """The break key, signals and the end of input, each with the terminal put back."""

    def test_ctrl_c_at_a_prompt_waits_for_a_key(self):
        for name, env in EDITORS:
            with self.subTest(name):
                run = self.start(**env)
                run.expect(b"Press Enter? ")
                self.assertEqual(self.break_and_key(run), 0)
                # The mark at the cursor behind the prompt (after the terminal's echo of ^C).
                self.assertRegex(e.strip_escapes(bytes(run.out)),
                                 re.compile(rb"Press Enter\? (\^C)?\*Break\*\r\n"))
                self.assert_restored(run)

    def test_terminal_is_cleared_at_the_start(self):
        run = self.start()
        run.expect(b"Press Enter? ")
        self.assertTrue(run.out.startswith(b"\x1b[H\x1b[2J"), bytes(run.out[:20]))

    def test_signals_end_without_a_key(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            for name, env in EDITORS:
                with self.subTest(signal.Signals(sig).name + ", " + name):
                    run = self.start(**env)
                    run.expect(b"Press Enter? ")
                    run.proc.send_signal(sig)
                    self.assertEqual(run.finish(timeout=5), 0)
                    shown = e.strip_escapes(bytes(run.out))
                    self.assertIn(b"Press Enter? *Break*", shown)
                    self.assertNotIn(b"Hit any key", shown)
                    self.assert_restored(run)

    def test_end_of_input_at_a_prompt(self):
        # Ctrl+D on an empty answer line: the end of input, no key wait.
        for name, env in EDITORS:
            with self.subTest(name):
                run = self.start(**env)
                run.expect(b"Press Enter? ")
                run.send(CTRL_D)
                self.assertEqual(run.finish(timeout=5), 0)
                self.assertNotIn(b"*Break*", run.out)
                self.assertNotIn(b"Hit any key", run.out)
                self.assert_restored(run)


class LineEditor(TerminalCase):

    def setUp(self):
        if not has_line_editor():
            self.skipTest("the line editor is switched off (-DHELIOVEL_WITH_READLINE=OFF)")

    def site_answers(self, hardcopy, latitude, longitude):
        return [(b"Press Enter? ", b""), (b"Press Enter? ", b""), (b"Y/N ? ", hardcopy),
                (b"LATITUDE (DEFAULT PORTLAND OREGON) ? ", latitude), (b"LONGITUDE ? ", longitude),
                (b"enter elevation (feet) ? ", b"")]

    def test_left_arrow_inserts_before_the_cursor(self):
        # 4, Left, 5 reads as latitude 54: the Earth radius line is the one of a piped 54.
        run = self.start()
        self.answer(run, self.site_answers(b"N", b"4" + LEFT + b"5", b""))
        run.expect(b"DAY? ")
        self.assertEqual(self.break_and_key(run), 0)
        self.assert_restored(run)
        piped = e.run_piped(stdin=b"\n\nN\n54\n\n\n")
        want = re.search(rb"Radius = [^\n]*", piped.stdout).group(0)
        got = re.search(rb"Radius = [^\r\n]*", bytes(run.out)).group(0)
        self.assertEqual(got, want)

    def test_up_arrow_recalls_the_previous_answer(self):
        # Latitude 50, then Up and Enter at the longitude prompt: longitude 50. The printout of
        # 27 days is the one of a piped run that answers 50 twice.
        with tempfile.TemporaryDirectory() as folder:
            typed, piped = (os.path.join(folder, n) for n in ("typed.prn", "piped.prn"))
            run = self.start(["--printer", typed])
            self.answer(run, self.site_answers(b"Y", b"50", UP)
                        + [(b"DAY? ", b""), (b"MONTH (#)? ", b"1"), (b"YEAR (EXAMP:1995)? ", b"1995")])
            run.expect(b" 28   DAY? ")
            self.assertEqual(self.break_and_key(run), 0)
            self.assert_restored(run)
            reference = e.run_piped(["--printer", piped], b"\n\nY\n50\n50\n\n\n1\n1995\n")
            self.assertEqual(reference.returncode, 0)
            with open(typed, "rb") as f:
                got = f.read()
            with open(piped, "rb") as f:
                want = f.read()
            self.assertIn(b"FOR LOCATION: LAT: 50  LONG: 50  ELEVATION: 0 ", got)
            self.assertEqual(got, want)

    def test_ctrl_c_while_an_answer_is_being_edited(self):
        run = self.start()
        self.answer(run, [(b"Press Enter? ", b""), (b"Press Enter? ", b""), (b"Y/N ? ", b"N")])
        run.expect(b"LATITUDE (DEFAULT PORTLAND OREGON) ? ")
        run.send(b"12" + LEFT)
        run.expect(b"12")
        self.assertEqual(self.break_and_key(run), 0)
        self.assertNotIn(b"LONGITUDE", run.out)
        self.assert_restored(run)


if __name__ == "__main__":
    e.main()
