"""The reference runs, piped: the screen transcript and the printer bytes of the first run a
new user makes, the ways an answer file may be written, and where the printer target comes
from."""
import os
import tempfile
import unittest

import harness as e


class ScreenTranscript(unittest.TestCase):
    """Answers from a pipe: no echo, no screen clear, a line end at the end of input."""

    def setUp(self):
        self.answers = e.data("first-run.answers")
        self.screen = e.data("first-run.screen")

    def test_answer_files_give_the_reference_screen(self):
        # The same answers written three ways are read alike.
        cases = [
            ("lines ended by LF", self.answers),
            ("lines ended by CR LF", self.answers.replace(b"\n", b"\r\n")),
            ("last line without its line end", self.answers[:-1]),
        ]
        for name, answers in cases:
            with self.subTest(name):
                run = e.run_piped(stdin=answers)
                self.assertEqual(run.returncode, 0)
                self.assertEqual(run.stderr, b"")
                e.assert_screen(self, run.stdout, self.screen)

    def test_screen_clear_writes_nothing_into_a_transcript(self):
        run = e.run_piped(stdin=self.answers)
        self.assertNotIn(b"\x1b", run.stdout)

    def test_end_of_input_at_the_first_prompt(self):
        # No answers at all: the first page, the prompt, a line end, status 0.
        prompt = b"Press Enter? "
        want = self.screen[:self.screen.index(prompt) + len(prompt)] + b"\n"
        run = e.run_piped(stdin=b"")
        self.assertEqual(run.returncode, 0)
        self.assertEqual(run.stdout, want)


class Printout(e.HardcopyRunCase):
    """The hardcopy run: the printer bytes, and the three places a target comes from."""

    def test_printer_targets(self):
        missing = os.path.join(self.dir.name, "missing", "printer.out")
        cases = [
            ("--printer FILE", ["--printer", self.target], {}),
            ("--printer=FILE", ["--printer=" + self.target], {}),
            ("HELIOVEL_PRINTER", [], {"HELIOVEL_PRINTER": self.target}),
            ("--printer wins over HELIOVEL_PRINTER", ["--printer", self.target],
             {"HELIOVEL_PRINTER": missing}),
            ("a spooler command", ["--printer", "|dd status=none of=" + self.target], {}),
        ]
        for name, args, env in cases:
            with self.subTest(name):
                if os.path.exists(self.target):
                    os.remove(self.target)
                run = e.run_piped(args, self.answers, env=e.clean_env(**env))
                self.assertEqual(run.returncode, 0)
                self.assertEqual(run.stderr, b"")
                e.assert_screen(self, run.stdout, self.screen)
                with open(self.target, "rb") as f:
                    got = f.read()
                e.assert_printout(self, got, self.printout)

    def test_end_of_input_leaves_every_row_on_the_printer(self):
        # 27 day runs of 24 rows, 48 rows to a page: 13 full pages and half of a 14th.
        run = e.run_piped(["--printer", self.target], self.answers)
        self.assertEqual(run.returncode, 0)
        with open(self.target, "rb") as f:
            got = f.read()
        self.assertEqual(e.count_rows(got), 648)
        self.assertEqual(got.count(b"\x0c"), 13)
        self.assertEqual(got.count(b"\r\n" + e.RUN_DATE_LINE), 14)  # a header on every page
        self.assertTrue(got.endswith(b" \r\n"), got[-40:])

    def test_a_run_without_hardcopy_never_opens_the_printer(self):
        run = e.run_piped(["--printer", self.target], e.data("first-run.answers"))
        self.assertEqual(run.returncode, 0)
        self.assertFalse(os.path.exists(self.target))


if __name__ == "__main__":
    e.main()
