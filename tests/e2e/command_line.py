"""The command lines of the program and of its printouts: --help, --version, the usage errors
(status 2, nothing on stdout), "--", and outside text in a message."""
import os
import subprocess
import tempfile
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


WINDOW = ["--from", "1995-01-01", "--to", "1995-01-01"]
INTERACTIVE_LOST = b"heliovel: standard output could not be written: Broken pipe\n"


def hint(command):
    return "Try 'heliovel%s --help' for more information.\n" % ("" if command is None else " " + command)


def run_with_sites(args, sites=None, **env):
    """The program with the answers of the first run, a folder of its own for XDG_CONFIG_HOME
    holding sites (the text of a sites file, if any), and env's changes; "{dir}" in an
    argument or in env is that folder."""
    with tempfile.TemporaryDirectory() as folder:
        if sites is not None:
            os.makedirs(os.path.join(folder, "heliovel"))
            with open(os.path.join(folder, "heliovel", "sites.toml"), "w", encoding="utf-8") as f:
                f.write(sites)
        changes = {"XDG_CONFIG_HOME": folder}
        changes.update({k: v.replace("{dir}", folder) for k, v in env.items()})
        run = e.run_piped([a.replace("{dir}", folder) for a in args], stdin=e.data("first-run.answers"),
                          env=e.clean_env(**changes))
        return run, folder


class OutsideText(unittest.TestCase):
    """A value from the command line, the environment or the sites file is shown in its message
    on the message's one line, its control characters escaped."""

    def test_control_characters_escaped(self):
        home = "[home]\nlatitude = \"46N\"\nlongitude = \"124W\"\n"
        cases = [
            # args, sites file, environment, status, standard error ({dir}: the sites' folder)
            (["--printer-timeout", "1\n5"], None, {}, 2,
             "heliovel: bad value '1\\n5' for --printer-timeout: a number of seconds above 0, at most 86400, is "
             "needed\n" + hint(None)),
            (["--bo\x1b[2Jgus"], None, {}, 2, "heliovel: unknown option '--bo\\x1b[2Jgus'\n" + hint(None)),
            ([], None, {"HELIOVEL_PRINTER_TIMEOUT": "3\t0"}, 2,
             "heliovel: HELIOVEL_PRINTER_TIMEOUT takes seconds above 0 and at most 86400 (such as 30 or 2.5), "
             "not '3\\t0'\n" + hint(None)),
            ([], None, {"HELIOVEL_PRINTER": "|lp 'office\nprinter"}, 2,
             "heliovel: printer command: unterminated single quote in '|lp 'office\\nprinter'\n" + hint(None)),
            (["scan", "--site", "46\n,124"] + WINDOW, None, {}, 2,
             "heliovel scan: bad latitude '46\\n' in --site 46\\n,124: not a number\n" + hint("scan")),
            (["overview", "--site", "46,124", "--from", "1995-01-01\x1b[A", "--to", "1995-01-02"], None, {}, 2,
             "heliovel overview: bad date '1995-01-01\\x1b[A' for --from: a calendar date YYYY-MM-DD (years 0001 "
             "to 9999) is needed\n" + hint("overview")),
            (["now", "--site", "46,124,\u009b2J"], None, {}, 2,
             "heliovel now: bad elevation '\\xc2\\x9b2J' in --site 46,124,\\xc2\\x9b2J: not a number of feet "
             "(164, 164ft) or metres (50m)\n" + hint("now")),
            (["scan", "--site", "home"] + WINDOW, "[home]\nlatitude = \"46\\nN\"\nlongitude = 124\n", {}, 2,
             "heliovel scan: {dir}/heliovel/sites.toml:2: bad latitude '46\\nN' for site 'home': not a number\n"
             + hint("scan")),
            (["scan", "--site", "home"] + WINDOW, home + "zone = \"Europe/Ber\\rlin\"\n", {}, 2,
             "heliovel scan: {dir}/heliovel/sites.toml:4: bad time zone 'Europe/Ber\\rlin' for site 'home': not a "
             "zone of the system's time zone database (an IANA name such as Europe/Berlin is needed)\n"
             + hint("scan")),
            (["scan", "--site", "home"] + WINDOW, home + "\"lat\\titude\" = 1\n", {}, 2,
             "heliovel scan: {dir}/heliovel/sites.toml:4: unknown key 'lat\\titude' in site 'home': latitude, "
             "longitude, elevation and zone are known\n" + hint("scan")),
            (["scan", "--site", "home"] + WINDOW, home + "[\"ho\\u001bme\"]\nlatitude = 1\n", {}, 2,
             "heliovel scan: {dir}/heliovel/sites.toml:4: bad site name 'ho\\x1bme': a letter, then letters, "
             "digits, '-' or '_' is needed, so that it can't be read as coordinates\n" + hint("scan")),
            (["scan", "--site", "home"] + WINDOW, None, {"XDG_CONFIG_HOME": "{dir}/new\nline"}, 2,
             "heliovel scan: unknown site 'home' for --site: there is no sites file {dir}/new\\nline/heliovel/"
             "sites.toml (or give coordinates: LAT,LON[,ELEV][,ZONE])\n" + hint("scan")),
            (["scan", "--site", "46,124", "--printer", "p.prn"] + WINDOW, None,
             {"HELIOVEL_PRINTER_TIMEOUT": "soon\n"}, 2,
             "heliovel scan: HELIOVEL_PRINTER_TIMEOUT takes seconds above 0 and at most 86400 (such as 30 or 2.5), "
             "not 'soon\\n'\n" + hint("scan")),
            # Outputs that fail: the printout is shown, the failure named on its line.
            (["scan", "--site", "46,124", "--printer", "{dir}/no/such\n.prn"] + WINDOW, None, {}, 1,
             "heliovel scan: printer {dir}/no/such\\n.prn: Device unavailable\n"),
            (["scan", "--site", "46,124"] + WINDOW, None, {"TMPDIR": "{dir}/no\tsuch"}, 1,
             "heliovel scan: temporary file in {dir}/no\\tsuch: No such file or directory\n"),
            # A warning: the run goes on.
            (["now", "--site", "46,124"], None, {"SOURCE_DATE_EPOCH": "1\n2"}, 0,
             "heliovel now: SOURCE_DATE_EPOCH='1\\n2' is not a number of seconds from 0 to 253402300799; the "
             "system clock is used\n"),
        ]
        if os.path.exists(os.path.join(os.path.dirname(e.PROGRAM), "heliovel-plot.so")):
            cases.append((["scan", "--site", "46,124", "--plot", "{dir}/no/a\x07.svg"] + WINDOW, None, {}, 1,
                          "heliovel scan: plot: cannot write '{dir}/no/a\\x07.svg': No such file or directory\n"))
        for args, sites, env, status, stderr in cases:
            with self.subTest(repr(args), env=repr(env)):
                run, folder = run_with_sites(args, sites, **env)
                self.assertEqual((run.returncode, run.stderr.decode()), (status, stderr.replace("{dir}", folder)))


class InformingOptions(unittest.TestCase):
    """--help and --version: answered wherever they stand on the line, whatever mistakes it
    holds; written into a pipe that was closed, a lost write."""

    def test_the_same_answer_in_any_order(self):
        pairs = [
            (["--help"], ["--bogus"]),
            (["-h"], ["stray", "--printer=a", "--printer=b"]),
            (["--help"], ["--printer-timeout", "0"]),
            (["--version"], ["--bogus"]),
            (["scan", "--help"], ["--bogus"]),
            (["scan", "--help"], ["--year", "x", "--format", "csv", "--format", "csv"]),
            (["overview", "-h"], ["--watch"]),
            (["now", "--help"], ["stray"]),
            (["matches", "-h"], ["--site", "46,124", "--every", "0"]),
        ]
        for informing, mistakes in pairs:
            alone = e.run_piped(informing)
            self.assertEqual((alone.returncode, alone.stderr), (0, b""))
            command, option = informing[:-1], informing[-1:]
            for args in (command + option + mistakes, command + mistakes + option):
                with self.subTest(" ".join(args)):
                    run = e.run_piped(args)
                    self.assertEqual((run.returncode, run.stdout, run.stderr), (0, alone.stdout, b""))

    def test_a_value_or_an_argument_is_not_the_option(self):
        cases = [
            (["--", "--help"], "heliovel: unexpected argument '--help'\n" + hint(None)),
            (["scan", "--site", "--help"],
             "heliovel scan: bad site '--help' for --site: LAT,LON[,ELEV][,ZONE] or the name of a site in the "
             "sites file is needed\n" + hint("scan")),
            (["now", "--site", "46,124", "--", "-h"], "heliovel now: unexpected argument '-h'\n" + hint("now")),
        ]
        for args, stderr in cases:
            with self.subTest(" ".join(args)):
                run = e.run_piped(args)
                self.assertEqual((run.returncode, run.stdout, run.stderr.decode()), (2, b"", stderr))

    def test_into_a_closed_pipe(self):
        cases = [
            (["--help"], INTERACTIVE_LOST),
            (["--version"], INTERACTIVE_LOST),
            (["--bogus", "-h"], INTERACTIVE_LOST),
            (["scan", "--help"], b"heliovel scan: standard output could not be written\n"),
            (["overview", "--help"], b"heliovel overview: standard output could not be written\n"),
            (["now", "-h"], b"heliovel now: standard output could not be written\n"),
            (["matches", "--help"], b"heliovel matches: standard output could not be written\n"),
        ]
        for args, stderr in cases:
            with self.subTest(" ".join(args)):
                reader, writer = os.pipe()
                os.close(reader)  # nobody reads: the first write fails
                try:
                    run = subprocess.run([e.PROGRAM, *args], stdin=subprocess.DEVNULL, stdout=writer,
                                         stderr=subprocess.PIPE, env=e.clean_env(), timeout=e.TIMEOUT)
                finally:
                    os.close(writer)
                self.assertEqual((run.returncode, run.stderr), (1, stderr))


class EndOfOptions(unittest.TestCase):
    """"--" ends the options: what follows is an argument, and no command takes one."""

    def test_nothing_after_it(self):
        answers = e.data("first-run.answers")
        cases = [([], ["--"]), (["scan", "--site", "46,124"] + WINDOW, ["scan", "--site", "46,124"] + WINDOW + ["--"]),
                 (["now", "--site", "46,124"], ["now", "--site", "46,124", "--"])]
        for plain, ended in cases:
            with self.subTest(" ".join(ended)):
                want, got = e.run_piped(plain, stdin=answers), e.run_piped(ended, stdin=answers)
                self.assertEqual((got.returncode, got.stdout, got.stderr), (want.returncode, want.stdout, want.stderr))

    def test_arguments_after_it(self):
        cases = [
            (["--", "x"], "heliovel: unexpected argument 'x'\n" + hint(None)),
            (["--", "scan"],
             "heliovel: unexpected argument 'scan': a command is the first word, as in 'heliovel scan --help'\n"
             + hint(None)),
            (["--printer", "--", "--", "--printer-timeout"], "heliovel: unexpected argument '--printer-timeout'\n"
             + hint(None)),
            (["scan", "--", "--site", "46,124"] + WINDOW, "heliovel scan: unexpected argument '--site'\n" + hint("scan")),
            (["overview", "--site", "46,124"] + WINDOW + ["--", "extra"],
             "heliovel overview: unexpected argument 'extra'\n" + hint("overview")),
        ]
        for args, stderr in cases:
            with self.subTest(" ".join(args)):
                run = e.run_piped(args, stdin=e.data("first-run.answers"))
                self.assertEqual((run.returncode, run.stdout, run.stderr.decode()), (2, b"", stderr))


if __name__ == "__main__":
    e.main()
