"""The command line: --help, --version, and the usage errors (status 2, nothing on stdout)."""
import unittest

import harness as e


class CommandLine(unittest.TestCase):

    def test_help(self):
        for flag in ("--help", "-h"):
            with self.subTest(flag):
                run = e.run_piped([flag])
                self.assertEqual((run.returncode, run.stderr), (0, b""))
                text = run.stdout.decode()
                self.assertTrue(text.startswith("Usage: heliovel"), text[:80])
                for needed in ("--printer", "HELIOVEL_PRINTER", "Exit status", "  0  ", "  2  "):
                    self.assertIn(needed, text)

    def test_version(self):
        run = e.run_piped(["--version"])
        self.assertEqual((run.returncode, run.stderr), (0, b""))
        self.assertEqual(run.stdout, ("heliovel %s\n" % e.OPTIONS["version"]).encode())

    def test_usage_errors(self):
        # Each names what was wrong on one line, then the hint; the run never starts.
        cases = [
            (["--bogus"], "--bogus"),
            (["-x"], "-x"),
            (["stray"], "stray"),
            (["--printer"], "--printer"),
            (["--printer", "out.prn", "extra"], "extra"),
            (["--printer-timeout", "0"], "'0' for --printer-timeout"),
            (["--printer=a", "--printer=b"], "'--printer' is given twice"),
            (["scna"], "unexpected argument 'scna'; did you mean 'scan'?"),
            (["--versoin"], "did you mean '--version'?"),
        ]
        for args, named in cases:
            with self.subTest(" ".join(args)):
                run = e.run_piped(args, stdin=e.data("first-run.answers"))
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, b"")
                lines = run.stderr.decode().split("\n")
                self.assertEqual(len(lines), 3, run.stderr)  # two lines and the final line end
                self.assertTrue(lines[0].startswith("heliovel: "), lines[0])
                self.assertIn(named, lines[0])
                self.assertTrue(lines[1].startswith("Try 'heliovel --help'"), lines[1])
                self.assertEqual(lines[2], "")


if __name__ == "__main__":
    e.main()
