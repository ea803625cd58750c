"""The bash completion (made by the build from the tables of options, beside the program): for
the program and every command it offers exactly the options that its --help lists, the values
of the options that take a fixed set, and the names of the sites file for --site."""
import os
import re
import subprocess
import tempfile
import unittest

import harness


def complete(words, env=None):
    """What the completion offers for the last of words (the word being typed)."""
    completion = os.path.join(os.path.dirname(harness.PROGRAM), "heliovel.bash-completion")
    script = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); '
              '_heliovel; printf "%s\\n" "${COMPREPLY[@]}"')
    done = subprocess.run(["bash", "--norc", "-c", script, "completion", completion] + words,
                          capture_output=True, text=True, timeout=30, env=env)
    return sorted(w for w in done.stdout.split("\n") if w)


def help_options(command=None):
    """The long options a command's --help lists (the program's own without a command)."""
    shown = harness.run_piped(([command] if command else []) + ["--help"])
    text = shown.stdout.decode()
    return sorted(set(re.findall(r"^  (--[a-z-]+)", text, re.M)) |
                  set(re.findall(r"^  --[a-z-]+ [^ ]+, (--[a-z-]+)", text, re.M)))


class Completion(unittest.TestCase):
    def test_every_option_of_each_command(self):
        for command in ("scan", "overview", "now", "matches"):
            with self.subTest(command=command):
                self.assertEqual(complete(["heliovel", command, "--"]), help_options(command))
        self.assertEqual(complete(["heliovel", "--"]), help_options())
        self.assertEqual(complete(["heliovel", ""]), ["matches", "now", "overview", "scan"])

    def test_fixed_values(self):
        cases = [("--format", ["csv", "json", "text"]), ("--around", ["aphelion", "perihelion"]),
                 ("--apsis", ["classic", "real"]), ("--clock", ["utc", "zone"]),
                 ("--match-on", ["doppler", "moon", "true-sky"])]
        for option, values in cases:
            with self.subTest(option=option):
                self.assertEqual(complete(["heliovel", "scan", option, ""]), values)

    def test_site_names_of_the_sites_file(self):
        with tempfile.TemporaryDirectory() as config:
            os.mkdir(os.path.join(config, "heliovel"))
            with open(os.path.join(config, "heliovel", "sites.toml"), "w") as f:
                f.write('[home]\nlatitude = "46N"\nlongitude = "124W"\n\n[$(touch x)]\n[sydney] # harbour\n')
            env = dict(os.environ, XDG_CONFIG_HOME=config)
            self.assertEqual(complete(["heliovel", "scan", "--site", ""], env), ["home", "sydney"])
            self.assertEqual(complete(["heliovel", "scan", "--site", "s"], env), ["sydney"])


if __name__ == "__main__":
    harness.main()
