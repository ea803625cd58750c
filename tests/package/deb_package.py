#!/usr/bin/python3
"""The Debian package that cpack makes from the build folder, unpacked into an empty folder:
its program prints its version, draws a plot with the module it carries (when the build has
the plot), and the manual page, the bash completion and the license are in it; its Depends
names the shared libraries the program links.

  deb_package.py BUILD_DIR VERSION WITH_PLOT
"""
import glob
import os
import subprocess
import sys
import tempfile

import harness


def main():
    build, version, with_plot = sys.argv[1], sys.argv[2], harness.is_on(sys.argv[3])
    with tempfile.TemporaryDirectory() as tmp:
        made = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                               "-B", os.path.join(tmp, "out")], capture_output=True, text=True, timeout=240)
        harness.check(made.returncode == 0, "cpack failed: %s%s" % (made.stdout[-2000:], made.stderr[-2000:]))
        debs = glob.glob(os.path.join(tmp, "out", "*.deb"))
        harness.check(len(debs) == 1, "cpack made %s, not one .deb" % debs)
        if len(debs) != 1:
            return harness.finish()
        depends = subprocess.run(["dpkg-deb", "-f", debs[0], "Depends"], capture_output=True, text=True).stdout
        harness.check("libc6" in depends, "Depends does not name the C library: %r" % depends)
        if with_plot:
            harness.check("libcairo2" in depends, "Depends does not name cairo: %r" % depends)
        root = os.path.join(tmp, "root")
        os.mkdir(root)
        subprocess.run(["dpkg-deb", "-x", debs[0], root], check=True)
        program = os.path.join(root, "usr", "bin", "heliovel")
        shown = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=60)
        harness.check(shown.returncode == 0 and shown.stdout == "heliovel %s\n" % version,
                      "--version of the unpacked program: %d %r" % (shown.returncode, shown.stdout))
        for path in ("usr/share/man/man1/heliovel.1", "usr/share/bash-completion/completions/heliovel",
                     "usr/share/doc/heliovel/LICENSE"):
            harness.check(os.path.isfile(os.path.join(root, path)), "the package has no " + path)
        if with_plot:
            # The installed layout: the module found relative to the unpacked program.
            svg = os.path.join(tmp, "plot.svg")
            drawn = subprocess.run([program, "scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02",
                                    "--plot", svg], capture_output=True, text=True, timeout=120)
            harness.check(drawn.returncode == 0 and os.path.getsize(svg) > 1000 if os.path.exists(svg) else False,
                          "the unpacked program draws no plot: %d %r" % (drawn.returncode, drawn.stderr))
    return harness.finish()


if __name__ == "__main__":
    sys.exit(main())
