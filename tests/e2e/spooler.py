"""The default printer target, the system's print spooler `lp`, against a CUPS scheduler of
our own: started here in a temporary folder (as root or as any user), reached through a unix
socket, with one queue that writes each job's bytes unchanged into a file.

Exits 77 (skipped) only when cupsd is not installed or does not start."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import harness as e

QUEUE = "heliovel-test"

# A queue of CUPS's own "raw" kind with a file: device runs no process at all and so writes
# nothing; this driver file instead passes every job through gziptoany, which copies plain
# input byte for byte.
PASS_THROUGH_PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASSTHRU.PPD"
*Manufacturer: "Test"
*Product: "(Pass-through)"
*ModelName: "Pass-through"
*ShortNickName: "Pass-through"
*NickName: "Pass-through"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
"""

# Anyone on the socket may do anything: the scheduler is private to this test.
CUPSD_CONF = """Listen {root}/cups.sock
LogLevel debug
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """ServerRoot {root}
RequestRoot {root}/spool
TempDir {root}/spool/tmp
CacheDir {root}/cache
StateDir {root}/state
ErrorLog {root}/log/error_log
AccessLog {root}/log/access_log
PageLog {root}/log/page_log
FileDevice Yes
"""


class Spooler:
    """A private cupsd in a temporary folder, and the environment its clients need."""

    def __init__(self):
        self.cupsd = shutil.which("cupsd") or next(
            (p for p in ("/usr/sbin/cupsd", "/usr/local/sbin/cupsd") if os.access(p, os.X_OK)), None)
        self.root = tempfile.mkdtemp(prefix="heliovel-cups-")
        # The folder must be passable for the "lp" user that runs the filters under a root cupsd.
        os.chmod(self.root, 0o755)
        for sub in ("spool", "spool/tmp", "cache", "state", "log", "out"):
            os.makedirs(os.path.join(self.root, sub), mode=0o755, exist_ok=True)
        self.write("cupsd.conf", CUPSD_CONF.format(root=self.root))
        self.write("cups-files.conf", CUPS_FILES_CONF.format(root=self.root))
        self.write("pass-through.ppd", PASS_THROUGH_PPD)
        self.job_file = os.path.join(self.root, "out", "job.out")
        self.socket = os.path.join(self.root, "cups.sock")
        self.env = e.clean_env(CUPS_SERVER=self.socket, HOME=self.root)
        self.proc = None

    def write(self, name, text):
        """Writes a text file into the scheduler's folder."""
        with open(os.path.join(self.root, name), "w") as f:
            f.write(text)

    def log_tail(self):
        """Gives the end of the scheduler's logs, for a message."""
        text = ""
        for name in ("log/cupsd.out", "log/error_log"):
            try:
                with open(os.path.join(self.root, name), errors="replace") as f:
                    text += "".join(l for l in f.readlines()[-15:] if not l.startswith("D "))
            except OSError:
                pass
        return text

    def start(self):
        """Starts cupsd in the foreground and waits until it answers; gives an error text or
        None."""
        if self.cupsd is None:
            return "cupsd is not installed"
        with open(os.path.join(self.root, "log", "cupsd.out"), "wb") as out:
            self.proc = subprocess.Popen(
                [self.cupsd, "-f", "-c", os.path.join(self.root, "cupsd.conf"),
                 "-s", os.path.join(self.root, "cups-files.conf")],
                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, env=self.env)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                return "cupsd ended with status %d:\n%s" % (self.proc.returncode, self.log_tail())
            if os.path.exists(self.socket):
                r = self.client(["lpstat", "-r"], check=False)
                if r.returncode == 0 and "is running" in r.stdout:
                    return None
            time.sleep(0.1)
        return "cupsd did not answer within 15 s:\n" + self.log_tail()

    def client(self, args, check=True):
        """Runs a CUPS client command against this scheduler; gives the CompletedProcess."""
        r = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True, timeout=e.TIMEOUT)
        if check and r.returncode != 0:
            raise AssertionError("%s: status %d\n%s%s\n%s" % (" ".join(args), r.returncode, r.stdout,
                                                             r.stderr, self.log_tail()))
        return r

    def jobs(self, which):
        """Gives the job lines that lpstat lists for which ("completed", "not-completed")."""
        out = self.client(["lpstat", "-W", which, "-o", QUEUE]).stdout
        return [l for l in out.splitlines() if l.strip()]

    def stop(self):
        """Stops the scheduler (if it runs) and removes its folder."""
        if self.proc is not None and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.root, ignore_errors=True)


SPOOLER = None


class DefaultSpooler(unittest.TestCase):

    def test_hardcopy_run_prints_one_job_with_every_row(self):
        s = SPOOLER
        s.client(["lpadmin", "-p", QUEUE, "-E", "-v", "file://" + s.job_file,
                  "-P", os.path.join(s.root, "pass-through.ppd")])
        s.client(["lpadmin", "-d", QUEUE])  # the scheduler's default destination
        # No --printer and no HELIOVEL_PRINTER: the program hands the pages to `lp`.
        run = e.run_piped(stdin=e.data("first-run-hardcopy.answers"), env=s.env)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, b"")
        # lp's report of the queued job goes to /dev/null, not onto the screen.
        screen = run.stdout
        e.assert_screen(self, screen, e.data("first-run.screen"))

        deadline = time.monotonic() + 20
        while s.jobs("not-completed") or not os.path.exists(s.job_file):
            self.assertLess(time.monotonic(), deadline, "the job was not printed:\n" + s.log_tail())
            time.sleep(0.1)
        self.assertEqual(len(s.jobs("completed")), 1, s.jobs("completed"))
        with open(s.job_file, "rb") as f:
            got = f.read()
        e.assert_printout(self, got, e.data("first-run-hardcopy.prn"))


if __name__ == "__main__":
    SPOOLER = Spooler()
    problem = SPOOLER.start()
    if problem is not None:
        SPOOLER.stop()
        e.skip(problem)
    try:
        e.main()
    finally:
        SPOOLER.stop()
