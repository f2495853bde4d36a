#!/usr/bin/env python3
"""The desktop window in a real X server (Xvfb), driven with real key events (xdotool):

- the program opens a window titled "Colvanta" at the asked scale;
- after the same keys, the window shows exactly what the headless run's `shot` writes, each
  screen pixel a sharp block, and the same sounds are asked for in the same order;
- a second start with the same home folder exits 0 and brings the first window to the front;
- the close button ends the program with exit code 0, and so does the window destroyed from
  outside (saved, its socket removed), with and without a window manager;
- F11 and --fullscreen, with and without a window manager: the picture at the largest whole
  scale centred on black, and F11 back to the window it came from;
- a --scale too large for the desktop is cut to the largest that fits, said once; the window
  never shrinks below one whole scale;
- SIGTERM closes it in every state (menus, a game, a dialog, full screen, minimised) with the
  move kept;
- the window reopens where it closed (place, scale, full screen), with and without a window
  manager, unless the command line says otherwise or the place is off the display;
- the window draws without an OpenGL driver (no CPU-emulated GL behind a 176 x 220 picture);
- sound reaches an audio device, and no device or --mute is silence, never a failure;
- without a display the program says so in one line and exits 1;
- `cmake --install` puts the program, its desktop entry and its icon where a desktop looks, and
  its window module where the installed program finds it.

Exits 77 (skipped) when Xvfb or xdotool is not installed; without openbox the window-manager
half is left out with a note.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_x11 as dx  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

SKIPPED = 77
SCALE = 2
SEED = "4242"

# (script key, desktop key): the same press for the headless run and for xdotool. The desktop
# keys vary on purpose: every way to reach a handset key must give exactly that one key.
FIRST_MOVES = [
    ("ACTION", "Return"),     # main menu: New Game
    ("DOWN", "Down"),         # new-game menu: Very Easy
    ("ACTION", "KP_Enter"),   # the game starts
    ("ACTION", "space"),      # first colour into the first hole
    ("RIGHT", "Right"),
    ("DOWN", "Down"),
    ("ACTION", "Return"),
    ("SOFT2", "F2"),          # the row is not full: refused
    ("2", "KP_2"),            # memo marks
    ("5", "5"),
    ("RIGHT", "Right"),
    ("DOWN", "Down"),
    ("ACTION", "Return"),
    ("RIGHT", "Right"),
    ("DOWN", "Down"),
    ("ACTION", "Return"),
    ("SOFT2", "F2"),          # the row is submitted
    ("POUND", "shift+3"),     # give up: the code shows
]
NEXT_GAME = [
    ("STAR", "shift+8"),      # the next game; never also the digit 8
    ("8", "8"),
    ("DOWN", "Down"),
    ("5", "KP_5"),
]
START_GAME = FIRST_MOVES[:3]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


def headless_run(binary, workdir, shots):
    """Runs the moves headless; returns the shot files and the trace lines."""
    home = os.path.join(workdir, "headless-home")
    lines, files = [], []
    for index, moves in enumerate(shots):
        lines += ["key %s" % key for key, _ in moves]
        files.append(os.path.join(workdir, "headless-%d.png" % index))
        lines.append("shot %s" % files[-1])
    script = os.path.join(workdir, "moves.txt")
    with open(script, "w") as handle:
        handle.write("\n".join(lines) + "\n")
    trace = os.path.join(workdir, "headless-trace.txt")
    done = subprocess.run([binary, "--headless", "--script", script, "--trace", trace, "--home", home,
                           "--seed", SEED], capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise RuntimeError("the headless run failed (%d): %s" % (done.returncode, done.stderr.strip()))
    with open(trace) as handle:
        return files, handle.read().splitlines()


def sounds(trace_lines):
    return [line.split()[2] for line in trace_lines if len(line.split()) == 3 and line.split()[1] == "sound"]


def read_lines(path):
    try:
        with open(path) as handle:
            return handle.read().splitlines()
    except OSError:
        return []


class Window:
    """One windowed run of the program on the X server."""

    def __init__(self, xvfb, binary, home, trace, extra_args=(), scale=SCALE, **env):
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        # Under the address sanitizer: the GL driver that SDL loads for the X server, and the
        # desktop-bus library, keep allocations that the leak check can no longer attribute once
        # they are unloaded at exit. The host's own memory is leak-checked by its unit tests.
        if "ASAN_OPTIONS" in os.environ:
            env.setdefault("ASAN_OPTIONS", os.environ["ASAN_OPTIONS"] + ":detect_leaks=0")
        self.xvfb = xvfb
        self.trace = trace
        args = [binary, "--home", home, "--seed", SEED, *(["--scale", str(scale)] if scale else []),
                "--trace", trace, *extra_args]
        self.process = subprocess.Popen(args, env=xvfb.env(**env),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        # A loaded machine (the whole suite in parallel) may take long to start a program.
        self.id = xvfb.find_window("Colvanta", timeout=60)
        self.x = dx.X11(xvfb.display) if self.id else None

    def opened(self):
        return self.id is not None

    def focus(self):
        self.xvfb.xdotool("windowfocus", "--sync", str(self.id))

    def press(self, moves):
        self.focus()
        self.xvfb.xdotool("key", "--delay", "40", *[key for _, key in moves])

    def screen(self):
        width, height, values = self.x.pixels(self.id)
        return dx.scale_down(width, height, values, SCALE)

    def wait_for_screen(self, expected, timeout=8):
        """Polls until the window shows expected; returns the last picture seen."""
        deadline = time.monotonic() + timeout
        while True:
            picture = self.screen()
            if picture[2] == expected or time.monotonic() > deadline:
                return picture
            time.sleep(0.1)

    def close(self, timeout=15):
        """The close button; returns the exit code (None if it did not end)."""
        self.x.ask_to_close(self.id)
        return self.wait(timeout)

    def wait(self, timeout):
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        return self.process.returncode

    def stop(self):
        if self.x:
            self.x.close()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def compare_screen(window, expected_file, what):
    width, height, expected = dx.read_png(expected_file)
    got_width, got_height, got, blurred = window.wait_for_screen(expected)
    if not check((got_width, got_height) == (width, height),
                 "%s: the window shows %dx%d screen pixels, not %dx%d" % (what, got_width, got_height, width, height)):
        return
    check(blurred == 0, "%s: %d screen pixels are not sharp %dx%d blocks" % (what, blurred, SCALE, SCALE))
    wrong = [i for i in range(len(expected)) if got[i] != expected[i]]
    if wrong:
        first = wrong[0]
        check(False, "%s: %d pixels differ from the headless shot, first at %d,%d: %06x instead of %06x"
              % (what, len(wrong), first % width, first // width, got[first], expected[first]))


def wait_until(predicate, timeout=10):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)
    return True


def opened(window, what):
    if window.opened():
        return True
    window.stop()
    return check(False, "%s: no window titled Colvanta appeared: %s" % (what, window.process.stderr.read().strip()))


def play_and_compare(xvfb, binary, workdir):
    shot_files, headless_trace = headless_run(binary, workdir, [[], FIRST_MOVES, NEXT_GAME])
    home = os.path.join(workdir, "window-home")
    trace = os.path.join(workdir, "window-trace.txt")
    window = Window(xvfb, binary, home, trace)
    cover = None
    try:
        if not opened(window, "the game"):
            return
        _, _, width, height = window.x.geometry(window.id)
        check((width, height) == (176 * SCALE, 220 * SCALE),
              "--scale %d: the window is %dx%d" % (SCALE, width, height))
        window.focus()
        compare_screen(window, shot_files[0], "first frame")
        window.press(FIRST_MOVES)
        compare_screen(window, shot_files[1], "after the first moves")

        # A second start with the same home folder: exit 0, and the first window comes forward
        # from under another window.
        on_top = lambda: window.x.children()[-1] == window.id  # noqa: E731
        covered = False
        if shutil.which("xmessage"):
            cover = subprocess.Popen(["xmessage", "-geometry", "1280x1024+0+0", "covering the game"],
                                     env=xvfb.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            covered = wait_until(lambda: not on_top())
        second = subprocess.run([binary, "--home", home, "--scale", str(SCALE)],
                                env=xvfb.env(SDL_AUDIODRIVER="dummy"), capture_output=True, text=True, timeout=30)
        check(second.returncode == 0, "a second start exited %d: %s" % (second.returncode, second.stderr.strip()))
        check(wait_until(lambda: any(line.split()[1:] == ["raise"] for line in read_lines(trace))),
              "the running copy did not hear the second start (no raise in its trace)")
        if covered:
            check(wait_until(on_top), "the running window did not come to the front")
        else:
            print("note: no xmessage (x11-utils) covered the window; the stacking was not checked")
        if cover:
            cover.kill()
            cover.wait()
            cover = None

        window.press(NEXT_GAME)
        compare_screen(window, shot_files[2], "after the next game's first keys")

        code = window.close()
        check(code == 0, "the close button ended the program with %s" % code)
        window_trace = read_lines(trace)
        check(window_trace[-1:] and window_trace[-1].split()[1:] == ["exit", "0"],
              "the trace does not end with exit 0: %s" % window_trace[-1:])
        check(sounds(window_trace) == sounds(headless_trace),
              "sounds %s in the window, %s headless" % (sounds(window_trace), sounds(headless_trace)))
        check(len(sounds(headless_trace)) >= 3,
              "the moves asked for too few sounds to show their order: %s" % sounds(headless_trace))
    finally:
        if cover:
            cover.kill()
            cover.wait()
        window.stop()


def screen_box(xvfb):
    """Where full screen shows the handset screen: the largest whole scale, centred."""
    width, height = xvfb.size
    whole = min(width // 176, height // 220)
    return ((width - 176 * whole) // 2, (height - 220 * whole) // 2, 176 * whole, 220 * whole), whole


def shows_first_frame(window, expected, full, box, whole):
    """Whether the window shows the first frame: at SCALE from its corner, or full screen at
    `whole` inside box with black all round."""
    width, height, values = window.x.pixels(window.id)
    if not full:
        return (width, height) == (176 * SCALE, 220 * SCALE) and \
            dx.scale_down(width, height, values, SCALE)[2] == expected
    if (width, height) != window.xvfb.size:
        return False
    inside = dx.crop(width, values, box)
    if dx.scale_down(box[2], box[3], inside, whole)[2] != expected:
        return False
    x0, y0, w, h = box
    return all(values[y * width + x] == 0 for y in range(height) for x in range(0, width, 7)
               if not (x0 <= x < x0 + w and y0 <= y < y0 + h))


def full_screen(xvfb, binary, workdir, first_frame, manager):
    """F11 three times from a window, and from --fullscreen: each press shows the other state."""
    name = "with a window manager" if manager else "without a window manager"
    box, whole = screen_box(xvfb)
    _, _, expected = dx.read_png(first_frame)
    for tag, extra, full in (("f11", [], False), ("start", ["--fullscreen"], True)):
        what = "%s, %s" % (name, "--fullscreen" if full else "F11")
        home = os.path.join(workdir, "home-full-%s-%s" % (tag, "wm" if manager else "bare"))
        window = Window(xvfb, binary, home, os.path.join(home + "-trace.txt"), extra)
        try:
            if not opened(window, what):
                continue
            where = None
            for press in range(4):
                state = "full screen" if full else "windowed"
                # A busy machine may take a while to move, resize and redraw a full-screen window.
                if not check(wait_until(lambda: shows_first_frame(window, expected, full, box, whole), timeout=30),
                             "%s: after %d presses of F11 the window is not %s as it should be (geometry %r)"
                             % (what, press, state, window.x.geometry(window.id))):
                    break
                if not full:
                    position = window.x.geometry(window.id)[:2]
                    check(where is None or position == where,
                          "%s: F11 brought the window back at %r, not where it was, %r" % (what, position, where))
                    where = position
                if press < 3:
                    window.press([("", "F11")])
                    full = not full
            check(window.close() == 0, "%s: the program did not close with 0" % what)
        finally:
            window.stop()


def destroyed_from_outside(xvfb, binary, workdir, manager):
    """A window destroyed instead of asked to close (xdotool windowclose, as a task bar or the end
    of a session may do it) is a close: the move is saved, the socket removed, exit 0, with or
    without a window manager (which had framed the window, so its unmapping was already told)."""
    name = "with a window manager" if manager else "without a window manager"
    home = os.path.join(workdir, "home-destroyed-%s" % ("wm" if manager else "bare"))
    trace = home + "-trace.txt"
    window = Window(xvfb, binary, home, trace)
    try:
        if not opened(window, "window destroyed " + name):
            return
        window.press(START_GAME + [("ACTION", "Return")])
        check(wait_until(lambda: "135" in sounds(read_lines(trace))),
              "window destroyed %s: the game did not start" % name)
        xvfb.xdotool("windowclose", str(window.id))
        code = window.wait(15)
        if code is None:
            window.stop()
        stderr = window.process.stderr.read()
        check(code == 0, "the window destroyed from outside %s ended the program with %s: %s"
              % (name, code, stderr.strip()))
        check("X Error" not in stderr, "%s: an X error was reported: %s" % (name, stderr.strip()))
        lines = read_lines(trace)
        check(lines[-1:] and lines[-1].split()[1:] == ["exit", "0"],
              "%s: the trace does not end with exit 0: %s" % (name, lines[-1:]))
        check(not os.path.exists(os.path.join(home, "colvanta.sock")), "%s: the socket was left behind" % name)
        saved = "\n".join(read_lines(os.path.join(home, "registry.reg")))
        check('"L0"=' in saved and '"Level"=' in saved, "%s: the game was not saved: %r" % (name, saved))
    finally:
        window.stop()


def remembered_place(xvfb, binary, workdir, manager):
    """The window opens where it was when the last run closed: its place, its whole scale (from a
    size off the scale), and full screen, which F11 leaves for that place; --scale wins over the
    remembered scale; a remembered place off every display, or a scale the desktop no longer
    fits, opens as a first start would, without a word."""
    name = "with a window manager" if manager else "without a window manager"
    home = os.path.join(workdir, "home-place-%s" % ("wm" if manager else "bare"))
    settings = os.path.join(home, "settings.ini")

    def start(what, scale=None, extra=()):
        window = Window(xvfb, binary, home, home + "-trace.txt", extra, scale=scale)
        if not opened(window, "%s, %s" % (name, what)):
            return None
        return window

    def shape(window):
        return tuple(window.x.position(window.id)) + tuple(window.x.geometry(window.id)[2:])

    def settled(window, wanted):
        return wait_until(lambda: shape(window) == wanted, timeout=20)

    window = start("moved and resized", scale=2)
    if window is None:
        return
    try:
        xvfb.xdotool("windowmove", str(window.id), "100", "150")
        xvfb.xdotool("windowsize", str(window.id), str(176 * 3 + 10), str(220 * 3 + 5))
        check(wait_until(lambda: tuple(window.x.geometry(window.id)[2:]) == (176 * 3 + 10, 220 * 3 + 5)),
              "%s: the window was not resized" % name)
        left = shape(window)[:2]
        # A termination signal closes as the close button does: the place is kept either way.
        window.process.terminate()
        check(window.wait(15) == 0, "%s: SIGTERM did not end the program with 0" % name)
    finally:
        window.stop()
    check("window-scale=3\n" in "\n".join(read_lines(settings)) + "\n",
          "%s: the settings file does not keep scale 3: %r" % (name, read_lines(settings)))

    window = start("reopened")
    if window is None:
        return
    try:
        check(settled(window, left + (176 * 3, 220 * 3)),
              "%s: the window reopened as %r, not at %r with scale 3" % (name, shape(window), left))
        window.press([("", "F11")])
        check(wait_until(lambda: tuple(window.x.geometry(window.id)[2:]) == xvfb.size, timeout=30),
              "%s: F11 did not make the window full screen" % name)
        check(window.close() == 0, "%s: the full-screen window did not close with 0" % name)
    finally:
        window.stop()

    window = start("reopened full screen")
    if window is None:
        return
    try:
        check(wait_until(lambda: tuple(window.x.geometry(window.id)[2:]) == xvfb.size, timeout=30),
              "%s: the window closed full screen did not reopen full screen: %r" % (name, shape(window)))
        window.press([("", "F11")])
        check(settled(window, left + (176 * 3, 220 * 3)),
              "%s: F11 after a full-screen start went to %r, not to the remembered %r with scale 3"
              % (name, shape(window), left))
        check(window.close() == 0, "%s: the program did not close with 0" % name)
    finally:
        window.stop()

    window = start("with --scale 2", scale=2)
    if window is None:
        return
    try:
        check(settled(window, left + (176 * 2, 220 * 2)),
              "%s: --scale 2 opened %r, not scale 2 at the remembered place %r" % (name, shape(window), left))
        check(window.close() == 0, "%s: the program did not close with 0" % name)
    finally:
        window.stop()

    # Written by hand: a place on no display (one taken away since) and a scale too large for this one.
    with open(settings, "w") as handle:
        handle.write("window-scale=9\nwindow-x=5000\nwindow-y=-3000\nwindow-fullscreen=0\n")
    window = start("a place off the display")
    if window is None:
        return
    try:
        width, height = 176 * 4, 220 * 4
        check(wait_until(lambda: shape(window)[2:] == (width, height)),
              "%s: a remembered scale 9 opened %r, not the largest that fits (4)" % (name, shape(window)))
        x, y = shape(window)[:2]
        check(0 <= x and x + width <= xvfb.size[0] and 0 <= y and y + height <= xvfb.size[1],
              "%s: a place off the display opened the window at %r, off the screen" % (name, (x, y)))
        check(window.close() == 0, "%s: the program did not close with 0" % name)
        said = [line for line in window.process.stderr.read().splitlines() if line.strip()]
        check(said == [], "%s: a remembered scale cut down or a place not taken was said: %r" % (name, said))
    finally:
        window.stop()


# The first row submitted: the move a termination signal must not lose.
ONE_MOVE = START_GAME + [("ACTION", "Return")] * 4 + [("SOFT2", "F2")]
# (state, desktop keys after the move or "minimise", whether a row was played first)
SIGNALLED_STATES = [
    ("the main menu", [], False),
    ("a game after a move", [], True),
    ("the game menu", ["Escape"], True),
    ("help over the game", ["Escape", "Down", "Down", "Return"], True),
    ("full screen", ["F11"], True),
    ("minimised", "minimise", True),
]


def first_row(home):
    """The first row of the saved game, "" when none is saved."""
    for line in read_lines(os.path.join(home, "registry.reg")):
        if line.startswith('"L0"="'):
            return line[len('"L0"="'):].rstrip('"')
    return ""


def terminated_in_every_state(xvfb, binary, workdir, manager):
    """SIGTERM (a session ending) closes the window in every state as its close button does: exit
    0, the trace ends with exit 0, and the move played is in the saved game."""
    name = "with a window manager" if manager else "without a window manager"
    for state, keys, played in SIGNALLED_STATES:
        if keys == "minimise" and not manager:
            continue  # only a window manager minimises a window
        what = "%s, %s" % (name, state)
        home = os.path.join(workdir, "home-term-%s-%s" % ("wm" if manager else "bare", state.replace(" ", "-")))
        trace = home + "-trace.txt"
        window = Window(xvfb, binary, home, trace)
        try:
            if not opened(window, what):
                continue
            if played:
                window.press(ONE_MOVE)
                if not check(wait_until(lambda: first_row(home) != ""), "%s: the move was not saved" % what):
                    continue
            row = first_row(home)
            if keys == "minimise":
                xvfb.xdotool("windowminimize", "--sync", str(window.id))
                check(wait_until(lambda: any(line.split()[1:] == ["gx", "Suspend"] for line in read_lines(trace))),
                      "%s: the game did not hear it was minimised" % what)
            elif keys:
                window.press([("", key) for key in keys])
                time.sleep(0.5)
            window.process.terminate()
            code = window.wait(15)
            check(code == 0, "%s: SIGTERM ended the program with %s" % (what, code))
            lines = read_lines(trace)
            check(lines[-1:] and lines[-1].split()[1:] == ["exit", "0"],
                  "%s: the trace does not end with exit 0: %s" % (what, lines[-1:]))
            check(first_row(home) == row, "%s: the saved row %r became %r" % (what, row, first_row(home)))
        finally:
            window.stop()


def window_size_rules(xvfb, binary, workdir, manager):
    """--scale 9 does not fit 1280 x 1024: the largest that does (4) is used and said so once; the
    window comes back to one whole scale when something shrinks it; no OpenGL driver is loaded."""
    name = "with a window manager" if manager else "without a window manager"
    home = os.path.join(workdir, "home-size-%s" % ("wm" if manager else "bare"))
    window = Window(xvfb, binary, home, home + "-trace.txt", scale=9)
    try:
        if not opened(window, "--scale 9"):
            return
        _, _, width, height = window.x.geometry(window.id)
        check((width, height) == (176 * 4, 220 * 4), "%s: --scale 9 opened a %dx%d window" % (name, width, height))
        if "SDL_RENDER_DRIVER" not in os.environ:
            with open("/proc/%d/maps" % window.process.pid) as handle:
                drivers = sorted({line.split()[-1] for line in handle if "_dri.so" in line or "libGL" in line})
            check(not drivers, "%s: the window loaded OpenGL drivers: %s" % (name, drivers))
        xvfb.xdotool("windowsize", str(window.id), "60", "60")
        check(wait_until(lambda: tuple(window.x.geometry(window.id)[2:]) == (176, 220)),
              "%s: shrunk to 60x60 the window stays %r" % (name, window.x.geometry(window.id)[2:]))
        code = window.close()
        check(code == 0, "%s: --scale 9 ended with %s" % (name, code))
        notices = [line for line in window.process.stderr.read().splitlines() if line.strip()]
        check(len(notices) == 1 and "--scale 9" in notices[0] and "--scale 4" in notices[0],
              "%s: --scale 9 should be reported once, was %r" % (name, notices))
    finally:
        window.stop()


def sound_devices(xvfb, binary, workdir):
    # The disk driver writes what it plays to a file: the start sound must reach it, and with
    # --mute or without a driver no device may be opened and the game still plays and closes.
    # Without a device it is said once, in the program's words: ALSA without a sound card writes
    # lines of its own while SDL looks, unless the program quiets it.
    cases = [
        ("a device", "disk", [], "disk", True),
        ("--mute", "mute", ["--mute"], "disk", False),
        ("no device", "none", [], "no-such-driver", False),
        ("ALSA without a card", "alsa", [], "alsa", None if os.path.exists("/dev/snd") else False),
    ]
    for name, tag, extra_args, driver, audible in cases:
        output = os.path.join(workdir, "audio-%s.raw" % tag)
        trace = os.path.join(workdir, "trace-%s.txt" % tag)
        window = Window(xvfb, binary, os.path.join(workdir, "home-" + tag), trace, extra_args,
                        SDL_AUDIODRIVER=driver, SDL_DISKAUDIOFILE=output)
        try:
            if not opened(window, name):
                continue
            window.press(START_GAME)
            check(wait_until(lambda: "135" in sounds(read_lines(trace))),
                  "%s: the game did not ask for its start sound" % name)

            def heard():
                if not os.path.exists(output):
                    return False
                with open(output, "rb") as handle:
                    return len(set(handle.read())) > 1  # silence is one byte value over and over

            if audible:
                check(wait_until(heard), "%s: the start sound never reached the audio device" % name)
            elif audible is False:
                time.sleep(0.5)
                check(not os.path.exists(output), "%s: an audio device was opened" % name)
            code = window.close()
            check(code == 0, "%s: the program ended with %s" % (name, code))
            said = window.process.stderr.read().splitlines()
            check(not any(line.startswith("ALSA lib") for line in said), "%s: ALSA spoke: %s" % (name, said))
            if audible is not None:
                ours = [line for line in said if line.startswith("colvanta: no sound device could be opened")]
                missing = audible is False and extra_args != ["--mute"]
                check(len(ours) == (1 if missing else 0), "%s: said %s" % (name, said))
        finally:
            window.stop()


def no_display(binary, workdir):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    try:
        done = subprocess.run([binary, "--home", os.path.join(workdir, "h-nodisplay")], env=env,
                              capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        check(False, "without a display the program did not end")
        return
    check(done.returncode == 1, "without a display the program exited %d" % done.returncode)
    lines = done.stderr.strip().splitlines()
    check(len(lines) == 1 and lines[0].strip(), "without a display it said %r, not one line" % done.stderr)


def installation(binary, workdir):
    build = os.path.dirname(os.path.abspath(binary))
    if not os.path.exists(os.path.join(build, "cmake_install.cmake")):
        print("note: %s has no install rules; installation not checked" % build)
        return
    prefix = os.path.join(workdir, "installed")
    done = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, text=True,
                          timeout=120)
    if not check(done.returncode == 0, "cmake --install failed: %s" % done.stderr.strip()):
        return
    program = os.path.join(prefix, "bin", "colvanta")
    check(os.access(program, os.X_OK), "no bin/colvanta after installing")
    # The installed program finds its window module where the installation put it: without a
    # display, SDL in that module is what refuses.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    done = subprocess.run([program, "--home", os.path.join(workdir, "h-installed")], env=env, capture_output=True,
                          text=True, timeout=30)
    check(done.returncode == 1 and "cannot open a window" in done.stderr,
          "the installed program without a display: %d, %r" % (done.returncode, done.stderr))
    entry = read_lines(os.path.join(prefix, "share", "applications", "colvanta.desktop"))
    for wanted in ("[Desktop Entry]", "Type=Application", "Name=Colvanta", "Exec=colvanta", "Icon=colvanta"):
        check(wanted in entry, "the installed desktop entry lacks %s" % wanted)
    for size in (16, 32):
        icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "colvanta.png")
        if check(os.path.exists(icon), "no %dx%d icon installed" % (size, size)):
            width, height, values = dx.read_png(icon)
            check((width, height) == (size, size), "the %d-pixel icon is %dx%d" % (size, width, height))
            check(len(set(values)) > 2, "the %d-pixel icon is blank" % size)


def main():
    args = cli.arguments()
    with tempfile.TemporaryDirectory(prefix="colvanta-window-") as workdir:
        no_display(args.binary, workdir)
        installation(args.binary, workdir)
        missing = dx.missing_tools()
        if missing:
            print("SKIP: the desktop window checks need %s (apt-get install xvfb xdotool x11-utils)"
                  % " and ".join(missing))
            return SKIPPED if not failures else 1
        with dx.Xvfb() as xvfb:
            play_and_compare(xvfb, args.binary, workdir)
            sound_devices(xvfb, args.binary, workdir)
            destroyed_from_outside(xvfb, args.binary, workdir, manager=False)
            first_frame = headless_run(args.binary, workdir, [[]])[0][0]
            full_screen(xvfb, args.binary, workdir, first_frame, manager=False)
            window_size_rules(xvfb, args.binary, workdir, manager=False)
            remembered_place(xvfb, args.binary, workdir, manager=False)
            terminated_in_every_state(xvfb, args.binary, workdir, manager=False)
        if dx.WindowManager.available():
            with dx.Xvfb() as xvfb, dx.WindowManager(xvfb):
                destroyed_from_outside(xvfb, args.binary, workdir, manager=True)
                full_screen(xvfb, args.binary, workdir, first_frame, manager=True)
                window_size_rules(xvfb, args.binary, workdir, manager=True)
                remembered_place(xvfb, args.binary, workdir, manager=True)
                terminated_in_every_state(xvfb, args.binary, workdir, manager=True)
        else:
            print("note: no %s installed; full screen and sizes were checked without a window manager only"
                  % dx.WINDOW_MANAGER)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("desktop window: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
