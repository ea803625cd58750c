"""The rig client against a real rigctld (the dummy radio): frequencies set and read back,
an error answer, no daemon, a daemon killed and started again under the client, a daemon
that never answers, and the break during a wait.

    python3 rig_client_daemon.py RIG_PROBE
"""
import select
import signal
import socket
import subprocess
import time
import unittest

import harness
from rigctld import Rigctld, free_port

REPLY_MS = 1000
RETRY_MS = 500


class Probe:
    """The rig_probe program on one address, one Tune per line asked."""

    def __init__(self, address):
        self.process = subprocess.Popen([harness.ARGS.probe, address, str(REPLY_MS), str(RETRY_MS)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE)

    def tune(self, hz, within=10.0):
        self.process.stdin.write(b"tune %r\n" % hz)
        self.process.stdin.flush()
        return self.answer(within)

    def answer(self, within=10.0):
        ready, _, _ = select.select([self.process.stdout], [], [], within)
        if not ready:
            raise AssertionError("no answer from the probe within %.0f s" % within)
        return self.process.stdout.readline().decode("ascii").rstrip("\n")

    def tune_until_tuned(self, hz, within=10.0):
        """Tunes every 100 ms until one is tuned; gives every answer, the tuned one last."""
        answers = []
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            answers.append(self.tune(hz))
            if answers[-1].startswith("tuned "):
                return answers
            time.sleep(0.1)
        raise AssertionError("never tuned: %r" % answers[-5:])

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)
        self.process.stdout.close()


class RigClientWithRigctld(unittest.TestCase):
    def setUp(self):
        self.daemon = Rigctld().start()
        self.addCleanup(self.daemon.kill)
        self.probe = Probe(self.daemon.address())
        self.addCleanup(self.probe.close)

    def test_frequencies_are_set_and_read_back(self):
        for hz, whole in [(1296e6, 1296000000), (1296002834.5, 1296002835), (10368100000.0, 10368100000),
                          (144e6 - 0.4, 144000000), (1.0, 1)]:
            self.assertEqual(self.probe.tune(hz), "tuned %d %d" % (whole, whole))
            self.assertEqual(self.daemon.frequency(), whole)

    def test_what_is_out_of_range_is_not_sent(self):
        self.probe.tune(1296e6)
        for hz in ["nan", "inf", "-1296e6", "0", "1e12"]:
            self.probe.process.stdin.write(b"tune %s\n" % hz.encode())
            self.probe.process.stdin.flush()
            self.assertTrue(self.probe.answer().startswith("refused "), hz)
        self.assertEqual(self.daemon.frequency(), 1296000000)

    def test_an_error_answer_is_reported_and_tuning_resumes(self):
        self.assertTrue(self.probe.tune(1296e6).startswith("tuned "))
        # The dummy radio on its memory channel refuses a frequency; another client puts it there.
        self.assertEqual(self.daemon.ask("V MEM"), "RPRT -1")
        where = self.daemon.address()
        self.assertEqual(self.probe.tune(1296000100.0),
                         "failed 1296000100 rigctld at %s: refused F 1296000100 with RPRT -1" % where)
        self.assertEqual(self.probe.tune(1296000100.0),
                         "waiting rigctld at %s: refused F 1296000100 with RPRT -1" % where)
        self.assertEqual(self.daemon.ask("V VFOA"), "RPRT 0")
        self.assertEqual(self.probe.tune_until_tuned(1296000200.0)[-1], "tuned 1296000200 1296000200")
        self.assertEqual(self.daemon.frequency(), 1296000200)

    def test_a_daemon_killed_and_started_again_is_reconnected(self):
        self.assertTrue(self.probe.tune(1296e6).startswith("tuned "))
        self.daemon.kill()
        first = self.probe.tune(1296000300.0)
        where = self.daemon.address()
        self.assertRegex(first, r"^failed 1296000300 rigctld at %s: (the daemon closed the connection|cannot send: "
                         r".*|cannot read: .*) \(F 1296000300\)$" % where)
        time.sleep(RETRY_MS / 1000.0 + 0.1)
        self.assertEqual(self.probe.tune(1296000300.0),
                         "failed 1296000300 rigctld at %s: cannot connect: connection refused" % where)
        self.daemon.start()
        self.assertEqual(self.probe.tune_until_tuned(1296000400.0)[-1], "tuned 1296000400 1296000400")
        self.assertEqual(self.daemon.frequency(), 1296000400)


class RigClientWithoutRigctld(unittest.TestCase):
    def test_no_daemon_then_one(self):
        port = free_port()
        probe = Probe("127.0.0.1:%d" % port)
        self.addCleanup(probe.close)
        message = "rigctld at 127.0.0.1:%d: cannot connect: connection refused" % port
        self.assertEqual(probe.tune(1296e6), "failed 1296000000 " + message)
        self.assertEqual(probe.tune(1296e6), "waiting " + message)
        with Rigctld(port) as daemon:
            self.assertEqual(probe.tune_until_tuned(1296e6)[-1], "tuned 1296000000 1296000000")
            self.assertEqual(daemon.frequency(), 1296000000)

    def test_a_daemon_that_never_answers(self):
        # A listener that takes the connection and says nothing: the reply's time limit ends the
        # wait, and a break in the middle of one ends it at once.
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as silent:
            silent.bind(("127.0.0.1", 0))
            silent.listen(4)
            port = silent.getsockname()[1]
            probe = Probe("127.0.0.1:%d" % port)
            self.addCleanup(probe.close)
            start = time.monotonic()
            self.assertEqual(probe.tune(1296e6), "failed 1296000000 rigctld at 127.0.0.1:%d: no answer within %d ms "
                             "(F 1296000000)" % (port, REPLY_MS))
            self.assertGreaterEqual(time.monotonic() - start, REPLY_MS / 1000.0)
            time.sleep(RETRY_MS / 1000.0 + 0.1)
            probe.process.stdin.write(b"tune 1296e6\n")
            probe.process.stdin.flush()
            time.sleep(0.3)  # well inside the wait for the answer
            sent = time.monotonic()
            probe.process.send_signal(signal.SIGINT)
            self.assertEqual(probe.answer(), "break")
            self.assertLess(time.monotonic() - sent, 0.1)
            self.assertEqual(probe.process.wait(5), 0)


if __name__ == "__main__":
    harness.main("probe")
