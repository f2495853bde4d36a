#!/usr/bin/env python3
"""The files the program keeps in its home folder, as a user and a bug report see them:

- a first start leaves an empty high-score file and a registry file holding the game's key;
- a registry file that cannot be read is kept aside under a new name (an older one is never
  overwritten) and the program starts cleanly and writes a whole new file;
- a damaged high-score file (endless lines, endless digits) is read without harm and left as it is;
- a run killed at any moment of a game leaves a whole registry file holding one completed move.

    store_files_test.py --binary PATH --source DIR
"""
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

BINARY = None
HEADER = "Windows Registry Editor Version 5.00"
GAME_SECTION = "[HKEY_CURRENT_USER\\Software\\Brenholt\\Colvanta]"
VALUE_LINE = re.compile(r'^(@|"(?:[^"\\]|\\["\\])*")=(dword:[0-9a-f]{8}|"(?:[^"\\]|\\["\\])*"|hex\([0-9a-f]+\):'
                        r'(?:[0-9a-f]{2}(?:,[0-9a-f]{2})*)?)$')


def run(home, script="close\n"):
    return subprocess.run([BINARY, "--headless", "--script", "-", "--home", home], input=script,
                          capture_output=True, text=True, timeout=60)


def registry_sections(path):
    """Checks the whole file against the format; gives each section's value lines."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")  # strict: a byte that is not UTF-8 fails here
    assert text.endswith("\n"), "the last line has its line end"
    lines = text.split("\n")[:-1]
    assert lines[0] == HEADER, lines[0]
    sections = {}
    current = None
    for line in lines[1:]:
        if not line:
            continue
        if line.startswith("["):
            assert line.endswith("]"), line
            current = sections.setdefault(line, [])
        else:
            assert current is not None and VALUE_LINE.match(line), line
            current.append(line)
    return sections


# A new very easy game, then wrong rows: four pegs placed (the palette moves on by itself) and sent.
GAME = "key ACTION\nkey DOWN\nkey ACTION\n" + "key ACTION 4\nkey SOFT2\n" * 9


def stored_rows(section):
    """The row values L0 to L9 of the game's section, as text."""
    rows = {}
    for line in section:
        found = re.match(r'^"L(\d)"="([A-H]*)"$', line)
        if found:
            rows[int(found.group(1))] = found.group(2)
    return [rows.get(i) for i in range(10)]


class StoreFilesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.home = os.path.join(self.folder.name, "home")

    def tearDown(self):
        self.folder.cleanup()

    def file(self, name):
        return os.path.join(self.home, name)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def write(self, name, data):
        os.makedirs(self.home, exist_ok=True)
        with open(self.file(name), "wb") as f:
            f.write(data)

    def test_a_first_start_makes_both_files(self):
        result = run(self.home)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("Colvanta.dat"), b"")
        self.assertIn(GAME_SECTION, registry_sections(self.file("registry.reg")))
        self.assertFalse(os.path.exists(self.file("registry.reg.tmp")))

    def test_a_damaged_registry_file_is_kept_aside_and_replaced(self):
        damaged = b"Windows Registry Editor\x00\xff\xfe\n[HKEY_CURRENT_USER\\Soft"
        self.write("registry.reg", damaged)
        self.write("registry.reg.bad-1", b"kept from before")
        result = run(self.home)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("registry.reg.bad-2"), damaged)
        self.assertEqual(self.read("registry.reg.bad-1"), b"kept from before")
        self.assertIn(GAME_SECTION, registry_sections(self.file("registry.reg")))

    def test_a_damaged_settings_file_is_said_once_and_kept_aside(self):
        damaged = b"window-scale=3\n\xff\xfe no setting\n"
        self.write("settings.ini", damaged)
        trace = self.file("trace.txt")
        result = subprocess.run([BINARY, "--headless", "--script", "-", "--home", self.home, "--trace", trace],
                                input="close\n", capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        said = [line for line in result.stderr.splitlines() if "settings" in line]
        self.assertEqual(len(said), 1, result.stderr)
        self.assertIn(self.file("settings.ini.bad-1"), said[0])
        with open(trace) as handle:
            self.assertEqual(sum("warning" in line and "settings" in line for line in handle), 1)
        self.assertEqual(self.read("settings.ini.bad-1"), damaged)
        # A run without a window changes no setting, so nothing is written in its place.
        self.assertFalse(os.path.exists(self.file("settings.ini")))
        again = run(self.home)
        self.assertEqual((again.returncode, again.stderr), (0, ""))

    def test_a_damaged_high_score_file_is_read_safely_and_left_alone(self):
        damaged = b"z" * 100000 + b"\n" + b"9" * 100000 + b"\n\xff\xfe\x00\n"
        self.write("Colvanta.dat", damaged)
        result = run(self.home)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("Colvanta.dat"), damaged)

    def test_a_kill_during_a_game_leaves_a_whole_file_of_one_completed_move(self):
        chance = random.Random(5)
        moves_seen = set()
        # The kill moments spread over the time a whole game takes with this binary, which a
        # sanitizer build makes many times longer.
        started = time.monotonic()
        whole = run(tempfile.mkdtemp(dir=self.folder.name), GAME)
        self.assertEqual(whole.returncode, 0, whole.stderr)
        game_seconds = time.monotonic() - started
        # At least eight kills, and more (up to forty) until one has landed after a stored game:
        # on a machine slower than the timing run all eight moments may fall before the first.
        for attempt in range(40):
            if attempt >= 8 and moves_seen:
                break
            proc = subprocess.Popen([BINARY, "--headless", "--script", "-", "--home", self.home, "--seed",
                                     str(attempt)], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            proc.stdin.write(GAME.encode())
            proc.stdin.flush()
            time.sleep(chance.uniform(0.0, game_seconds))
            proc.send_signal(signal.SIGKILL)
            proc.wait(timeout=60)
            proc.stdin.close()
            if not os.path.exists(self.file("registry.reg")):
                continue
            sections = registry_sections(self.file("registry.reg"))
            rows = stored_rows(sections.get(GAME_SECTION, []))
            if rows[0] is None:
                continue  # killed before the first game was stored
            # Every row value is there; the sent rows come first, each of four letters.
            self.assertNotIn(None, rows, attempt)
            sent = [row for row in rows if row]
            self.assertEqual(rows, sent + [""] * (10 - len(sent)), attempt)
            self.assertTrue(all(len(row) == 4 for row in sent), attempt)
            moves_seen.add(len(sent))
        self.assertFalse([name for name in os.listdir(self.home) if ".bad-" in name])
        self.assertTrue(moves_seen, "no run got as far as a stored game")


if __name__ == "__main__":
    cli.run_tests(sys.modules[__name__])
