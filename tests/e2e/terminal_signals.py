"""Signals at a prompt of the line editor in a pseudo-terminal: Ctrl+\\ and other fatal
signals end the program with the terminal as it was (`stty -g` before and after); Ctrl+Z
stops it with the terminal given back to the shell, and `fg` shows the prompt and the
typed text again. A break that comes with the end of input puts its mark at the cursor.

Options: editor=readline when the program was built with GNU readline (else editor=plain)."""
import fcntl
import os
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

import harness as e

LATITUDE = b"LATITUDE (DEFAULT PORTLAND OREGON) ? "
TO_LATITUDE = [(b"Press Enter? ", b""), (b"Press Enter? ", b""), (b"Y/N ? ", b"N")]

# A shell's job control in a few lines: runs the program in a process group of its own in
# the foreground of the terminal; when it stops, takes the terminal back, writes [stopped]
# and waits for a line "fg" to let it go on; ends with the program's status (128 + signal).
JOB_SHELL = r"""
import os, signal, sys
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
os.setpgid(pid, pid)
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        os.tcsetpgrp(0, os.getpgrp())
        os.write(1, b"\n[stopped]\n")
        while sys.stdin.readline().strip() != "fg":
            pass
        os.write(1, b"heliovel\n")
        os.tcsetpgrp(0, pid)
        os.killpg(pid, signal.SIGCONT)
        continue
    os.tcsetpgrp(0, os.getpgrp())
    sys.exit(128 + os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status))
"""


def stty_g(fd):
    """Gives the terminal's settings as `stty -g` prints them."""
    return subprocess.run(["stty", "-g"], stdin=fd, stdout=subprocess.PIPE, check=True).stdout.strip()


class SignalsAtAPrompt(unittest.TestCase):

    def setUp(self):
        if e.OPTIONS.get("editor") != "readline":
            self.skipTest("the line editor is switched off (-DHELIOVEL_WITH_READLINE=OFF)")
        self.dir = tempfile.TemporaryDirectory()  # where a core file would go
        self.addCleanup(self.dir.cleanup)

    def start(self, program_args=(), job_shell=False):
        """Starts the program at a pseudo-terminal (under the job shell if asked) and types
        the answers up to the latitude prompt and then "12"; gives the run."""
        # PtyRun's terminal and reading, with `stty -g` taken before the program starts.
        run = e.PtyRun.__new__(e.PtyRun)
        run.master, run.slave = os.openpty()
        fcntl.ioctl(run.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        run.settings_before = termios.tcgetattr(run.slave)
        run.out, run.pos = bytearray(), 0
        self.before = stty_g(run.slave)
        command = [sys.executable, "-c", JOB_SHELL] if job_shell else []
        run.proc = subprocess.Popen(command + [e.PROGRAM, *program_args],
                                    stdin=run.slave, stdout=run.slave, stderr=run.slave,
                                    start_new_session=True, preexec_fn=e._take_terminal,
                                    env=e.terminal_env(), cwd=self.dir.name)
        self.addCleanup(run.close)
        for prompt, keys in TO_LATITUDE:
            run.expect(prompt)
            run.send(keys + b"\r")
        run.expect(LATITUDE)
        run.send(b"12")
        run.expect(b"12")
        return run

    def test_fatal_signals_leave_the_terminal_as_it_was(self):
        # The signal still ends the program as it would have (by the signal).
        cases = [("Ctrl+\\", b"\x1c", signal.SIGQUIT), ("SIGQUIT", None, signal.SIGQUIT),
                 ("SIGUSR1", None, signal.SIGUSR1), ("SIGABRT", None, signal.SIGABRT),
                 ("SIGALRM", None, signal.SIGALRM)]
        for name, keys, sig in cases:
            with self.subTest(name):
                run = self.start()
                self.assertNotEqual(stty_g(run.slave), self.before, "the editor's own settings")
                if keys:
                    run.send(keys)
                else:
                    run.proc.send_signal(sig)
                status = run.finish(timeout=10)
                self.assertEqual(status, -sig)
                self.assertEqual(stty_g(run.slave), self.before)

    def test_stop_and_fg(self):
        run = self.start(job_shell=True)
        run.send(b"\x1a")  # Ctrl+Z
        run.expect(b"[stopped]\r\n")
        # While the job is stopped the shell has the terminal as it was.
        self.assertEqual(stty_g(run.slave), self.before)
        run.send(b"fg\r")
        run.expect(b"heliovel\r\n")
        # The prompt and the typed "12" are shown again, and editing goes on from there.
        shown = run.expect(LATITUDE + b"12")
        self.assertIn(b"[stopped]", shown)
        deadline = time.monotonic() + e.TIMEOUT
        while stty_g(run.slave) == self.before and time.monotonic() < deadline:
            time.sleep(0.02)
        run.send(b"3\r")
        run.expect(b"LONGITUDE ? ")
        run.send(b"\x03")
        run.expect(b"Hit any key to return to system")
        run.wait_for_key_wait()
        run.send(b"x")
        self.assertEqual(run.finish(), 0)
        self.assertEqual(stty_g(run.slave), self.before)


class BreakWithTheEndOfInput(unittest.TestCase):

    def test_break_mark_at_the_cursor(self):
        # "x" typed without Enter, SIGINT, then stdin closed at once: the mark follows the
        # prompt on its line, whether the break or the end of input is seen first.
        for attempt in range(5):
            with self.subTest(attempt=attempt):
                proc = subprocess.Popen([e.PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=e.clean_env())
                out = b""
                while not out.endswith(b"Press Enter? "):
                    chunk = os.read(proc.stdout.fileno(), 65536)
                    self.assertTrue(chunk, out[-100:])
                    out += chunk
                proc.stdin.write(b"x")
                proc.stdin.flush()
                time.sleep(0.02 * attempt)
                proc.send_signal(signal.SIGINT)
                proc.stdin.close()
                rest, err = proc.stdout.read(), proc.stderr.read()
                proc.wait(timeout=e.TIMEOUT)
                proc.stdout.close()
                proc.stderr.close()
                self.assertEqual((proc.returncode, err), (0, b""))
                self.assertTrue((out + rest).endswith(b"Press Enter? *Break*"), (out + rest)[-40:])


if __name__ == "__main__":
    e.main()
