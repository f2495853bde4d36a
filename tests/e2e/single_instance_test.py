#!/usr/bin/env python3
"""One copy per home folder, as a player meets it: a second start brings the first forward and
leaves, a copy that was killed blocks nothing, and a termination signal closes the program as its
quit line does."""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

BINARY = None


def wait_for_line(path, wanted, timeout=10.0):
    """Waits until the trace file has a line whose event is `wanted`; returns all lines."""
    end = time.monotonic() + timeout
    lines = []
    while time.monotonic() < end:
        if os.path.exists(path):
            with open(path) as f:
                lines = f.read().splitlines()
            if any(line.split(" ", 1)[-1] == wanted for line in lines):
                return lines
        time.sleep(0.02)
    raise AssertionError(f"no '{wanted}' in {path}: {lines}")


def events(lines):
    return [line.split(" ", 1)[1] for line in lines]


class Running:
    """A headless copy whose script is fed through its standard input, line by line."""

    def __init__(self, home, trace):
        self.trace = trace
        self.process = subprocess.Popen(
            [BINARY, "--headless", "--script", "-", "--trace", trace, "--home", home, "--seed", "5"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        wait_for_line(trace, "present")  # its first frame is up: the copy is running

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def finish(self):
        """Ends the script (which closes the program) and answers its exit code."""
        _, self.stderr = self.process.communicate(timeout=20)
        return self.process.returncode


class SingleInstanceTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.home = os.path.join(self.folder.name, "home")

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def test_second_start_raises_the_first_and_exits(self):
        # The window's start hands over to the running copy (it needs no display for that); a
        # headless start cannot run its script there and says so; a shared game cannot be handed
        # over, and the start says so. Each: extra arguments, exit code, whether the first copy is
        # raised, what the second start says.
        busy = f"colvanta: another copy holds the lock {self.home}/colvanta.lock: it runs on this home folder, so" \
               " the script was not run"
        shared = "colvanta: warning: another copy is running on this home folder and comes to the front with its own" \
                 " game; close it and start again to play the shared one"
        cases = [
            ("a window start", [], 0, True, []),
            ("a headless start", ["--headless", "--script", "-"], 1, False, [busy]),
            ("a window start with a shared game", ["--challenge", "30GK06ZP"], 0, True, [shared]),
        ]
        for index, (name, args, code, raised, said) in enumerate(cases):
            with self.subTest(case=name):
                # Each case its own traces: a trace left by the case before already holds the
                # "present" that tells the first copy is up, before the new one holds the lock.
                first = Running(self.home, self.path(f"first-{index}.trace"))
                shot = self.path("second.png")
                second_trace = self.path(f"second-{index}.trace")
                second = subprocess.run(
                    [BINARY, "--trace", second_trace, "--home", self.home] + args,
                    input=f"shot {shot}\nclose\n", capture_output=True, text=True, timeout=20)
                self.assertEqual(second.returncode, code, second.stderr)
                self.assertFalse(os.path.exists(shot), "the second copy shows nothing")
                self.assertEqual(second.stderr.splitlines(), said)
                if code == 0:
                    with open(second_trace) as f:
                        self.assertEqual(events(f.read().splitlines()), ["exit 0"])
                    wait_for_line(first.trace, "raise")
                first.send("close")
                self.assertEqual(first.finish(), 0)
                with open(first.trace) as f:
                    first_events = events(f.read().splitlines())
                self.assertEqual(first_events.count("raise"), 1 if raised else 0)
                self.assertEqual(first_events[-1], "exit 0")

    def test_a_killed_copy_blocks_no_start(self):
        first = Running(self.home, self.path("first.trace"))
        first.process.kill()
        first.finish()
        self.assertTrue(os.path.exists(os.path.join(self.home, "colvanta.lock")))
        again = Running(self.home, self.path("again.trace"))
        self.assertEqual(again.finish(), 0)
        with open(again.trace) as f:
            again_events = events(f.read().splitlines())
        self.assertNotIn("raise", again_events)
        self.assertEqual(again_events[-1], "exit 0")

    def test_termination_signal_closes_the_program(self):
        for number in (signal.SIGTERM, signal.SIGINT):
            trace = self.path(f"signal-{int(number)}.trace")
            running = Running(self.home, trace)
            running.process.send_signal(number)
            _, stderr = running.process.communicate(timeout=20)
            self.assertEqual(running.process.returncode, 0, stderr)
            with open(trace) as f:
                self.assertEqual(events(f.read().splitlines())[-1], "exit 0")

    def test_home_folder_is_owner_only(self):
        running = Running(self.home, self.path("first.trace"))
        self.assertEqual(running.finish(), 0)
        self.assertEqual(os.stat(self.home).st_mode & 0o777, 0o700)


if __name__ == "__main__":
    cli.run_tests(sys.modules[__name__])
