"""Hamlib's rigctld for the tests: the dummy radio (model 1) on a loopback port of the test's
choosing, started, killed and started again on the same port, and asked questions over a
connection of the test's own (rigctld takes several at once)."""
import os
import signal
import socket
import subprocess
import time

RIGCTLD = "rigctld"


def free_port():
    """Gives a loopback TCP port that nothing listens on at the moment."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Rigctld:
    """One rigctld with the dummy radio on 127.0.0.1:port."""

    def __init__(self, port=None):
        self.port = port or free_port()
        self.process = None

    def address(self):
        return "127.0.0.1:%d" % self.port

    def start(self, within=10.0):
        """Starts the daemon and waits until it answers f with a frequency."""
        self.process = subprocess.Popen([RIGCTLD, "-m", "1", "-T", "127.0.0.1", "-t", str(self.port)],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("rigctld ended at once with status %d" % self.process.returncode)
            try:
                if self.ask("f").isdigit():
                    return self
            except OSError:
                pass
            time.sleep(0.05)
        raise RuntimeError("rigctld did not answer on port %d within %.0f s" % (self.port, within))

    def kill(self):
        """Ends the daemon at once (SIGKILL), as a crash would."""
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        self.process = None

    def ask(self, command):
        """Sends one command line on a connection of its own and gives the answer's first line."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=2.0) as s:
            s.sendall(command.encode("ascii") + b"\n")
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = s.recv(256)
                if not chunk:
                    break
                answer += chunk
            return answer.decode("ascii").rstrip("\n")

    def frequency(self):
        """The dummy radio's frequency in Hz, read with f."""
        return int(self.ask("f"))

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.kill()
