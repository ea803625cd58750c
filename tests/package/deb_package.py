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
import sys
import tempfile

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


def check_tree_clean(tree):
    """Checks that the build changed no file of the tree and left none that git would see."""
    changed = run(["git", "-C", tree, "diff", "--name-only"]).stdout.split()
    new = run(["git", "-C", tree, "ls-files", "--others", "--exclude-standard"]).stdout.split()
    harness.check(not changed, "the package build changed files of the tree: %s" % changed[:10])
    harness.check(not new, "the package build left files that git sees (not in .gitignore): %s" % new[:10])


def build(tree):
    """Builds the source and binary packages from tree; gives True when dpkg-buildpackage did."""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    # Options from outside (nostrip, nocheck, profiles) would build another package.
    for name in ("DEB_BUILD_OPTIONS", "DEB_BUILD_PROFILES", "MAKEFLAGS", "DH_VERBOSE"):
        env.pop(name, None)
    made = run(["dpkg-buildpackage", "-us", "-uc", "-j4"], cwd=tree, env=env, timeout=BUILD_TIMEOUT)
    harness.check(made.returncode == 0,
                  "dpkg-buildpackage failed (%d): %s%s" % (made.returncode, made.stdout[-3000:], made.stderr[-3000:]))
    return made.returncode == 0


def check_lintian(changes):
    """Runs lintian on the upload and checks that it reports no error and no warning that an
    override in debian/ does not explain."""
    linted = run(["lintian", "--fail-on", "error,warning", "--display-info", "--show-overrides", changes], timeout=600)
    print("lintian:\n" + linted.stdout + linted.stderr)
    tags = [l for l in linted.stdout.splitlines() if re.match(r"^[EW]: ", l)]
    harness.check(linted.returncode == 0 and not tags,
                  "lintian (%d) reports: %s" % (linted.returncode, tags or linted.stderr[-2000:]))


def build_id(path):
    """Gives the ELF file's GNU build ID in hex, or None."""
    notes = run(["readelf", "-n", path]).stdout
    found = re.search(r"Build ID: ([0-9a-f]+)", notes)
    return found.group(1) if found else None


def has_debug_info(path):
    """Tells whether the ELF file still has its DWARF sections."""
    return ".debug_info" in run(["readelf", "-S", "-W", path]).stdout


def check_contents(deb, dbgsym, root, version):
    """Checks the binary package's fields and files, unpacked into root, and the dbgsym
    package's debug symbols of the program."""
    fields = {name: run(["dpkg-deb", "-f", deb, name]).stdout.strip() for name in ("Version", "Depends")}
    harness.check(fields["Version"] == version, "the package's version %r is not %r" % (fields["Version"], version))
    for library in ("libc6", "libcairo2", "libdate-tz", "liberfa", "libreadline"):
        harness.check(library in fields["Depends"], "Depends does not name %s: %r" % (library, fields["Depends"]))
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    for path in ("usr/bin/heliovel", "usr/share/man/man1/heliovel.1.gz", "usr/share/bash-completion/completions/heliovel",
                 "usr/share/doc/heliovel/copyright", "usr/share/doc/heliovel/changelog.gz"):
        harness.check(os.path.isfile(os.path.join(root, path)), "the package has no " + path)
    licenses = glob.glob(os.path.join(root, "usr/share/doc/heliovel/LICENSE*"))
    harness.check(not licenses, "the package carries the license beside its copyright file: %s" % licenses)
    modules = glob.glob(os.path.join(root, "usr/lib/*/heliovel/heliovel-*.so"))
    harness.check(any(m.endswith("/heliovel-plot.so") for m in modules), "the package has no plot module: %s" % modules)
    program = os.path.join(root, "usr/bin/heliovel")
    for elf in [program] + modules:
        harness.check(not has_debug_info(elf), "%s is not stripped" % os.path.relpath(elf, root))
    ident = build_id(program)
    harness.check(ident is not None, "the program has no build ID")
    if ident:
        symbols = "./usr/lib/debug/.build-id/%s/%s.debug" % (ident[:2], ident[2:])
        listed = run(["dpkg-deb", "-c", dbgsym]).stdout
        harness.check(symbols in listed, "the -dbgsym package has no %s" % symbols)
    return program


def check_runs(program, version, tmp):
    """Runs the unpacked program: its version, a site with a time zone (through the date
    library) and a plot (with the module found relative to the program)."""
    shown = run([program, "--version"], timeout=60)
    harness.check(shown.returncode == 0 and shown.stdout == "heliovel %s\n" % version,
                  "--version of the unpacked program: %d %r" % (shown.returncode, shown.stdout))
    zoned = run([program, "scan", "--site", "52.52N,13.40E,34m,Europe/Berlin", "--from", "1995-07-01", "--to",
                 "1995-07-01"])
    harness.check(zoned.returncode == 0 and "TIME ZONE Europe/Berlin" in zoned.stdout,
                  "the unpacked program reads no zone: %d %r" % (zoned.returncode, zoned.stderr))
    svg = os.path.join(tmp, "plot.svg")
    drawn = run([program, "scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02", "--plot", svg])
    harness.check(drawn.returncode == 0 and os.path.exists(svg) and os.path.getsize(svg) > 1000,
                  "the unpacked program draws no plot: %d %r" % (drawn.returncode, drawn.stderr))


def main():
    source, version = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        # dpkg-buildpackage writes the packages beside the tree, so the tree is one level down.
        tree = os.path.join(tmp, "heliovel")
        copy_tree(source, tree)
        logged = run(["dpkg-parsechangelog", "-S", "Version"], cwd=tree).stdout.strip()
        harness.check(logged == version, "debian/changelog's version %r is not the project's %r" % (logged, version))
        tracked = git_baseline(tree)
        if not build(tree):
            return harness.finish()
        if tracked:
            check_tree_clean(tree)
        changes = glob.glob(os.path.join(tmp, "heliovel_*.changes"))
        debs = {os.path.basename(d): d for d in glob.glob(os.path.join(tmp, "*.deb"))}
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        deb, dbgsym = ("%s_%s_%s.deb" % (name, version, arch) for name in ("heliovel", "heliovel-dbgsym"))
        harness.check(len(changes) == 1 and deb in debs and dbgsym in debs,
                      "dpkg-buildpackage made %s and %s" % (changes, sorted(debs)))
        if len(changes) != 1 or deb not in debs or dbgsym not in debs:
            return harness.finish()
        check_lintian(changes[0])
        root = os.path.join(tmp, "root")
        os.mkdir(root)
        program = check_contents(debs[deb], debs[dbgsym], root, version)
        check_runs(program, version, tmp)
    return harness.finish()


if __name__ == "__main__":
    sys.exit(main())
