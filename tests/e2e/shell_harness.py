"""What the shell's end-to-end tests share: running the real binary headless with a script, and
reading back its trace, its screenshots and its registry file. The screen is read against the
program's own pictures in res/: which screen is shown, which menu, and the line under its cursor.
The registry reader and the key rows are the shared player's (support/player.py).
Python standard library only."""

import os
import subprocess
import sys
import tempfile

from pictures import read_bmp, read_shot

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402
from player import colours_of, read_registry, row_keys  # noqa: E402

# Set by main() from the command line ctest gives every end-to-end test.
BINARY = None
SOURCE = None

# Where each menu sits: picture bitmap, picture (x, y, width, height), cursor over line 0, lines.
MENUS = {
    "main": (127, (35, 77, 100, 121), (40, 80), 6),
    "new game": (128, (40, 69, 107, 140), (45, 72), 7),
    "timed": (147, (40, 69, 107, 120), (45, 72), 6),
    "game": (129, (44, 78, 91, 120), (47, 81), 6),
    "options": (148, (35, 77, 92, 40), (40, 80), 2),
}
CURSOR_BITMAP = 124
BOARD_BITMAP = 104
KEY_COLOUR = (0xF9, 0x39, 0xC6)
LINE_STEP = 20

# Timers and sounds as the trace names them.
TIMER_CRAZY, TIMER_BONUS = "60010", "60011"
WAVE_START, WAVE_NEW_CODE, WAVE_WARNING, WAVE_LOST, WAVE_REFUSED = "135", "137", "138", "144", "146"
CRAZY_PERIOD = 3243


def same(a, b):
    """Equal as a native pixel keeps them: the top five bits of each channel."""
    return all((p & 0xF8) == (q & 0xF8) for p, q in zip(a, b))


class Screens:
    """Tells from a screenshot which screen is shown, using the program's own pictures."""

    def __init__(self, source):
        res = os.path.join(source, "res")
        _, _, self.board = read_bmp(os.path.join(res, f"bitmap-{BOARD_BITMAP}.bmp"))
        _, _, cursor = read_bmp(os.path.join(res, f"bitmap-{CURSOR_BITMAP}.bmp"))
        self.cursor = [(x, y, p) for y, row in enumerate(cursor[:15]) for x, p in enumerate(row[:96])
                       if p != KEY_COLOUR]
        self.pictures = {}
        for name, (bitmap, (x0, y0, w, h), (cx, cy), lines) in MENUS.items():
            _, _, rows = read_bmp(os.path.join(res, f"bitmap-{bitmap}.bmp"))
            # What the cursor covers on any line is left out: the rest shows whichever the line.
            covered = {(cx + x, cy + LINE_STEP * line + y) for line in range(lines) for x, y, _ in self.cursor}
            self.pictures[name] = [(x0 + x, y0 + y, p) for y, row in enumerate(rows[:h]) for x, p in
                                   enumerate(row[:w]) if p != KEY_COLOUR and (x0 + x, y0 + y) not in covered]

    def is_board(self, shot):
        # The board picture's frame shows along the left and bottom edges in every game.
        edge = [(0, y) for y in range(220)] + [(x, 219) for x in range(176)]
        return all(same(shot[y][x], self.board[y][x]) for x, y in edge)

    def cursor_line(self, shot, name):
        _, _, (cx, cy), lines = MENUS[name]
        found = [line for line in range(lines)
                 if all(same(shot[cy + LINE_STEP * line + y][cx + x], p) for x, y, p in self.cursor)]
        return found[0] if len(found) == 1 else None

    def state(self, shot):
        """'game', or (menu name, line under the cursor), or None when neither is recognised."""
        if self.is_board(shot):
            return "game"
        best, score = None, 0.0
        for name, pixels in self.pictures.items():
            share = sum(1 for x, y, p in pixels if same(shot[y][x], p)) / len(pixels)
            if share > score:
                best, score = name, share
        if score < 0.99:
            return None
        return best, self.cursor_line(shot, best)


class Run:
    """One headless run: exit code, stderr, trace as (ms, [words]), shots by name, home folder.
    The narrator's `say` lines are kept apart in `said` as (ms, text): the trace holds the game's
    own events, which these tests compare exactly, and the narrator's tests read what it says."""

    def __init__(self, returncode, stderr, trace, shots, home):
        self.returncode, self.stderr, self.trace, self.shots, self.home = returncode, stderr, trace, shots, home

    def events(self):
        return [" ".join(words) for _, words in self.trace]

    def after(self, ms):
        """The events stamped from ms on, as text."""
        return [" ".join(words) for t, words in self.trace if t >= ms]

    def at(self, ms):
        """The events stamped exactly ms, as text."""
        return [" ".join(words) for t, words in self.trace if t == ms]


def main():
    """Runs the calling test module's unittest cases against --binary, with --source for res/."""
    cli.run_tests(sys.modules[__name__], tests=sys.modules["__main__"])


def play(script, home=None, seed=7, display="565"):
    return run(BINARY, script, home, seed, display)


def run(binary, script, home=None, seed=7, display="565"):
    """Runs script (lines; "shot NAME" takes a bare name) in home (a fresh folder when None)."""
    with tempfile.TemporaryDirectory() as work:
        if home is None:
            home = os.path.join(work, "home")
        lines = []
        for line in script.strip().splitlines():
            words = line.split()
            if words and words[0] == "shot":
                line = f"shot {os.path.join(work, words[1] + '.png')}"
            lines.append(line)
        script_path = os.path.join(work, "script.txt")
        trace_path = os.path.join(work, "trace.txt")
        with open(script_path, "w") as f:
            f.write("\n".join(lines) + "\n")
        result = subprocess.run([binary, "--headless", "--home", home, "--seed", str(seed), "--display", display,
                                 "--script", script_path, "--trace", trace_path], capture_output=True, timeout=300)
        trace, said = [], []
        with open(trace_path) as f:
            for line in f:
                words = line.split()
                if len(words) > 1 and words[1] == "say":
                    said.append((int(words[0]), line.rstrip("\n").split(" ", 2)[2]))
                elif words:
                    trace.append((int(words[0]), words[1:]))
        shots = {}
        for line in lines:
            words = line.split()
            if words[0] == "shot" and os.path.exists(words[1]):
                shots[os.path.basename(words[1])[:-4]] = read_shot(words[1])
        run_record = Run(result.returncode, result.stderr.decode(errors="replace"), trace, shots, home)
        run_record.said = said
        # The home folder may go with the work folder: what the run left is read now.
        run_record.saved = read_registry(home)
        path = os.path.join(home, "registry.reg")
        run_record.registry_bytes = b""
        if os.path.exists(path):
            with open(path, "rb") as f:
                run_record.registry_bytes = f.read()
        return run_record


class Player:
    """Rows of colours entered with keys from the game screen (the shared player's key rows)."""

    def __init__(self, colours):
        self.colours = colours

    def row(self, colours):
        return row_keys(self.colours, colours)


letters_to_colours = colours_of
