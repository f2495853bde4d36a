#!/usr/bin/env python3
"""How long the desktop window takes to end after SIGTERM (a session ending), in several states,
against a floor measured in the same run: the same window in the same state ended with SIGKILL,
which is what the kernel and the X server need to take a process away and cannot be beaten. Each
state alternates a SIGTERM round and a SIGKILL round in a private Xvfb (no window manager).

    python3 bench/term_window.py --binary build/colvanta [--runs 5] [--pause]

--pause adds a timed game during the pause that shows the old code when a new one is drawn; the
game reaches it two minutes after it starts, so each of its rounds takes that long.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import desktop_x11 as dx  # noqa: E402

START_GAME = ["Return", "Down", "Return"]
ONE_MOVE = START_GAME + ["Return"] * 4 + ["F2"]
# New Game, Crazy Game (the sixth line), then the first level of the timed menu.
TIMED_GAME = ["Return", "Down", "Down", "Down", "Down", "Down", "Return", "Down", "Return"]
CRAZY_TIMER_KILLED = "timer kill 60010"  # the code's timer stops as the pause begins

STATES = [
    ("main menu", []),
    ("game after a move", ONE_MOVE),
    ("help over the game", ONE_MOVE + ["Escape", "Down", "Down", "Return"]),
    ("full screen", ONE_MOVE + ["F11"]),
]


def read(path):
    try:
        with open(path) as handle:
            return handle.read()
    except OSError:
        return ""


def one_round(xvfb, binary, workdir, keys, number, pause):
    """Starts a window, brings it into the state, ends it with the signal; seconds to its end."""
    home = os.path.join(workdir, "home-%d" % one_round.count)
    one_round.count += 1
    trace = home + "-trace.txt"
    process = subprocess.Popen([binary, "--home", home, "--seed", "7", "--scale", "2", "--trace", trace],
                               env=xvfb.env(SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = xvfb.find_window("Colvanta", timeout=60)
        if window is None:
            raise RuntimeError("no window appeared")
        xvfb.xdotool("windowfocus", "--sync", str(window))
        if keys:
            xvfb.xdotool("key", "--delay", "40", *keys)
        if pause:
            deadline = time.monotonic() + 200
            while CRAZY_TIMER_KILLED not in read(trace):
                if time.monotonic() > deadline:
                    raise RuntimeError("the timed game never reached its new code")
                time.sleep(0.05)
            time.sleep(0.5)  # well inside the pause
        else:
            time.sleep(0.7)  # the last key's frame is out
        start = time.monotonic()
        process.send_signal(number)
        process.wait(60)
        return time.monotonic() - start
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


one_round.count = 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--pause", action="store_true", help="also the timed game's new-code pause")
    args = parser.parse_args()
    missing = dx.missing_tools()
    if missing:
        print("needs %s" % " and ".join(missing))
        return 1
    states = [(name, keys, False) for name, keys in STATES]
    if args.pause:
        states.append(("a timed game's new-code pause", TIMED_GAME, True))
    with tempfile.TemporaryDirectory(prefix="colvanta-term-") as workdir, dx.Xvfb() as xvfb:
        for name, keys, pause in states:
            term, kill = [], []
            for _ in range(args.runs if not pause else 1):
                term.append(one_round(xvfb, args.binary, workdir, keys, signal.SIGTERM, pause))
                kill.append(one_round(xvfb, args.binary, workdir, keys, signal.SIGKILL, pause))
            median, floor = statistics.median(term), statistics.median(kill)
            print("term_window %-30s SIGTERM median %6.1f ms (%.1f-%.1f), SIGKILL floor %5.1f ms, ratio %5.1fx, "
                  "%d runs" % (name, 1000 * median, 1000 * min(term), 1000 * max(term), 1000 * floor,
                               median / floor, len(term)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
