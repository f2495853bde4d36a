#!/usr/bin/env python3
"""Headless runs as a bug report replays them: the same keys give byte-identical shots in every
16-bit display layout and with the same seed; a bad script line or bad arguments stop with exit
code 2 and one clear line; a script fed slowly through standard input runs line by line, after
the first frame."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

BINARY = None

# Through the menus into a game and a few moves in it, with shots along the way.
PLAY = """shot {d}/1.png
key DOWN
shot {d}/2.png
key UP
key ACTION
shot {d}/3.png
key DOWN 2
key ACTION
shot {d}/4.png
key RIGHT
key DOWN
key ACTION
wait 6000
shot {d}/5.png
key BACK
shot {d}/6.png
"""


def run(args, script=None, timeout=60):
    return subprocess.run([BINARY] + args, input=script, capture_output=True, text=True, timeout=timeout)


def trace_events(path):
    with open(path) as f:
        return [line.split(" ", 1)[1] for line in f.read().splitlines()]


class HeadlessRunsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def path(self, *names):
        return os.path.join(self.folder.name, *names)

    def play(self, name, display="565", seed="11"):
        shots = self.path(name)
        os.mkdir(shots)
        result = run(["--headless", "--script", "-", "--home", self.path(name + "-home"), "--seed", seed,
                      "--display", display, "--trace", self.path(name + ".trace")], PLAY.format(d=shots))
        self.assertEqual(result.returncode, 0, result.stderr)
        pictures = []
        for number in range(1, 7):
            with open(os.path.join(shots, f"{number}.png"), "rb") as f:
                pictures.append(f.read())
        return pictures

    def test_every_layout_gives_the_same_shots(self):
        plain = self.play("565")
        for display in ("555", "rotated"):
            shots = self.play(display, display=display)
            for number, (a, b) in enumerate(zip(plain, shots), start=1):
                self.assertEqual(a, b, f"shot {number} differs between 565 and {display}")

    def test_the_same_seed_and_keys_give_the_same_run(self):
        self.assertEqual(self.play("first"), self.play("again"))
        self.assertEqual(trace_events(self.path("first.trace")), trace_events(self.path("again.trace")))

    def test_a_bad_line_stops_the_run_with_its_number(self):
        script = f"shot {self.path('before.png')}\nkey UP\njump\nshot {self.path('after.png')}\n"
        result = run(["--headless", "--script", "-", "--home", self.path("home"), "--trace",
                      self.path("bad.trace")], script)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.splitlines(),
                         ["script:3: unknown command 'jump' (commands: key type tap drag wait shot focus close)"])
        self.assertTrue(os.path.exists(self.path("before.png")))
        self.assertFalse(os.path.exists(self.path("after.png")), "nothing after the bad line runs")
        self.assertEqual(trace_events(self.path("bad.trace"))[-1], "exit 2")

    def test_a_slow_script_runs_after_the_first_frame(self):
        trace = self.path("slow.trace")
        process = subprocess.Popen([BINARY, "--headless", "--script", "-", "--home", self.path("home"), "--trace",
                                    trace], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        try:
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and not (os.path.exists(trace) and "present" in trace_events(trace)):
                time.sleep(0.02)
            self.assertIn("present", trace_events(trace), "the first frame comes before any line is read")
            process.stdin.write("wait 250\n")
            process.stdin.flush()
            time.sleep(0.3)
            process.stdin.write(f"shot {self.path('late.png')}\n")
            process.stdin.flush()
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and not os.path.exists(self.path("late.png")):
                time.sleep(0.02)
            self.assertTrue(os.path.exists(self.path("late.png")), "a line is run as soon as it arrives")
            self.assertIsNone(process.poll(), "the program waits for more lines")
        finally:
            _, stderr = process.communicate(timeout=20)
        self.assertEqual(process.returncode, 0, stderr)
        with open(trace) as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[-1], "250 exit 0", "the end of the script closed it, at virtual time 250")

    def test_bad_arguments_give_one_line_and_the_usage(self):
        cases = [
            (["--bogus"], "colvanta: unknown option '--bogus'"),
            (["--display", "24bpp"], "colvanta: --display must be 565, 555, rotated or 8bpp, not '24bpp'"),
            (["--headless"], "colvanta: --headless needs --script FILE"),
            (["--seed"], "colvanta: --seed needs a value"),
        ]
        for args, first_line in cases:
            result = run(["--home", self.path("home")] + args)
            self.assertEqual(result.returncode, 2, args)
            lines = result.stderr.splitlines()
            self.assertEqual(lines[0], first_line)
            self.assertTrue(lines[1].startswith("usage: colvanta"), lines)
            self.assertEqual(result.stdout, "")

    def test_a_missing_script_is_refused(self):
        result = run(["--headless", "--script", self.path("none.txt"), "--home", self.path("home")])
        self.assertEqual(result.returncode, 2)
        self.assertIn("cannot read the script", result.stderr)

    def test_help_and_version(self):
        help_run = run(["--help"])
        self.assertEqual(help_run.returncode, 0)
        self.assertIn("--export-resources DIR", help_run.stdout)
        version = run(["--version"])
        self.assertEqual(version.returncode, 0)
        self.assertTrue(version.stdout.startswith("colvanta "), version.stdout)


if __name__ == "__main__":
    cli.run_tests(sys.modules[__name__])
