"""Answers a script or a hurried user can send: each gives what the answer rules say, or the
end-of-input rule, never a crash or a hang."""
import os
import subprocess
import threading
import unittest

import harness as e

START = b"\n\nN\n"  # the two start-up pages and no hardcopy
SITE_PROMPT = b" 46  LATITUDE (DEFAULT PORTLAND OREGON) ? \n"
REDO = b"\nRedo from start\n"
OVERFLOW = b"\nOverflow\nRedo from start\n"


def radius_line(screen):
    """Gives the "Radius = " line of a transcript, or None."""
    for line in screen.split(b"\n"):
        if line.startswith(b"Radius = "):
            return line
    return None


class LatitudeAnswers(unittest.TestCase):
    """One answer at the latitude prompt, then the defaults and the end of input."""

    # (name, answer, what follows the first prompt line, the Radius line or None)
    CASES = [
        ("nul bytes", b"4\x006", REDO, None),
        ("invalid utf-8", b"\xff\xfe46", REDO, None),
        ("control characters", b"\x1b[A\x07", REDO, None),
        ("a megabyte of digits", b"1" * (1 << 20), OVERFLOW, None),
        ("a megabyte of letters", b"x" * (1 << 20), REDO, None),
        ("1D+309", b"1D+309", OVERFLOW, None),
        ("-1D+309", b"-1D+309", OVERFLOW, None),
        # Underflow reads as 0, which keeps the default 46.
        ("1E-400", b"1E-400", b" 124  LONGITUDE ? \n", b"Radius =  4438.32229392775  km"),
        # The smallest double is above 0: the site is on the equator.
        ("4.9E-324", b"4.9E-324", b" 124  LONGITUDE ? \n", b"Radius =  6378.14013671875  km"),
        ("thirty digits", b"123456789012345678901234567890", b" 124  LONGITUDE ? \n", None),
    ]

    def test_answers(self):
        for name, answer, follows, radius in self.CASES:
            with self.subTest(name):
                run = e.run_piped(stdin=START + answer + b"\n\n\n\n")
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stderr, b"")
                at = run.stdout.index(SITE_PROMPT) + len(SITE_PROMPT)
                self.assertTrue(run.stdout[at:].startswith(follows), run.stdout[at:at + 200])
                if radius is not None:
                    self.assertEqual(radius_line(run.stdout), radius)


class DialogueEndings(unittest.TestCase):

    def test_thousand_empty_answers_after_month_13(self):
        # The refused month stays the default, so every empty answer is refused again; the end
        # of the input then ends the run.
        run = e.run_piped(stdin=START + b"\n\n\n\n13\n" + b"\n" * 1000)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.count(b"INVALID DATE\n"), 1001)
        self.assertEqual(run.stdout.count(b" 13   MONTH (#)? \n"), 1001)
        self.assertTrue(run.stdout.endswith(b"INVALID DATE\n 13   MONTH (#)? \n"))

    def test_end_of_input_inside_a_quoted_text(self):
        # The text runs to the end of the line: "yes is no hardcopy, and the run goes on.
        run = e.run_piped(stdin=b'\n\n"yes')
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(run.stdout.endswith(SITE_PROMPT), run.stdout[-200:])

    def test_lines_past_the_longest_answer_in_bounded_memory(self):
        # A line longer than an answer is kept (4 MiB) is read to its end and refused, a
        # line that never ends too; the peak memory stays a few times the longest answer.
        cases = [("256 MB, then 47", [b"7" * (1 << 20)] * 256 + [b"\n47\n\n\n"], b"Radius =  4357.689857934221  km"),
                 ("1 GB without a line end", [b"7" * (1 << 20)] * 1024, None)]
        for name, pieces, radius in cases:
            with self.subTest(name):
                child = subprocess.Popen([e.PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE, env=e.clean_env())
                out = []
                reader = threading.Thread(target=lambda: out.append(child.stdout.read()))
                reader.start()
                child.stdin.write(START)
                for piece in pieces:
                    child.stdin.write(piece)
                child.stdin.close()
                _, status, usage = os.wait4(child.pid, 0)
                reader.join()
                screen = out[0]
                self.assertEqual(os.waitstatus_to_exitcode(status), 0, child.stderr.read())
                at = screen.index(SITE_PROMPT) + len(SITE_PROMPT)
                self.assertTrue(screen[at:].startswith(REDO + SITE_PROMPT[4:]), screen[at:at + 200])
                if radius is not None:
                    self.assertEqual(radius_line(screen), radius)
                self.assertLess(usage.ru_maxrss, 64 * 1024, "peak resident kB")

    def test_megabyte_line_at_a_text_prompt(self):
        run = e.run_piped(stdin=b"y" * (1 << 20) + b"\n\nN\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(b"DO YOU WANT A HARDCOPY PRINTOUT  - Y/N ? \n", run.stdout)


if __name__ == "__main__":
    e.main()
