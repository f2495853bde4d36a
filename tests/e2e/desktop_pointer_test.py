#!/usr/bin/env python3
"""The desktop window in a real X server (Xvfb), played with real mouse clicks (xdotool):

- at scale 2 a whole game, from the title to the high-score dialog and past it, is won with the
  mouse alone, and after each stage the window shows exactly what the headless run's `shot`
  writes after the same taps; a long press sets a memo mark there too;
- in a window resized to a letterboxed shape the clicks land on the same screen pixels.

Exits 77 (skipped) when Xvfb or xdotool is not installed.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402
import desktop_x11 as dx  # noqa: E402
from player import Codes  # noqa: E402

SKIPPED = 77
SCALE = 2
SEED = 4242

# Screen points (see pointer_taps_test.py for where they come from).
MAIN_NEW_GAME = (88, 87)
LEVEL_0 = (88, 99)
BACK_LABEL = (10, 215)
OK_LABEL = (165, 215)
ROW_TOPS = [195, 179, 162]


def colour(i):
    return 150, 166 - 17 * i + 6


def hole(i, row):
    """A corner of the hole's 15 x 14 frame, a different one for each hole: a click the window
    maps a pixel off in any direction misses one of them."""
    left, top = 30 + 20 * i, ROW_TOPS[row]
    return (left + (14 if i in (1, 2) else 0), top + (13 if i in (2, 3) else 0))


def whole_game():
    """Stages of taps, each (name, [(point, held ms or None)]): a wrong row with a memo mark held
    on a colour, the winning row, then the high-score table's Done. The game's stages follow each
    other at once: the time bonus runs down in real time in the window, every five seconds."""
    code = Codes(SEED).code(0, 0)
    wrong = code[2:] + code[:2]
    taps = []
    for number, row in enumerate((wrong, code)):
        for slot, c in enumerate(row):
            taps += [(colour(c), None), (hole(slot, number), None)]
        if number == 0:
            taps.append((colour(wrong[0]), 700))
        taps.append((OK_LABEL, None))
    return [("title", []), ("level menu", [(MAIN_NEW_GAME, None)]), ("won", [(LEVEL_0, None)] + taps),
            ("high scores closed", [(BACK_LABEL, None)])]


LETTERBOX_STAGES = [
    ("title", []),
    ("level menu", [(MAIN_NEW_GAME, None)]),
    ("game menu", [(LEVEL_0, None), (colour(3), None), (hole(1, 0), None), (colour(5), None), (hole(3, 0), None),
                   (OK_LABEL, None), (BACK_LABEL, None)]),
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def headless_shots(binary, workdir, name, stages):
    lines, files = [], []
    for stage, taps in stages:
        for (x, y), held in taps:
            lines.append("tap %d %d%s" % (x, y, "" if held is None else " %d" % held))
        files.append(os.path.join(workdir, "%s-%s.png" % (name, stage.replace(" ", "-"))))
        lines.append("shot " + files[-1])
    script = os.path.join(workdir, name + ".txt")
    with open(script, "w") as handle:
        handle.write("\n".join(lines) + "\n")
    trace = os.path.join(workdir, name + "-headless-trace.txt")
    done = subprocess.run([binary, "--headless", "--script", script, "--trace", trace, "--seed", str(SEED),
                           "--home", os.path.join(workdir, name + "-headless-home")],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise RuntimeError("the headless run failed (%d): %s" % (done.returncode, done.stderr.strip()))
    with open(trace) as handle:
        return files, handle.read().splitlines()


def screen_at(values, width, left, top):
    """The handset screen shown at SCALE from (left, top) of the window, a pixel a block."""
    return [values[(top + y * SCALE + SCALE // 2) * width + left + x * SCALE + SCALE // 2]
            for y in range(220) for x in range(176)]


class Window:
    def __init__(self, xvfb, binary, home, trace):
        self.xvfb = xvfb
        env = {"SDL_AUDIODRIVER": "dummy"}
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":detect_leaks=0"
        self.process = subprocess.Popen(
            [binary, "--home", home, "--seed", str(SEED), "--scale", str(SCALE), "--trace", trace],
            env=xvfb.env(**env), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.id = xvfb.find_window("Colvanta", timeout=60)  # the first window of a loaded machine can be slow
        self.x = dx.X11(xvfb.display) if self.id else None
        self.left = self.top = 0

    def letterbox(self, width, height):
        self.xvfb.xdotool("windowsize", "--sync", str(self.id), str(width), str(height))
        self.left = (width - 176 * SCALE) // 2
        self.top = (height - 220 * SCALE) // 2

    def click(self, taps):
        """Clicks of the left button at the middle of screen pixels, a held one held for its ms;
        one xdotool run for them all, so they follow each other as fast as a player's."""
        args = []
        for point, held in taps:
            x = self.left + point[0] * SCALE + SCALE // 2
            y = self.top + point[1] * SCALE + SCALE // 2
            args += ["mousemove", "--window", str(self.id), "--sync", str(x), str(y)]
            if held is None:
                args += ["click", "1"]
            else:
                args += ["mousedown", "1", "sleep", "%.3f" % (held / 1000.0), "mouseup", "1"]
        if args:
            self.xvfb.xdotool(*args)

    def wait_for_screen(self, expected, timeout=8):
        deadline = time.monotonic() + timeout
        while True:
            width, _, values = self.x.pixels(self.id)
            picture = screen_at(values, width, self.left, self.top)
            if picture == expected or time.monotonic() > deadline:
                return picture
            time.sleep(0.1)

    def stop(self):
        if self.x:
            self.x.close()
        dx.stop_process(self.process, grace=10)


def play(xvfb, binary, workdir, name, stages, size=None):
    files, headless_trace = headless_shots(binary, workdir, name, stages)
    trace = os.path.join(workdir, name + "-window-trace.txt")
    window = Window(xvfb, binary, os.path.join(workdir, name + "-window-home"), trace)
    try:
        if not check(window.id is not None, "%s: no window titled Colvanta appeared" % name):
            return [], headless_trace
        if size:
            window.letterbox(*size)
        xvfb.xdotool("windowfocus", "--sync", str(window.id))
        for (stage, taps), shot in zip(stages, files):
            window.click(taps)
            _, _, expected = dx.read_png(shot)
            got = window.wait_for_screen(expected)
            wrong = [i for i in range(len(expected)) if got[i] != expected[i]]
            if not check(not wrong, "%s, %s: %d pixels differ from the headless shot, first at %s"
                         % (name, stage, len(wrong), wrong and (wrong[0] % 176, wrong[0] // 176))):
                break
    finally:
        window.stop()
    with open(trace) as handle:
        return handle.read().splitlines(), headless_trace


def events(trace):
    return [" ".join(line.split()[1:]) for line in trace]


def main():
    args = cli.arguments()
    missing = dx.missing_tools()
    if missing:
        print("SKIP: the desktop pointer checks need %s (apt-get install xvfb xdotool)" % " and ".join(missing))
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="colvanta-pointer-") as workdir:
        with dx.Xvfb() as xvfb:
            window_trace, headless_trace = play(xvfb, args.binary, workdir, "game", whole_game())
            check("dialog 402 open" in events(window_trace), "the won game offered no high-score table")
            for what in ("sound", "dialog"):
                seen = [e for e in events(window_trace) if e.startswith(what)]
                wanted = [e for e in events(headless_trace) if e.startswith(what)]
                check(seen[:len(wanted)] == wanted, "%s: %s in the window, %s headless" % (what, seen, wanted))
            # Wide enough for scale 3 but only tall enough for 2: bars on every side.
            play(xvfb, args.binary, workdir, "letterbox", LETTERBOX_STAGES, (176 * 3 + 41, 220 * 2 + 31))
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("desktop pointer: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
