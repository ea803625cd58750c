"""The manual page's option lists, written by hand, against the table of options the program's
--help is made from: its OPTIONS are the program's own, SCAN AND OVERVIEW OPTIONS those of
scan and overview, with "(scan only)" on exactly the ones overview lacks, and NOW and MATCHES
those that only now or matches takes; each with the value names of the table. Its SYNOPSIS
names every option of the program's own with its value, and for each command only options
that it takes."""
import os
import re
import subprocess
import unittest

import harness

MANUAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "doc", "heliovel.1")


def table_heads(command):
    """The option heads ("--year Y") of command ("heliovel" for the program's own) in the
    table of options, as heliovel-options lists them."""
    listed = subprocess.run([harness.OPTIONS["options"], "heads"], capture_output=True, text=True, check=True,
                            timeout=harness.TIMEOUT)
    return [line.split("\t")[1] for line in listed.stdout.split("\n") if line.startswith(command + "\t")]


def plain(troff):
    """A line of the manual page as it reads: no macro, font changes or quotes."""
    text = re.sub(r"^\.(BI|BR|B|IR|I)\s+", "", troff)
    text = re.sub(r"\\f[BIRP]", "", text).replace("\\-", "-").replace('"', "")
    return re.sub(r"\s+", " ", text).strip()


def manual_entries(section):
    """Each option of the manual page's section: its heads and the first line of its text."""
    lines = open(MANUAL, encoding="utf-8").read().split("\n")
    start = lines.index(".SH " + section)
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith(".SH "))
    entries = []
    for i in range(start, end):
        if lines[i] == ".TP" and plain(lines[i + 1]).startswith("--"):
            heads = [h.strip() for h in plain(lines[i + 1]).split(", ")]
            entries.append((heads, plain(lines[i + 2])))
    return entries


def synopsis():
    """The SYNOPSIS's forms: (command, or "heliovel" for the program's own, and the options it
    names, as heads: "--printer TARGET", a value name being a word in capitals)."""
    lines = open(MANUAL, encoding="utf-8").read().split("\n")
    start = lines.index(".SH SYNOPSIS")
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith(".SH "))
    forms = []
    for i in range(start + 1, end):
        if lines[i].startswith(".B heliovel"):
            words = plain(lines[i]).split()
            heads = re.findall(r"(--[a-z-]+)(?: ([A-Z]+)\b)?", plain(lines[i + 1]))
            forms.append((words[1] if len(words) > 1 else "heliovel", [(n + " " + v).strip() for n, v in heads]))
    return forms


def heads_of(entries):
    return sorted(h for heads, _ in entries for h in heads)


class ManualPage(unittest.TestCase):
    def test_the_programs_own_options(self):
        self.assertEqual(heads_of(manual_entries("OPTIONS")), sorted(table_heads("heliovel")))

    def test_scan_and_overview_options(self):
        scan, overview = table_heads("scan"), table_heads("overview")
        entries = manual_entries("SCAN AND OVERVIEW OPTIONS")
        self.assertEqual(heads_of(entries), sorted(set(scan) | set(overview)))
        scan_only = sorted(h for heads, text in entries if text.startswith("(scan only") for h in heads)
        self.assertEqual(scan_only, sorted(set(scan) - set(overview)))

    def test_matches_options(self):
        matches = table_heads("matches")
        shared = set(table_heads("scan")) | set(table_heads("overview"))
        self.assertEqual(heads_of(manual_entries("MATCHES")), sorted(set(matches) - shared))

    def test_now_options(self):
        now = table_heads("now")
        shared = set(table_heads("scan")) | set(table_heads("overview"))
        self.assertEqual(heads_of(manual_entries("NOW")), sorted(set(now) - shared))

    def test_synopsis(self):
        forms = synopsis()
        own = sorted(h for command, heads in forms if command == "heliovel" for h in heads)
        self.assertEqual(own, sorted(table_heads("heliovel")))
        for command, heads in forms:
            if command == "heliovel":
                continue
            with self.subTest(command):
                names = {h.split(" ")[0] for h in table_heads(command)}
                self.assertTrue(heads, "no option named")
                self.assertLessEqual({h.split(" ")[0] for h in heads}, names)


if __name__ == "__main__":
    harness.main()
