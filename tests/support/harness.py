"""The one harness of every Python test of heliovel: running the real program, the reference
run date, the program's month names and number text, the answers of a day run, the curves of
a plot's SVG, the one entry point of every script, and the one way a whole script is skipped.

Every script is a unittest module that ends with harness.main(NAMES...), which takes the
script's own positional arguments by those names (into ARGS; "program" and "data_dir" also
set PROGRAM and DATA_DIR), then key=value options (into OPTIONS), then unittest's own
arguments, runs its cases and exits 0 when all passed, 1 otherwise. The end-to-end scripts
under tests/e2e are run as
    python3 SCRIPT.py PROGRAM DATA_DIR [key=value ...] [unittest args]
A case that can't run here calls self.skipTest(reason); a script none of whose cases can run
calls skip(reason), which prints "skipped: REASON" and exits 77, CTest's skip status.
"""
import datetime
import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time
import types
import unittest
from decimal import Decimal, ROUND_HALF_UP

# The run date of the reference printout, 12-22-2026, as seconds since 1970.
RUN_DATE_EPOCH = "1797940800"
RUN_DATE_LINE = b"Program Run Date: 12-22-2026"
# The program's month names.
MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]
# The exit status that tells CTest a test was skipped.
SKIP = 77
# How long any single run may take before it counts as hung (seconds).
TIMEOUT = 20.0

PROGRAM = None
DATA_DIR = None
OPTIONS = {}
# The script's own positional arguments, by the names it gave main.
ARGS = types.SimpleNamespace()

# The line printed after each hour's answer; a hardcopy row follows each one.
ANSWER_LINE = b"Solar time, earth tilt, and Lat. Long. = "
# A printer row: month, day, year, hour, then the figures.
ROW_RE = re.compile(rb"[A-Z]{3} \S+ +\S+ +\d\d:\d\d ")


def main(*names, cases=None):
    """Takes the script's positional arguments named by `names` (default: program, data_dir)
    into ARGS, then key=value options into OPTIONS; runs the calling script's unittest cases
    (with `cases`, a mapping from the word in the argument named "case" to the TestCase class
    it runs, only that class) and exits 0 when they all passed, 1 otherwise."""
    global PROGRAM, DATA_DIR
    names = names or ("program", "data_dir")
    if len(sys.argv) < 1 + len(names):
        sys.exit("usage: %s %s [key=value ...]" % (sys.argv[0], " ".join(n.upper() for n in names)))
    for name, value in zip(names, sys.argv[1:]):
        setattr(ARGS, name, value)
    if "program" in names:
        PROGRAM = ARGS.program = os.path.abspath(ARGS.program)
    if "data_dir" in names:
        DATA_DIR = ARGS.data_dir = os.path.abspath(ARGS.data_dir)
    rest = []
    for arg in sys.argv[1 + len(names):]:
        if "=" in arg and not arg.startswith("-"):
            key, value = arg.split("=", 1)
            OPTIONS[key] = value
        else:
            rest.append(arg)
    if cases is not None:
        if ARGS.case not in cases:
            sys.exit("%s: no case %r (%s)" % (sys.argv[0], ARGS.case, ", ".join(cases)))
        rest = [cases[ARGS.case].__name__] + rest
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)


def skip(reason):
    """Ends a script none of whose cases can run here as skipped: prints "skipped: REASON"
    and exits with CTest's skip status. A single case calls self.skipTest instead."""
    print("skipped: " + reason)
    sys.exit(SKIP)


def data(name):
    """Gives the bytes of a reference file from the data folder."""
    with open(os.path.join(DATA_DIR, name), "rb") as f:
        return f.read()


def clean_env(**changes):
    """Gives the environment for a run: none of the variables that steer the printer or the
    editor from outside, the reference run date, and then `changes` (None removes a name)."""
    env = dict(os.environ)
    for name in ("HELIOVEL_PRINTER", "HELIOVEL_NO_READLINE", "LPDEST", "PRINTER", "CUPS_SERVER"):
        env.pop(name, None)
    env["SOURCE_DATE_EPOCH"] = RUN_DATE_EPOCH
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run_piped(args=(), stdin=b"", env=None, cwd=None, timeout=TIMEOUT):
    """Runs the program with stdin from bytes and stdout/stderr captured; gives the
    CompletedProcess (bytes)."""
    return subprocess.run([PROGRAM, *args], input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=env or clean_env(), cwd=cwd,
                          timeout=timeout)


# ---- comparing with the reference transcripts ----

def without_title_line(screen):
    """Gives the screen transcript's lines (split at \\n) without line 16, the title line of
    the second start-up page, which is our own wording."""
    lines = screen.split(b"\n")
    if len(lines) >= 16:
        del lines[15]
    return lines


def without_credit(printout):
    """Gives the printer bytes' lines (split at CR LF) with whatever follows the run date on
    the second header line of each page cut off (our credit text)."""
    lines = printout.split(b"\r\n")
    return [RUN_DATE_LINE if l.startswith(RUN_DATE_LINE) else l for l in lines]


def first_difference(got, want):
    """Gives a short text naming the first line where two line lists differ."""
    for i, (g, w) in enumerate(zip(got, want)):
        if g != w:
            return "line %d differs:\n  got:  %r\n  want: %r" % (i + 1, g, w)
    if len(got) != len(want):
        n = min(len(got), len(want))
        extra = got[n:n + 3] if len(got) > len(want) else want[n:n + 3]
        return "%d lines, want %d; first lines beyond the shorter: %r" % (len(got), len(want), extra)
    return "equal"


def assert_screen(tc, got, want):
    """Fails tc unless two screen transcripts agree apart from line 16."""
    g, w = without_title_line(got), without_title_line(want)
    if g != w:
        tc.fail("screen transcript: " + first_difference(g, w))


def assert_screen_prefix(tc, got, want):
    """Fails tc unless the screen transcript got is the start of want (line 16 aside)."""
    g, w = without_title_line(got), without_title_line(want)
    if b"\n".join(w).startswith(b"\n".join(g)):
        return
    last = len(g) - 1
    tc.fail("screen is not the start of the reference: " +
            first_difference(g[:last], w[:last]) +
            ("\n  last line got:  %r\n  reference has: %r" % (g[last], w[last] if last < len(w) else None)))


def assert_printout(tc, got, want):
    """Fails tc unless two printer outputs agree byte for byte apart from the credit."""
    g, w = without_credit(got), without_credit(want)
    if g != w:
        tc.fail("printer output: " + first_difference(g, w))


def count_rows(printout):
    """Gives the number of table rows in printer bytes."""
    return sum(1 for l in printout.split(b"\r\n") if ROW_RE.match(l))


def printout_prefix(printout, rows):
    """Gives the bytes a printer holds after its first `rows` rows: the reference cut after
    that row, and after the page's form feed line when the row ends a page."""
    if rows == 0:
        return b""
    pos = 0
    seen = 0
    while seen < rows:
        end = printout.index(b"\r\n", pos) + 2
        if ROW_RE.match(printout[pos:end]):
            seen += 1
        pos = end
    if rows % 48 == 0 and printout.startswith(b"\x0c\r\n", pos):
        pos += 3
    return printout[:pos]


def first_pass_screen(screen):
    """Gives the reference screen up to the end of the first hour pass (its answer line)."""
    start = screen.index(ANSWER_LINE)
    return screen[:screen.index(b"\n", start) + 1]


def answer_lines(screen):
    """Gives the number of complete hourly answer lines on a screen transcript."""
    return sum(1 for l in screen.split(b"\n")[:-1] if l.startswith(ANSWER_LINE))


# ---- a piped run that is steered while it runs ----

class PipedRun:
    """The program with stdin, stdout and stderr on pipes; stdin stays open until close_input
    so that the program waits at a prompt once the answers are used up."""

    def __init__(self, args=(), answers=b"", env=None, cwd=None):
        self.proc = subprocess.Popen([PROGRAM, *args], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=env or clean_env(), cwd=cwd)
        self.out = bytearray()
        if answers:
            self.proc.stdin.write(answers)
            self.proc.stdin.flush()

    def read_until_end_is(self, tail, timeout=TIMEOUT):
        """Reads the screen until it ends with tail (the program waits there); fails with an
        AssertionError after timeout seconds."""
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while not self.out.endswith(tail):
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("screen does not end with %r; its end: %r" % (tail, bytes(self.out[-300:])))
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise AssertionError("screen ended before %r; its end: %r" % (tail, bytes(self.out[-300:])))
                self.out += chunk

    def finish(self, timeout=TIMEOUT):
        """Reads the rest of stdout until the program closes it, then waits for its end; gives
        (status, stdout, stderr). Stdin is closed only after that, so the end of input can't
        overtake a signal sent just before."""
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("the program did not end; its screen ends: %r" % bytes(self.out[-300:]))
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    break
                self.out += chunk
        status = self.proc.wait(timeout=max(deadline - time.monotonic(), 1))
        err = self.proc.stderr.read()
        self.proc.stdin.close()
        return status, bytes(self.out), err

    def kill(self):
        """Ends a run that a failed check left behind."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for pipe in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            pipe.close()


# ---- a run at a pseudo-terminal ----

ESCAPE_RE = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07]*\x07|\x1b[=>()78][0-9A-B]?")


def strip_escapes(text):
    """Gives terminal output without its control sequences (cursor moves, modes)."""
    return ESCAPE_RE.sub(b"", text)


def _take_terminal():
    # Runs in the child after setsid(): the pty on fd 0 becomes its controlling terminal, so
    # that Ctrl+C typed there sends SIGINT to it.
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class PtyRun:
    """The program in a new session with a pseudo-terminal as its stdin, stdout, stderr and
    controlling terminal (80 by 25). The slave side stays open here as well, so its settings
    can be read before and after the run."""

    def __init__(self, args=(), env=None, cwd=None):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.settings_before = termios.tcgetattr(self.slave)
        self.proc = subprocess.Popen([PROGRAM, *args], stdin=self.slave, stdout=self.slave,
                                     stderr=self.slave, start_new_session=True,
                                     preexec_fn=_take_terminal, env=env or terminal_env(), cwd=cwd)
        self.out = bytearray()
        self.pos = 0  # where the next expect starts looking

    def settings(self):
        """Gives the terminal's termios settings as they are now."""
        return termios.tcgetattr(self.slave)

    def _read(self, timeout):
        """Reads what the terminal shows within timeout seconds; gives False when nothing."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.master, 65536)
        except OSError:
            return False
        self.out += chunk
        return bool(chunk)

    def expect(self, text, timeout=TIMEOUT):
        """Reads until text shows after the previous match; gives the output up to its end."""
        deadline = time.monotonic() + timeout
        while True:
            i = self.out.find(text, self.pos)
            if i >= 0:
                self.pos = i + len(text)
                return bytes(self.out[:self.pos])
            left = deadline - time.monotonic()
            ended = self.proc.poll() is not None
            if left <= 0 or (not self._read(min(left, 0.2)) and ended and not self._read(0.05)):
                raise AssertionError("no %r at the terminal (status %r); the output ends: %r"
                                     % (text, self.proc.poll(), bytes(self.out[-400:])))

    def send(self, keys):
        """Types keys (bytes) at the terminal."""
        os.write(self.master, keys)

    def wait_for_key_wait(self, timeout=TIMEOUT):
        """Waits until the program has put the terminal into its one-key mode (no line
        editing, no echo, no signals from keys), so a key typed now is not flushed away."""
        deadline = time.monotonic() + timeout
        while True:
            lflag = self.settings()[3]
            if not lflag & (termios.ICANON | termios.ECHO | termios.ISIG):
                return
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise AssertionError("the terminal never went into one-key mode (status %r); output ends: %r"
                                     % (self.proc.poll(), bytes(self.out[-400:])))
            self._read(0.01)

    def still_running_after(self, seconds):
        """Reads output for the given time; gives True when the program has not ended."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self._read(0.02)
        return self.proc.poll() is None

    def finish(self, timeout=TIMEOUT):
        """Reads output until the program ends; gives its exit status."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                self.proc.kill()
                self.proc.wait()
                raise AssertionError("the program did not end; output ends: %r" % bytes(self.out[-400:]))
            self._read(0.05)
        while self._read(0.05):
            pass
        return self.proc.returncode

    def close(self):
        """Ends the run if it is still going and closes both sides of the terminal."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


def terminal_env(**changes):
    """Gives the environment for a run at the pseudo-terminal: a known terminal type and no
    personal line-editor settings."""
    return clean_env(TERM="xterm", INPUTRC="/dev/null", HOME=tempfile.gettempdir(), LC_ALL="C",
                     **changes)


def describe_settings(before, after):
    """Gives a text naming which termios fields differ."""
    names = ["iflag", "oflag", "cflag", "lflag", "ispeed", "ospeed", "cc"]
    return ", ".join("%s %r -> %r" % (n, b, a) for n, b, a in zip(names, before, after) if b != a)


class HardcopyRunCase(unittest.TestCase):
    """The reference hardcopy run's answers, screen and printout, and a fresh printer target."""

    def setUp(self):
        self.answers = data("first-run-hardcopy.answers")
        self.screen = data("first-run.screen")
        self.printout = data("first-run-hardcopy.prn")
        self.dir = tempfile.TemporaryDirectory()
        self.target = os.path.join(self.dir.name, "printer.out")

    def tearDown(self):
        self.dir.cleanup()


# ---- the program's words and numbers ----

def number_text(v):
    """The program's printed form of a double: sign position, 16 significant digits rounded
    half away from zero, no zero before the point, D exponents beyond 16 digits."""
    sign = "-" if v < 0 else " "
    if v == 0:
        return sign + "0"
    d = Decimal(abs(v))
    q = d.quantize(Decimal(1).scaleb(d.adjusted() - 15), rounding=ROUND_HALF_UP)
    t = q.as_tuple()
    all_digits = "".join(map(str, t.digits))
    digits = all_digits.rstrip("0")
    p = t.exponent + (len(all_digits) - len(digits))
    n = len(digits)
    if abs(p) <= 16 and n + p <= 16:
        if p >= 0:
            body = digits + "0" * p
        elif n + p >= 1:
            body = digits[: n + p] + "." + digits[n + p:]
        else:
            body = "." + "0" * (-(n + p)) + digits
    else:
        e = p + n - 1
        body = digits[0] + ("." + digits[1:] if n > 1 else "") + "D" + ("+" if e >= 0 else "-") + "%02d" % abs(e)
    return sign + body


def date_answers(first, last):
    """The date answers (day, month, year lines) of a day run from the date first through
    the date last (datetime.date): the program asks for the date at the start and whenever
    the next day would be 28 or more; each prompt is answered with the calendar's date. The
    prompt after last stays unanswered, so that the end of the answers ends the run there."""
    answers = []
    date, previous = first, None
    while date <= last:
        if previous is None or previous.day + 1 >= 28:
            answers += [str(date.day), str(date.month), str(date.year)]
        previous, date = date, date + datetime.timedelta(days=1)
    return answers


# ---- the plot ----

def svg_curves(svg):
    """The curves of a plot's SVG text (its 2-pixel strokes with round caps; the legend's have
    butt caps): (stroke colour, dashed, [(x, y)]) of each path, in pixels."""
    curves = []
    for style, d in re.findall(r'<path style="([^"]*)" d="([^"]*)"', svg):
        if "stroke-width:2;" not in style or "stroke-linecap:round;" not in style:
            continue
        colour = re.search(r"stroke:(rgb\([^)]*\))", style).group(1)
        numbers = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?", d)]
        curves.append((colour, "stroke-dasharray" in style, list(zip(numbers[0::2], numbers[1::2]))))
    return curves


# ---- the features of the build under test ----

def astropy_as_the_program():
    """Sets astropy up as the program computes the true sky: no downloads (its bundled tables,
    UT1 taken as UTC where they end), polar motion 0; its warnings about dates outside its
    tables silenced. Call after astropy imported without error."""
    import warnings

    import numpy as np
    from astropy.coordinates.builtin_frames import intermediate_rotation_transforms
    from astropy.utils import iers

    iers.conf.auto_download = False
    iers.conf.iers_degraded_accuracy = "ignore"
    intermediate_rotation_transforms.get_polar_motion = lambda t: (np.zeros(t.shape), np.zeros(t.shape))
    warnings.simplefilter("ignore")


def astropy_time(utc_jd, delta_t):
    """An astropy Time whose TT is utc_jd + delta_t (seconds) and whose UT1 is utc_jd: the
    program's instant. Call after astropy_as_the_program."""
    from astropy.time import Time

    tt = Time(utc_jd, delta_t / 86400.0, format="jd", scale="tt")
    utc = tt.utc
    t = Time(utc.jd1, utc.jd2, format="jd", scale="utc")
    t.delta_ut1_utc = ((utc_jd - utc.jd1) - utc.jd2) * 86400.0
    assert abs((t.tt.jd1 - utc_jd) + t.tt.jd2 - delta_t / 86400.0) < 1e-11
    assert abs((t.ut1.jd1 - utc_jd) + t.ut1.jd2) < 1e-11
    return t


def probe_answers(probe, lines, count, what):
    """The probe's answer lines to the question lines, one per case; fails with an
    AssertionError naming what the cases are when it gives another number of them than count."""
    result = subprocess.run([probe], input=lines, capture_output=True, text=True, check=True)
    answers = result.stdout.split("\n")[:-1]
    if len(answers) != count:
        raise AssertionError(f"the probe gave {len(answers)} lines for {count} {what}")
    return answers


def is_on(word):
    """A feature word as CMake hands it on (ON/OFF, true-sky/no-true-sky, plot/no-plot)."""
    return not (word.upper() in ("OFF", "0", "FALSE", "NO") or word.startswith("no-"))


def forbid_network():
    """Makes every network connection of this process fail (the reference libraries must
    compute offline, with nothing downloaded); gives the list that collects the attempts."""
    import socket
    attempts = []

    def refuse(*args, **kwargs):
        attempts.append(args)
        raise OSError("heliovel test: no network allowed")

    socket.socket.connect = refuse
    socket.socket.connect_ex = refuse
    socket.create_connection = refuse
    socket.getaddrinfo = refuse
    return attempts


def run_program(program, args=(), stdin=None, timeout=300, **env):
    """Runs program with args, stdin bytes (or none) and output captured, in clean_env with
    env's changes; gives the CompletedProcess (bytes)."""
    return subprocess.run([program, *args], input=stdin, capture_output=True, env=clean_env(**env),
                          timeout=timeout)
