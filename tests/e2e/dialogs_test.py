#!/usr/bin/env python3
"""The dialogs of a real headless run: Help and About open from the main menu and close with their
keys, the empty high-score table shows only its title, and names typed after won games (spaces,
accents, an empty name, too long a name, a close during the entry) reach the high-score file and
show in the table of the next run."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from pictures import read_bmp, read_shot

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

WHITE = (255, 255, 255)
HELP, ABOUT, TABLE = "104", "174", "402"
DONE, CANCEL, OK = "40032", "2", "1"


def count(rows, box, colour=WHITE):
    """Pixels inside box (x0, y0, x1, y1) that differ from colour."""
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if rows[y][x] != colour)


class Run:
    """The program headless with its script fed line by line through a pipe, so that the test can
    look at the screen and the files between steps. A shot is the point where all that was sent
    before it has run."""

    def __init__(self, binary, home, work, name):
        self.work, self.name, self.shots = work, name, 0
        self.trace_path = os.path.join(work, name + "-trace.txt")
        self.proc = subprocess.Popen([binary, "--headless", "--home", home, "--seed", "7", "--script", "-",
                                      "--trace", self.trace_path], stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def send(self, *lines):
        self.proc.stdin.write(("".join(line + "\n" for line in lines)).encode("utf-8"))
        self.proc.stdin.flush()

    def shot(self):
        self.shots += 1
        path = os.path.join(self.work, f"{self.name}-{self.shots}.png")
        self.send(f"shot {path}")
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.path.exists(path):
                with open(path, "rb") as f:
                    if f.read()[-8:-4] == b"IEND":
                        return read_shot(path)
            if self.proc.poll() is not None:
                break
            time.sleep(0.02)
        raise AssertionError(f"{self.name}: shot {self.shots} never came: {self.proc.stderr.read().decode()}")

    def trace(self):
        with open(self.trace_path, encoding="utf-8") as f:
            return [line.split()[1:] for line in f if line.strip()]

    def finish(self):
        self.proc.stdin.close()
        code = self.proc.wait(timeout=120)
        return code, self.trace()


def dialog_events(trace):
    return [" ".join(line) for line in trace if line[:1] == ["dialog"]]


def frames_while_open(trace):
    """present lines between a dialog's open and its close: the game must not draw over it."""
    inside, frames = False, 0
    for line in trace:
        if line[:1] == ["dialog"]:
            inside = line[2] == "open"
        elif line == ["present"] and inside:
            frames += 1
    return frames


def check_page(failures, what, rows, caption):
    """A full-screen dialog: white page, a caption band when it has one, the soft-key bar below
    with a label on its left key."""
    page = [rows[y][x] for y in range(20, 200) for x in range(0, 170)]
    if page.count(WHITE) < len(page) // 2:
        failures.append(f"{what}: the page is not white")
    if caption and rows[3][170] == WHITE:
        failures.append(f"{what}: no caption band")
    bar = rows[218][60]
    if bar == WHITE:
        failures.append(f"{what}: no soft-key bar")
    elif count(rows, (0, 205, 80, 218), bar) < 20:
        failures.append(f"{what}: the left soft key has no label")


def near(a, b):
    """Equal as the 16-bit screen keeps colours: the low bits of each channel are lost."""
    return all(abs(p - q) <= 8 for p, q in zip(a, b))


def where_whole(rows, picture):
    """The (x, y) at which every pixel of picture shows unscaled in the shot, or None."""
    width, height, pixels = picture
    for y in range(221 - height):
        for x in range(177 - width):
            if all(near(rows[y + j][x + i], pixels[j][i]) for j in range(height) for i in range(width)):
                return x, y
    return None


def keypad_picture(binary, work):
    """The help's keypad picture as the program exports it."""
    out = os.path.join(work, "export")
    done = subprocess.run([binary, "--export-resources", out], capture_output=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"--export-resources: exit code {done.returncode}")
    picture = read_bmp(os.path.join(out, "bitmap-158.bmp"))
    shutil.rmtree(out, ignore_errors=True)
    return picture


def help_and_about(binary, work, failures):
    with tempfile.TemporaryDirectory() as home:
        run = Run(binary, home, work, "help")
        run.send("key DOWN 2")
        menu = run.shot()
        run.send("key ACTION")
        top = run.shot()
        run.send("key SOFT2", "key BACK")  # the unlabelled key and Cancel leave Help open
        still = run.shot()
        run.send("key DOWN 40")
        end = run.shot()
        run.send("key SOFT1")
        after = run.shot()
        # About three times: its Cancel key, Back, and the action key close it.
        for key in ("SOFT1", "BACK", "ACTION"):
            run.send("key DOWN", "key ACTION")
            if key == "SOFT1":
                about = run.shot()
                run.send("key SOFT2")  # About has no right key
            run.send(f"key {key}", "key UP")
        code, trace = run.finish()
    if code != 0:
        failures.append(f"help and about: exit code {code}")
    expected = [f"dialog {HELP} open", f"dialog {HELP} close {DONE}"]
    for result in (DONE, CANCEL, OK):
        expected += [f"dialog {ABOUT} open", f"dialog {ABOUT} close {result}"]
    if dialog_events(trace) != expected:
        failures.append(f"help and about: dialogs {dialog_events(trace)}")
    if frames_while_open(trace):
        failures.append("help and about: frames were presented over an open dialog")
    check_page(failures, "help", top, caption=True)
    # The keypad picture explains the keys only when its labels can be read: it shows whole, at its
    # own size, with no text or icon over it.
    keypad = keypad_picture(binary, work)
    if (keypad[0], keypad[1]) != (140, 104):
        failures.append(f"help: the exported keypad picture is {keypad[0]} x {keypad[1]}")
    elif where_whole(top, keypad) is None:
        failures.append("help: the keypad picture does not show whole at its own size on the first page")
    check_page(failures, "about", about, caption=False)
    if still != top:
        failures.append("help: the right soft key or Back changed the page")
    if end == top or count(end, (0, 20, 170, 200)) < 100:
        failures.append("help: the page did not scroll to its end")
    if after != menu:
        failures.append("help: after closing, the screen is not the menu it came from")
    # The About page: the program icon at the top left and the texts beside and below it.
    if count(about, (0, 0, 30, 30)) < 50 or count(about, (40, 0, 170, 30)) < 50 or count(about, (0, 80, 170, 150)) < 100:
        failures.append("about: the icon or the texts are missing")


def empty_table(binary, work, failures):
    with tempfile.TemporaryDirectory() as home:
        run = Run(binary, home, work, "empty")
        run.send("key DOWN", "key ACTION")
        rows = run.shot()
        run.send("key SOFT1")
        code, trace = run.finish()
    if dialog_events(trace) != [f"dialog {TABLE} open", f"dialog {TABLE} close {DONE}"]:
        failures.append(f"empty table: dialogs {dialog_events(trace)}")
    check_page(failures, "empty table", rows, caption=False)
    if count(rows, (0, 0, 176, 14)) < 30:
        failures.append("empty table: no title")
    if count(rows, (0, 16, 176, 200)) != 0:
        failures.append("empty table: something besides the title shows")


def registry_value(home, name):
    with open(os.path.join(home, "registry.reg"), encoding="utf-8") as f:
        for line in f:
            found = re.match(r'"%s"="([^"]*)"' % re.escape(name), line.strip())
            if found:
                return found.group(1)
    return None


def win(run, home):
    """Plays the level-0 game on the screen to a win: the code is read from the saved game."""
    code = registry_value(home, "LS")
    assert code and len(code) == 4, f"no code in the saved game: {code}"
    palette, used = 0, set()
    for letter in code:
        colour = ord(letter) - ord("A")
        ups = (colour - palette) % 6
        if ups:
            run.send(f"key UP {ups}")
        run.send("key ACTION")
        used.add(colour)
        # A colour without a use left moves the palette cursor up to the next one that has one.
        palette = colour
        while palette in used and len(used) < 6:
            palette = (palette + 1) % 6
    run.send("key SOFT2")


def decode(line):
    """A line of the high-score file with the character shift undone (base 4)."""
    return "".join(chr(ord(c) + i + 4) for i, c in enumerate(line))


def read_table(home):
    with open(os.path.join(home, "Colvanta.dat"), encoding="utf-8", errors="surrogatepass") as f:
        lines = f.read().split("\n")[:-1]
    return [(decode(lines[i]), int(decode(lines[i + 1]))) for i in range(0, len(lines) - 1, 2)]


def name_entry(binary, work, failures):
    # What is typed after each win, and the name stored. The last entry is ended by closing the
    # program: the score keeps its placeholder.
    entries = [
        (["type Ann Lee"], "Ann Lee"),
        (["type Zoë Ångström"], "Zoë Ångstr"),
        (["key BACK"], ""),
        # Ten letters at most; Back deletes before the caret and never closes the entry.
        (["type Abcdefghijklm", "key BACK", "key LEFT", "key BACK", "type z"], "Abcdefgzi"),
        (["type Bob"], None),
    ]
    with tempfile.TemporaryDirectory() as home:
        run = Run(binary, home, work, "names")
        run.send("key ACTION", "key DOWN", "key ACTION")  # new game, very easy
        run.shot()
        for index, (keys, _) in enumerate(entries):
            win(run, home)
            rows = run.shot()
            if index == 0:
                # The field lies over row 1 with "???" selected: a coloured band behind the letters.
                band = rows[19][6]
                if band in (WHITE, (0, 0, 0)):
                    failures.append(f"name entry: the placeholder is not shown selected ({band})")
                check_page(failures, "name entry", rows, caption=False)
            run.send(*keys)
            if index < len(entries) - 1:
                run.send("key SOFT1", "key ACTION")  # Done, then the action key plays again
                run.shot()
        run.send("close")
        code, trace = run.finish()
        table = read_table(home)
        # A second run shows the table as it was written.
        second = Run(binary, home, work, "shown")
        second.send("key DOWN", "key ACTION")
        shown = second.shot()
        second.send("key SOFT1")
        second.finish()
    if code != 0:
        failures.append(f"name entry: exit code {code}")
    opened = [e for e in dialog_events(trace) if e == f"dialog {TABLE} open"]
    closed = [e.split()[-1] for e in dialog_events(trace) if e.startswith(f"dialog {TABLE} close")]
    if len(opened) != len(entries) or closed != [DONE] * (len(entries) - 1) + ["0"]:
        failures.append(f"name entry: dialogs {dialog_events(trace)}")
    names = sorted(name for name, _ in table)
    expected = sorted(name if name is not None else "???" for _, name in entries)
    if names != expected:
        failures.append(f"name entry: the file holds {names}, expected {expected}")
    scores = [score for _, score in table]
    if scores != sorted(scores, reverse=True) or min(scores, default=0) <= 0:
        failures.append(f"name entry: scores out of order or missing: {scores}")
    for i, (name, _) in enumerate(table):
        y = 18 + 16 * i
        name_pixels = count(shown, (5, y, 118, y + 11))
        score_pixels = count(shown, (120, y, 176, y + 11))
        if score_pixels < 20 or (name_pixels == 0) != (name == ""):
            failures.append(f"shown table: row {i} ({name!r}) shows name {name_pixels} / score {score_pixels} pixels")
    if count(shown, (0, 18 + 16 * len(table), 176, 200)) != 0:
        failures.append("shown table: rows below the last entry are not empty")


def main():
    args = cli.arguments()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for check in (help_and_about, empty_table, name_entry):
            try:
                check(args.binary, work, failures)
            except (AssertionError, OSError, subprocess.SubprocessError) as error:
                failures.append(f"{check.__name__}: {error}")
    for failure in failures:
        print("FAIL:", failure)
    print("dialogs:", "ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
