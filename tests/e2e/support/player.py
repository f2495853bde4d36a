"""A player for the headless program, shared by the kill and soak tests.

It drives one run through a script fed line by line into standard input and keeps its own model
of what the program shows: the menus and their cursors, the game screen (rows, slot and palette
cursors, colour uses), the hidden codes and, in a challenge, the score. The model only chooses
keys; what the program did is read back at barriers (a `shot` the player waits for), from the
registry file, the high-score file and the trace, and checked there.

Codes: the program's random source is the standard 32-bit Mersenne Twister seeded with --seed,
and only code generation draws from it, four values a code. The player draws the same values, so
it knows every code before the program makes it; a stored code that differs from the one the seed
gives is reported.

Python 3 standard library only.
"""
import collections
import functools
import itertools
import os
import re
import subprocess
import time

HEADER = "Windows Registry Editor Version 5.00"
GAME_KEY = "HKEY_CURRENT_USER\\Software\\Brenholt\\Colvanta"
PNG_END = b"IEND\xaeB`\x82"

# Level: colours, uses of a colour per row, start credit, wrong-row penalty, abandon penalty.
LEVELS = {
    0: (6, 1, 500, 50, 200),
    1: (7, 1, 1000, 100, 200),
    2: (8, 1, 2000, 200, 500),
    3: (6, 2, 4000, 400, 500),
}
START_BONUS = {0: 100, 1: 200, 2: 400, 3: 400}
TIMED_MULTIPLIER = {0: 1.2, 1: 1.5, 2: 1.8, 3: 2.0}
LEVEL_SCORES = (3500, 8500, 18500)  # a challenge earns levels 1, 2 and 3
CRAZY_PERIOD, CRAZY_TICKS, NEW_CYCLE_PAUSE = 3243, 37, 4500

WAVE_START, WAVE_NEW_CODE, WAVE_FOUND, WAVE_LOST, WAVE_REFUSED = 135, 137, 140, 144, 146
HIGH_SCORES_DIALOG, HELP_DIALOG, ABOUT_DIALOG, STATISTICS_DIALOG = 402, 104, 174, 421


class Mt19937:
    """std::mt19937 seeded with one 32-bit value."""

    def __init__(self, seed):
        self.state = [seed & 0xFFFFFFFF]
        for i in range(1, 624):
            previous = self.state[-1]
            self.state.append((1812433253 * (previous ^ (previous >> 30)) + i) & 0xFFFFFFFF)
        self.index = 624

    def next(self):
        if self.index >= 624:
            for i in range(624):
                y = (self.state[i] & 0x80000000) | (self.state[(i + 1) % 624] & 0x7FFFFFFF)
                value = self.state[(i + 397) % 624] ^ (y >> 1)
                self.state[i] = value ^ 0x9908B0DF if y & 1 else value
            self.index = 0
        y = self.state[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        return (y ^ (y >> 18)) & 0xFFFFFFFF


class Codes:
    """The codes a seed gives, in the order the program makes them."""

    def __init__(self, seed):
        self.source = Mt19937(seed)
        self.values = []

    def code(self, index, level):
        while len(self.values) < 4 * (index + 1):
            self.values.append(self.source.next())
        colours, uses = LEVELS[level][0], LEVELS[level][1]
        left, picked, code = list(range(colours)), [0] * colours, []
        for value in self.values[4 * index:4 * index + 4]:
            k = value % len(left)
            code.append(left[k])
            if uses == 2 and picked[k] != 1:
                picked[k] = 1
            else:
                del left[k]
                del picked[k]
        return code


def letters(row):
    return "".join(chr(ord("A") + c) for c in row)


def colours_of(text):
    return [ord(c) - ord("A") for c in text]


# --- the files the program keeps -------------------------------------------------------------

QUOTED = r'"((?:[^"\\]|\\["\\])*)"'
VALUE_LINE = re.compile(r'^(@|' + QUOTED + r')=(?:dword:([0-9a-f]{8})|' + QUOTED +
                        r'|hex\(([0-9a-f]+)\):((?:[0-9a-f]{2}(?:,[0-9a-f]{2})*)?))$')


def unquote(text):
    return re.sub(r'\\(["\\])', r"\1", text)


def parse_registry(data):
    """The sections of a registry file as {key path: {name: value}}: a dword as int, a string as
    str, anything else as (type, bytes). Raises ValueError for any line out of the format."""
    text = data.decode("utf-8")
    if not text.endswith("\n"):
        raise ValueError("the last line has no line end")
    lines = text.split("\n")[:-1]
    if not lines or lines[0] != HEADER:
        raise ValueError("no header")
    sections, current = {}, None
    for line in lines[1:]:
        if not line:
            continue
        if line.startswith("["):
            if not line.endswith("]"):
                raise ValueError("bad section line %r" % line)
            current = sections.setdefault(line[1:-1], {})
            continue
        found = VALUE_LINE.match(line)
        if current is None or not found:
            raise ValueError("bad value line %r" % line)
        name = "" if found.group(1) == "@" else unquote(found.group(2))
        if found.group(3) is not None:
            current[name] = int(found.group(3), 16)
        elif found.group(4) is not None:
            current[name] = unquote(found.group(4))
        else:
            current[name] = (int(found.group(5), 16), bytes.fromhex(found.group(6).replace(",", "")))
    return sections


def read_registry(home):
    """The game's values, {} when there is no file yet."""
    path = os.path.join(home, "registry.reg")
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        return parse_registry(f.read()).get(GAME_KEY, {})


def unshift(text):
    return "".join(chr((ord(c) + i + 4) & 0xFFFF) for i, c in enumerate(text))


def parse_high_scores(data):
    """[(name, score)] of a high-score file; raises ValueError when it is not a whole table."""
    text = data.decode("utf-8", "surrogatepass")
    if text == "":
        return []
    if not text.endswith("\n"):
        raise ValueError("the last line has no line end")
    lines = text.split("\n")[:-1]
    if len(lines) % 2 != 0 or len(lines) > 20:
        raise ValueError("%d lines" % len(lines))
    table = []
    for i in range(0, len(lines), 2):
        score = unshift(lines[i + 1])
        if not re.fullmatch(r"\d+", score):
            raise ValueError("score line %r" % score)
        table.append((unshift(lines[i]), int(score)))
    return table


def read_high_scores(home):
    path = os.path.join(home, "Colvanta.dat")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return parse_high_scores(f.read())


def saved_game_offered(values):
    """Whether a start with these values offers the saved game in the main menu."""
    level = values.get("Level")
    if not isinstance(level, int) or level == 100:
        return False
    rows = [values.get("L%d" % i) for i in range(10)]
    return not all(isinstance(r, str) and len(r) >= 4 for r in rows)


def check_store(values, table):
    """The rules every stored state keeps; gives a list of what is broken."""
    broken = []
    level = values.get("Level")
    if level is not None and level not in (0, 1, 2, 3, 100):
        broken.append("Level %r" % (level,))
    if level in (0, 1, 2, 3):
        colours, uses = LEVELS[level][0], LEVELS[level][1]
        code = values.get("LS")
        rows = [values.get("L%d" % i) for i in range(10)]
        played = [r for r in rows if r]
        if not isinstance(code, str) or len(code) != 4 or any(c >= colours for c in colours_of(code)):
            broken.append("code %r at level %d" % (code, level))
        elif max(colours_of(code).count(c) for c in colours_of(code)) > uses:
            broken.append("code %r repeats a colour at level %d" % (code, level))
        if rows != played + [""] * (10 - len(played)) or len(played) > 9:
            broken.append("rows %r are not the played ones from the bottom" % rows)
        for row in played:
            if len(row) != 4 or any(c < 0 or c >= colours for c in colours_of(row)):
                broken.append("row %r at level %d" % (row, level))
            elif max(colours_of(row).count(c) for c in colours_of(row)) > uses:
                broken.append("row %r uses a colour more than %d times" % (row, uses))
        if values.get("Score") != 0:
            broken.append("Score %r in a game in play" % (values.get("Score"),))
        credit = values.get("Credit")
        if not isinstance(credit, int) or credit >= 1 << 31 or credit > LEVELS[level][2]:
            broken.append("Credit %r at level %d" % (credit, level))
        if values.get("Crazy Level") not in (0, 1):
            broken.append("Crazy Level %r" % (values.get("Crazy Level"),))
    if table is not None:
        scores = [score for _, score in table]
        if len(table) > 10:
            broken.append("%d high scores" % len(table))
        if scores != sorted(scores, reverse=True):
            broken.append("high scores out of order: %r" % scores)
        if any(len(name) > 10 and name != "???" for name, _ in table):
            broken.append("a high-score name longer than ten characters: %r" % table)
    return broken


# --- one run of the program ------------------------------------------------------------------


class ProgramFailed(Exception):
    pass


class Program:
    """The headless program with its script on a pipe and its trace in a file."""

    numbers = itertools.count(1)

    def __init__(self, binary, home, seed, workdir, env=None):
        self.workdir = workdir
        self.name = "run-%d-%d" % (os.getpid(), next(Program.numbers))
        self.trace_path = os.path.join(workdir, self.name + ".trace")
        self.stderr_path = os.path.join(workdir, self.name + ".stderr")
        self.stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen(
            [binary, "--headless", "--script", "-", "--home", home, "--seed", str(seed), "--trace", self.trace_path],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=self.stderr, env=env)
        self.lines = []  # everything sent, shots included
        self.shots = 0
        self.trace_at = 0

    def send(self, *lines):
        for line in lines:
            self.lines.append(line)
            try:
                self.process.stdin.write((line + "\n").encode("utf-8"))
            except BrokenPipeError:
                raise ProgramFailed("the program ended early: %s" % self.error_text())
        self.process.stdin.flush()

    def barrier(self, timeout=120):
        """Waits until the program has run every line sent so far."""
        self.shots += 1
        path = os.path.join(self.workdir, "%s-%d.png" % (self.name, self.shots))
        self.send("shot " + path)
        deadline = time.monotonic() + timeout
        pause = 0.0005
        while True:
            try:
                with open(path, "rb") as f:
                    f.seek(-8, os.SEEK_END)
                    if f.read() == PNG_END:
                        break
            except OSError:
                pass
            if self.process.poll() is not None:
                raise ProgramFailed("the program ended at a barrier (exit %s): %s" %
                                    (self.process.returncode, self.error_text()))
            if time.monotonic() > deadline:
                raise ProgramFailed("no answer within %d s" % timeout)
            time.sleep(pause)
            pause = min(pause * 2, 0.01)
        os.unlink(path)

    def events(self):
        """Trace events (without their times) written since the last call."""
        try:
            with open(self.trace_path, "rb") as f:
                f.seek(self.trace_at)
                data = f.read()
        except OSError:
            return []
        end = data.rfind(b"\n") + 1
        self.trace_at += end
        return [line.split(" ", 1)[1] for line in data[:end].decode().splitlines() if " " in line]

    def error_text(self):
        if not self.stderr.closed:
            self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")[-4000:]

    def finish(self, timeout=120):
        """Ends the script; gives (exit code, standard error)."""
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        self.stderr.close()
        text = self.error_text()
        for name in (self.trace_path, self.stderr_path):
            os.unlink(name)
        return code, text


# --- the model ---------------------------------------------------------------------------------


class Menu:
    def __init__(self, commands):
        self.commands = commands  # None for a line the cursor skips
        self.index = 0

    def keys_to(self, wanted):
        """DOWN presses from the cursor to the line of command `wanted`, skipping inert lines."""
        presses = 0
        while self.commands[self.index] != wanted:
            self.index = (self.index + 1) % len(self.commands)
            while self.commands[self.index] is None:
                self.index = (self.index + 1) % len(self.commands)
            presses += 1
            if presses > len(self.commands):
                raise AssertionError("no line %s in %r" % (wanted, self.commands))
        return presses


class GameModel:
    def __init__(self, level, timed, challenge, code):
        self.level, self.timed, self.challenge, self.code = level, timed, challenge, code
        self.colours, self.max_uses, credit, self.penalty, self.abandon = LEVELS[level]
        self.credit, self.bonus = credit, START_BONUS[level]
        self.finished = False
        self.played = []  # submitted rows, as colour lists
        self.new_row()
        self.ticks = 0
        self.timer_start = None  # virtual time the code timer was last started; None: stopped

    def new_row(self):
        self.slots = [None] * 4
        self.slot = 0
        self.palette = 0
        self.uses = [0] * self.colours

    def place(self):
        """The action key on a game in play, as the program handles it."""
        slot, colour = self.slot, self.palette
        old = self.slots[slot]
        peg = colour if self.uses[colour] < self.max_uses else None
        if peg is not None:
            self.uses[colour] += 1
        self.slots[slot] = peg
        if old is not None and self.uses[old] > 0:
            self.uses[old] -= 1
        if peg is not None:
            for _ in range(4):
                self.slot = (self.slot + 1) % 4
                if self.slot == slot or self.slots[self.slot] is None:
                    break
        if self.uses[self.palette] >= self.max_uses:
            start = self.palette
            for _ in range(self.colours):
                self.palette = (self.palette + 1) % self.colours
                if self.palette == start or self.uses[self.palette] < self.max_uses:
                    break
        return peg is not None


def palette_keys(game, colour):
    """The script lines that move the palette cursor of the game model onto colour, the shorter
    way round."""
    up = (colour - game.palette) % game.colours
    if up == 0:
        return []
    return ["key UP"] * up if up <= game.colours - up else ["key DOWN"] * (game.colours - up)


def row_keys(colours, row):
    """The script lines that enter row (colour indexes, slots 0 to 3) into a fresh row of a game
    of that many colours without doubles, and submit it, the palette cursor followed as the game
    moves it."""
    return level_row_keys({6: 0, 7: 1, 8: 2}[colours], row)


def level_row_keys(level, row):
    """The same for a fresh row of a game of that level (0 to 3, doubles at 3)."""
    game = GameModel(level, False, False, row)
    lines = []
    for colour in row:
        lines += palette_keys(game, colour)
        game.palette = colour
        lines.append("key ACTION")
        game.place()
    return lines + ["key SOFT2"]


def noted(action):
    """Keeps the player's last actions with the model's view, to explain a failure."""

    @functools.wraps(action)
    def run(self, *args):
        g = self.game
        view = "%s, %s" % (self.screen, "no game" if g is None else "level %d%s%s, %d rows, %s, code %s" % (
            g.level, " timed" if g.timed else "", " challenge" if g.challenge else "", len(g.played),
            "finished" if g.finished else "in play", letters(g.code)))
        self.history.append("%s%r [%s]" % (action.__name__, args, view))
        return action(self, *args)

    return run


class Player:
    """Plays through the menus with keys, keeping the model in step, and checks at barriers."""

    def __init__(self, program, home, seed, chance):
        self.program, self.home, self.chance = program, home, chance
        self.codes = Codes(seed)
        self.codes_used = 0  # codes the program has made in this run
        values = read_registry(home)
        self.offered = saved_game_offered(values)
        self.menus = {
            "main": Menu(["new", "reload" if self.offered else None, "scores", "help", "about", "quit"]),
            "new": Menu(["challenge", 0, 1, 2, 3, "timed", "exit"]),
            "timed": Menu(["challenge", 0, 1, 2, 3, "exit"]),
            "game": Menu(["continue", "options", "help", "solution", "restart", "end"]),
            "options": Menu(["sound", "mute"]),
        }
        self.screen = "main"
        self.timed_choice = 0
        self.sound = True
        self.focused = True
        self.now = 0
        self.game = None  # the game behind the menus or on the screen
        self.store = values  # the stored game as last read
        self.table = None  # the high-score table as last read
        self.score = 0  # a challenge's score
        self.stored_outside_challenge = None
        self.checks = 0
        self.games_started = 0
        self.games_won = 0
        self.levels_played = set()
        self.challenge_levels = set()
        self.challenges = 0
        self.timed_games = 0
        self.reloads = 0
        self.refusals = 0
        self.names_entered = 0
        self.cycles = 0
        self.history = collections.deque(maxlen=12)

    # keys

    def key(self, name, count=1):
        for _ in range(count):
            self.program.send("key " + name)

    def menu_select(self, menu, command):
        presses = self.menus[menu].keys_to(command)
        if presses:
            self.key("DOWN", presses)
        self.key("ACTION")

    # the clock and the code timer of a timed game

    def timers_started(self, reset_ticks):
        g = self.game
        if g is not None and g.timed and not g.finished:
            if reset_ticks:
                g.ticks = 0
            g.timer_start = self.now

    def timers_stopped(self):
        if self.game is not None:
            self.game.timer_start = None

    @noted
    def wait(self, ms):
        """`wait ms`, with the code's cycle of a timed game played through in the model."""
        self.program.send("wait %d" % ms)
        end = self.now + ms
        g = self.game
        while (g is not None and self.screen == "game" and self.focused and g.timer_start is not None and
               not g.finished):
            due = g.timer_start + CRAZY_PERIOD * (1 + (self.now - g.timer_start) // CRAZY_PERIOD)
            if due > end:
                break
            self.now = due
            g.ticks += 1
            if g.ticks < CRAZY_TICKS:
                continue
            # The cycle ends: the old code shows for the pause, then a new one is drawn; a row
            # already played that matches it loses the game.
            self.now += NEW_CYCLE_PAUSE
            end = max(end, self.now)
            self.cycles += 1
            g.credit = max(0, g.credit - g.penalty // 2)
            g.code = self.next_code(g.level)
            g.ticks = 0
            if g.code in g.played:
                g.finished = True
                g.timer_start = None
            else:
                g.timer_start = self.now
        self.now = end

    def next_code(self, level):
        code = self.codes.code(self.codes_used, level)
        self.codes_used += 1
        return code

    # barriers and checks

    def sync(self):
        """Runs to here, then reads and checks what the program keeps; gives the trace events."""
        self.program.barrier()
        self.checks += 1
        events = self.program.events()
        values = read_registry(self.home)
        table = read_high_scores(self.home)
        broken = check_store(values, table)
        g = self.game
        if g is not None and not g.challenge:
            level = values.get("Level")
            if g.finished and level != 100:
                broken.append("a finished game is still resumable (Level %r)" % (level,))
            if not g.finished:
                if level != g.level:
                    broken.append("a game in play at level %d is stored as Level %r" % (g.level, level))
                if values.get("LS") != letters(g.code):
                    broken.append("stored code %r, the seed gives %s" % (values.get("LS"), letters(g.code)))
                rows = [values.get("L%d" % i) for i in range(10)]
                if rows != [letters(r) for r in g.played] + [""] * (10 - len(g.played)):
                    broken.append("stored rows %r, played %r" % (rows, [letters(r) for r in g.played]))
                if values.get("Crazy Level") != (1 if g.timed else 0):
                    broken.append("Crazy Level %r for a %s game" % (values.get("Crazy Level"),
                                                                  "timed" if g.timed else "normal"))
                if values.get("Credit") != g.credit and not g.timed:
                    broken.append("stored credit %r, expected %d" % (values.get("Credit"), g.credit))
        if g is not None and g.challenge and self.stored_outside_challenge is not None:
            if values != self.stored_outside_challenge:
                broken.append("a challenge changed the stored game")
        if any(e.startswith("exit") for e in events):
            broken.append("the program ended: %r" % events[-3:])
        if broken:
            raise AssertionError("; ".join(broken))
        self.store = values
        self.table = table
        return events

    def expect_sound(self, events, sound):
        if self.sound and ("sound %d" % sound) not in events:
            raise AssertionError("no sound %d in %r" % (sound, events))

    # dialogs

    @noted
    def close_dialog(self, events, dialog):
        if ("dialog %d open" % dialog) not in events:
            raise AssertionError("dialog %d did not open: %r" % (dialog, events))
        if dialog == ABOUT_DIALOG:
            self.key(self.chance.choice(["SOFT1", "BACK", "ACTION"]))  # Cancel, Back and OK close it
        elif dialog == STATISTICS_DIALOG:
            self.key(self.chance.choice(["SOFT1", "BACK"]))  # Done and Back close it
        else:
            if self.chance.random() < 0.3:
                self.key("BACK")  # Back never closes the help or the table
            self.key("SOFT1")
        events = self.sync()
        if not any(e.startswith("dialog %d close" % dialog) for e in events):
            raise AssertionError("dialog %d did not close: %r" % (dialog, events))
        self.refocus()

    def refocus(self):
        # Closing a dialog gives the window the focus back, which restarts the game's timers.
        if self.screen == "game" and self.game is not None:
            self.timers_started(False)

    @noted
    def enter_name(self, events):
        """A name for the new score if the entry dialog opened. Gives the trace events up to the
        dialog's end (those given when it did not open)."""
        if ("dialog %d open" % HIGH_SCORES_DIALOG) not in events:
            return events
        name = "".join(self.chance.choice("ABCDEFGHIJ klmnopqrstu") for _ in range(self.chance.randint(0, 13)))
        if name:
            self.program.send("type " + name)
        if self.chance.random() < 0.3:
            self.key("BACK", self.chance.randint(1, 3))
        self.key("SOFT1")
        after = self.sync()
        if ("dialog %d close 40032" % HIGH_SCORES_DIALOG) not in after:
            raise AssertionError("the name entry did not close on Done: %r" % after)
        self.names_entered += 1
        self.refocus()
        return events + after

    # the game screen

    def start_game(self, level, timed, challenge):
        """The model of a game the program has just started (the code drawn)."""
        self.game = GameModel(level, timed, challenge, self.next_code(level))
        self.games_started += 1
        self.levels_played.add(level)
        if challenge:
            self.challenge_levels.add(level)
        self.timed_games += 1 if timed else 0
        self.timers_started(True)

    def choose(self, colour):
        """Palette cursor onto colour with the up and down keys."""
        g = self.game
        self.program.send(*palette_keys(g, colour))
        g.palette = colour

    def enter_row(self, row):
        """Puts the row's colours into slots 0-3, with the player's detours on the way: memo marks,
        a colour put in and then replaced, and a colour already used up in this row, which the
        program refuses (it empties the slot)."""
        g = self.game
        for slot, colour in enumerate(row):
            if self.chance.random() < 0.1:
                self.key(self.chance.choice(["2", "5", "8", "0", "1", "7"]))
            self.move_slot(slot)
            if self.chance.random() < 0.15:
                other = self.chance.randrange(g.colours)
                if g.uses[other] < g.max_uses:
                    self.choose(other)
                    self.key("ACTION")
                    g.place()
                    self.move_slot(slot)
            used_up = [c for c in range(g.colours) if g.uses[c] >= g.max_uses]
            if used_up and self.chance.random() < 0.3:
                self.choose(self.chance.choice(used_up))
                self.key("ACTION")
                if g.place():
                    raise AssertionError("the model placed a used-up colour")
                self.refusals += 1
                self.move_slot(slot)
            if g.slots[slot] != colour:
                if g.uses[colour] >= g.max_uses:
                    raise AssertionError("colour %d is used up before its slot" % colour)
                self.choose(colour)
                self.key("ACTION")
                if not g.place():
                    raise AssertionError("the model refused its own placement")
        if g.slots != list(row):
            raise AssertionError("the model's row %r is not %r" % (g.slots, row))

    def move_slot(self, slot):
        g = self.game
        while g.slot != slot:
            self.key("RIGHT")
            g.slot = (g.slot + 1) % 4

    def wrong_row(self):
        g = self.game
        while True:
            if g.max_uses == 2:
                row = [self.chance.randrange(g.colours) for _ in range(4)]
                if max(row.count(c) for c in row) > 2:
                    continue
            else:
                row = self.chance.sample(range(g.colours), 4)
            if row != g.code:
                return row

    @noted
    def submit(self, row):
        """Enters and sends a row; then syncs and checks the move. Gives the trace events."""
        g = self.game
        if self.chance.random() < 0.15:
            # A row with a hole is refused and changes nothing.
            self.key("SOFT2")
            self.refusals += 1 if None in g.slots else 0
        self.enter_row(row)
        self.key("SOFT2")
        won = row == g.code
        if not won:
            g.played.append(row)
        g.new_row()
        if won:
            g.finished = True
            g.timer_start = None
            self.games_won += 1
            multiplier = TIMED_MULTIPLIER[g.level] if g.timed else 1.0
            if g.challenge:
                self.score = min(self.score + g.bonus + int(g.credit * multiplier), (1 << 31) - 1)
        else:
            g.credit = max(0, g.credit - g.penalty)
            if len(g.played) == 10:
                g.finished = True
                g.timer_start = None
                g.played.pop()  # the tenth row is stored, but the game is over
                if g.challenge:
                    self.score = max(0, self.score - g.abandon)
        events = self.sync()
        if won:
            self.expect_sound(events, WAVE_FOUND)
            if not g.challenge:
                events = self.enter_name(events)
        return events

    @noted
    def give_up(self):
        g = self.game
        self.key("POUND")
        if g.challenge:
            self.score = max(0, self.score - g.abandon)
        g.finished = True
        g.timer_start = None
        events = self.sync()
        self.expect_sound(events, WAVE_LOST)

    @noted
    def play_again(self, key="STAR"):
        """Star (or, on a finished game, the action or right soft key): the next game."""
        g = self.game
        self.key(key)
        if g.challenge:
            if not g.finished:
                self.score = max(0, self.score - g.abandon)
            level = 0 if self.score == 0 else max(g.level, self.earned_level())
            self.start_game(level, g.timed, True)
        else:
            self.start_game(g.level, g.timed, False)
        events = self.sync()
        self.expect_sound(events, WAVE_START)

    def earned_level(self):
        return sum(1 for s in LEVEL_SCORES if self.score >= s)

    # the menus

    @noted
    def start_from_menus(self, level, timed):
        """From the main menu to a new game (level "challenge" for a challenge)."""
        if self.screen != "main":
            raise AssertionError("not in the main menu")
        self.menu_select("main", "new")
        self.timed_choice = 0
        if timed:
            self.menu_select("new", "timed")
            self.timed_choice = 1
            menu = "timed"
        else:
            menu = "new"
        self.menu_select(menu, level)
        challenge = level == "challenge"
        if challenge:
            self.stored_outside_challenge = read_registry(self.home)
            self.score = 0
            self.challenges += 1
        self.screen = "game"
        self.start_game(0 if challenge else level, bool(timed), challenge)
        events = self.sync()
        self.expect_sound(events, WAVE_START)

    @noted
    def open_game_menu(self):
        self.key(self.chance.choice(["BACK", "SOFT1"]))
        self.timers_stopped()
        self.screen = "game menu"

    @noted
    def continue_game(self):
        self.menu_select("game", "continue")
        self.screen = "game"
        self.timers_started(False)

    @noted
    def options(self, sound):
        self.menu_select("game", "options")
        self.menu_select("options", "sound" if sound else "mute")
        self.sound = sound

    @noted
    def help_from_game_menu(self):
        self.menu_select("game", "help")
        self.close_dialog(self.sync(), HELP_DIALOG)

    @noted
    def solution(self):
        g = self.game
        self.menu_select("game", "solution")
        if g.challenge:
            self.score = max(0, self.score - g.abandon)
        g.finished = True
        self.screen = "game"
        events = self.sync()
        self.expect_sound(events, WAVE_LOST)

    def offer_challenge_score(self):
        """At a restart or the end of a challenge its score goes to the table if it qualifies.
        Gives the trace events of the offer and of what follows it."""
        qualifies = self.qualifies(self.score)
        events = self.sync()
        offered = ("dialog %d open" % HIGH_SCORES_DIALOG) in events
        events = self.enter_name(events)
        if offered != qualifies:
            raise AssertionError("a challenge score of %d was %soffered to the table %r" %
                                 (self.score, "" if offered else "not ", self.table))
        if offered and self.score not in [score for _, score in read_high_scores(self.home)]:
            raise AssertionError("the challenge's score %d is not in the table" % self.score)
        return events

    def qualifies(self, score):
        table = self.table or []
        return score != 0 and (len(table) < 10 or score > table[-1][1])

    @noted
    def restart(self):
        g = self.game
        self.menu_select("game", "restart")
        self.screen = "game"
        if g.challenge:
            # The score is offered first; the new challenge then starts from level 0 and no score.
            self.start_game(0, g.timed, True)
            events = self.offer_challenge_score()
            self.score = 0
        else:
            self.start_game(g.level, g.timed, False)
            events = self.sync()
        self.expect_sound(events, WAVE_START)

    @noted
    def end_game(self):
        g = self.game
        self.menu_select("game", "end")
        self.screen = "main"
        self.timed_choice = 0
        if g.challenge:
            self.offer_challenge_score()
        self.sync()

    @noted
    def reload(self):
        """The main menu's saved-game line; True when the game came back."""
        stored = read_registry(self.home)
        self.menu_select("main", "reload")
        resumable = saved_game_offered(stored) and isinstance(stored.get("LS"), str)
        events = self.sync()
        if not resumable:
            self.expect_sound(events, WAVE_REFUSED)
            self.refusals += 1
            return False
        self.expect_sound(events, WAVE_START)
        level = stored["Level"]
        g = GameModel(level, stored.get("Crazy Level") == 1, False, colours_of(stored["LS"]))
        g.played = [colours_of(stored["L%d" % i]) for i in range(10) if stored.get("L%d" % i)]
        g.credit = stored.get("Credit", 0)
        g.bonus = 0
        self.game = g
        self.screen = "game"
        self.reloads += 1
        self.timers_started(True)
        self.sync()
        return True

    @noted
    def dialog_from_main(self, which):
        if which == "statistics":
            self.key("3")  # key 3 over the menu, wherever its cursor is
        else:
            self.menu_select("main", which)
        dialog = {"scores": HIGH_SCORES_DIALOG, "help": HELP_DIALOG, "about": ABOUT_DIALOG,
                  "statistics": STATISTICS_DIALOG}[which]
        self.close_dialog(self.sync(), dialog)

    @noted
    def focus_change(self):
        self.program.send("focus out")
        self.focused = False
        self.timers_stopped()
        if self.chance.random() < 0.5:
            self.wait(self.chance.choice([100, 5000]))
        self.program.send("focus in")
        self.focused = True
        if self.screen == "game":
            self.timers_started(False)

    @noted
    def ignored_keys_in_menu(self):
        """Keys a menu does nothing with: no sound, no frame, the store untouched."""
        self.key(self.chance.choice(["STAR", "POUND", "BACK", "SOFT2", "LEFT", "RIGHT", "4"]))
        self.refusals += 1

    @noted
    def quit(self):
        """The main menu's last line closes the program."""
        self.menu_select("main", "quit")
