#!/usr/bin/python3
"""The Debian package built the Debian way (dpkg-buildpackage, debian/) from a copy of the source
tree: lintian finds no error and no warning that debian/ does not explain; the build leaves in
the tree nothing that git would see; the package carries the program stripped, its modules, the
compressed manual page, the bash completion, the copyright file and the changelog, and its
-dbgsym package the program's debug symbols; Depends names the libraries it links. Unpacked
into an empty folder, its program prints its version, reads a site's time zone and draws a plot
with the modules it carries.

  deb_package.py SOURCE_DIR VERSION
"""
import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import harness

# How long the package build may take: the program alone, on a machine that runs the other
# tests beside it (seconds).
BUILD_TIMEOUT = 900
# What a build leaves in a tree and never goes into the copy: build folders and git's own.
NOT_SOURCE = re.compile(r"^(build|build-.*|out|\.cache|\.git|obj-.*)$")


def run(args, cwd=None, env=None, timeout=120):
    """Runs a command with its output captured as text; gives the CompletedProcess."""
    return subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)


def source_files(source):
    """Gives the paths, relative to source, of the tree's files: git's list (tracked and new,
    without what .gitignore names) in a git checkout, else every file outside build folders."""
    listed = run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"])
    if listed.returncode == 0:
        return [p for p in listed.stdout.split("\0") if p and os.path.lexists(os.path.join(source, p))]
    paths = []
    for top, dirs, files in os.walk(source):
        if top == source:
            dirs[:] = [d for d in dirs if not NOT_SOURCE.match(d)]
        paths += [os.path.relpath(os.path.join(top, f), source) for f in files]
    return paths


def copy_tree(source, dest):
    """Copies the source tree's files into dest (links as links)."""
    for path in source_files(source):
        target = os.path.join(dest, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(source, path), target, follow_symlinks=False)


def git_baseline(tree):
    """Makes tree a git repository with every file staged; gives False when git is missing."""
    if shutil.which("git") is None:
        return False
    for args in (["init", "-q"], ["add", "-A"]):
        if run(["git", "-C", tree] + args).returncode != 0:
            return False
    return True


def build(tree):
    """Builds the source and binary packages from tree; gives dpkg-buildpackage's
    CompletedProcess."""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    # Options from outside (nostrip, nocheck, profiles) would build another package.
    for name in ("DEB_BUILD_OPTIONS", "DEB_BUILD_PROFILES", "MAKEFLAGS", "DH_VERBOSE"):
        env.pop(name, None)
    return run(["dpkg-buildpackage", "-us", "-uc", "-j4"], cwd=tree, env=env, timeout=BUILD_TIMEOUT)


def build_id(path):
    """Gives the ELF file's GNU build ID in hex, or None."""
    notes = run(["readelf", "-n", path]).stdout
    found = re.search(r"Build ID: ([0-9a-f]+)", notes)
    return found.group(1) if found else None


def has_debug_info(path):
    """Tells whether the ELF file still has its DWARF sections."""
    return ".debug_info" in run(["readelf", "-S", "-W", path]).stdout


class DebPackage(unittest.TestCase):
    """One package build from a copy of the tree, then its tree, upload, contents and program."""

    @classmethod
    def setUpClass(cls):
        cls.version = harness.ARGS.version
        cls.work = tempfile.TemporaryDirectory()
        tmp = cls.work.name
        # dpkg-buildpackage writes the packages beside the tree, so the tree is one level down.
        cls.tree = os.path.join(tmp, "heliovel")
        copy_tree(os.path.abspath(harness.ARGS.source_dir), cls.tree)
        cls.logged = run(["dpkg-parsechangelog", "-S", "Version"], cwd=cls.tree).stdout.strip()
        cls.tracked = git_baseline(cls.tree)
        cls.made = build(cls.tree)
        cls.changes = glob.glob(os.path.join(tmp, "heliovel_*.changes"))
        cls.debs = {os.path.basename(d): d for d in glob.glob(os.path.join(tmp, "*.deb"))}
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.deb, cls.dbgsym = ("%s_%s_%s.deb" % (name, cls.version, arch) for name in ("heliovel", "heliovel-dbgsym"))
        cls.root = os.path.join(tmp, "root")
        os.mkdir(cls.root)
        cls.program = os.path.join(cls.root, "usr/bin/heliovel")
        if cls.made.returncode == 0 and cls.deb in cls.debs:
            subprocess.run(["dpkg-deb", "-x", cls.debs[cls.deb], cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def assert_built(self):
        """Fails unless dpkg-buildpackage succeeded and made the upload and both packages."""
        made = self.made
        self.assertEqual(made.returncode, 0, "dpkg-buildpackage failed: %s%s" % (made.stdout[-3000:], made.stderr[-3000:]))
        self.assertTrue(len(self.changes) == 1 and self.deb in self.debs and self.dbgsym in self.debs,
                        "dpkg-buildpackage made %s and %s" % (self.changes, sorted(self.debs)))

    def test_the_changelogs_version_is_the_projects(self):
        self.assertEqual(self.logged, self.version, "debian/changelog's version")

    def test_the_package_builds(self):
        self.assert_built()

    def test_the_build_leaves_the_tree_as_it_was(self):
        # The build changed no file of the tree and left none that git would see.
        if not self.tracked:
            self.skipTest("no git to see the tree's files with")
        self.assertEqual(self.made.returncode, 0, "dpkg-buildpackage failed")
        changed = run(["git", "-C", self.tree, "diff", "--name-only"]).stdout.split()
        new = run(["git", "-C", self.tree, "ls-files", "--others", "--exclude-standard"]).stdout.split()
        self.assertFalse(changed, "the package build changed files of the tree: %s" % changed[:10])
        self.assertFalse(new, "the package build left files that git sees (not in .gitignore): %s" % new[:10])

    def test_lintian_reports_nothing_unexplained(self):
        # No error and no warning that an override in debian/ does not explain.
        self.assert_built()
        linted = run(["lintian", "--fail-on", "error,warning", "--display-info", "--show-overrides", self.changes[0]],
                     timeout=600)
        print("lintian:\n" + linted.stdout + linted.stderr)
        tags = [l for l in linted.stdout.splitlines() if re.match(r"^[EW]: ", l)]
        self.assertTrue(linted.returncode == 0 and not tags,
                        "lintian (%d) reports: %s" % (linted.returncode, tags or linted.stderr[-2000:]))

    def test_the_packages_fields_name_its_version_and_libraries(self):
        self.assert_built()
        deb = self.debs[self.deb]
        fields = {name: run(["dpkg-deb", "-f", deb, name]).stdout.strip() for name in ("Version", "Depends")}
        self.assertEqual(fields["Version"], self.version, "the package's version")
        for library in ("libc6", "libcairo2", "libdate-tz", "liberfa", "libreadline"):
            with self.subTest(library):
                self.assertIn(library, fields["Depends"], "Depends")

    def test_the_package_carries_its_files_stripped(self):
        self.assert_built()
        root = self.root
        for path in ("usr/bin/heliovel", "usr/share/man/man1/heliovel.1.gz",
                     "usr/share/bash-completion/completions/heliovel",
                     "usr/share/doc/heliovel/copyright", "usr/share/doc/heliovel/changelog.gz"):
            with self.subTest(path):
                self.assertTrue(os.path.isfile(os.path.join(root, path)), "the package has no " + path)
        licenses = glob.glob(os.path.join(root, "usr/share/doc/heliovel/LICENSE*"))
        self.assertFalse(licenses, "the package carries the license beside its copyright file: %s" % licenses)
        modules = glob.glob(os.path.join(root, "usr/lib/*/heliovel/heliovel-*.so"))
        self.assertTrue(any(m.endswith("/heliovel-plot.so") for m in modules), "the package has no plot module: %s"
                        % modules)
        for elf in [self.program] + modules:
            with self.subTest(os.path.relpath(elf, root)):
                self.assertFalse(has_debug_info(elf), "not stripped")

    def test_the_dbgsym_package_holds_the_programs_debug_symbols(self):
        self.assert_built()
        ident = build_id(self.program)
        self.assertIsNotNone(ident, "the program has no build ID")
        symbols = "./usr/lib/debug/.build-id/%s/%s.debug" % (ident[:2], ident[2:])
        listed = run(["dpkg-deb", "-c", self.debs[self.dbgsym]]).stdout
        self.assertIn(symbols, listed, "the -dbgsym package's files")

    def test_the_unpacked_program_runs_with_what_it_carries(self):
        # Its version, a site with a time zone (through the date library) and a plot (with the
        # module found relative to the program).
        self.assert_built()
        program = self.program
        shown = run([program, "--version"], timeout=60)
        self.assertEqual((shown.returncode, shown.stdout), (0, "heliovel %s\n" % self.version),
                         "--version of the unpacked program")
        zoned = run([program, "scan", "--site", "52.52N,13.40E,34m,Europe/Berlin", "--from", "1995-07-01", "--to",
                     "1995-07-01"])
        self.assertTrue(zoned.returncode == 0 and "TIME ZONE Europe/Berlin" in zoned.stdout,
                        "the unpacked program reads no zone: %d %r" % (zoned.returncode, zoned.stderr))
        svg = os.path.join(self.work.name, "plot.svg")
        drawn = run([program, "scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--plot", svg])
        self.assertTrue(drawn.returncode == 0 and os.path.exists(svg) and os.path.getsize(svg) > 1000,
                        "the unpacked program draws no plot: %d %r" % (drawn.returncode, drawn.stderr))


if __name__ == "__main__":
    harness.main("source_dir", "version")
