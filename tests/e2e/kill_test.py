#!/usr/bin/env python3
"""Kills during play: a script of whole games (wrong rows, wins with names entered, a give-up, a
timed game through a change of code, a challenge, a lost game) is piped slowly into the headless
program, which is killed with SIGKILL at 200 random moments. After every kill:

- the registry file is whole and in its format, nothing was kept aside as damaged, and the saved
  game it holds is one of the states a full run of the same script passes through, line by line:
  never a mix of two moves;
- a start on what the kill left resumes that saved game whenever it is resumable;
- the high-score file is whole and is one of the tables the full run passes through;
- (rows submitted one after another, killed as often) a row whose frame the trace shows was
  presented is in the registry left: saved before shown.

    kill_test.py --binary PATH --source DIR [--kills N]
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402
import player as pl  # noqa: E402

BINARY = None
KILLS = 200
SEED = 20


def play_script(binary, work):
    """The script the kills interrupt, made by the player on a fresh home (so it is checked as it
    is made); gives its lines without the player's shots."""
    home = os.path.join(work, "script-home")
    program = pl.Program(binary, home, SEED, work)
    player = pl.Player(program, home, SEED, random.Random(7))
    player.sync()
    player.start_from_menus(0, False)
    for _ in range(3):
        player.submit(player.wrong_row())
    player.submit(player.game.code)  # a win: the name entry writes the high-score file
    player.play_again("STAR")
    player.submit(player.wrong_row())
    player.give_up()
    player.play_again("ACTION")
    player.submit(player.wrong_row())
    player.open_game_menu()
    player.end_game()  # the game stays saved
    player.start_from_menus(2, True)
    player.submit(player.wrong_row())
    player.wait(40 * pl.CRAZY_PERIOD)  # the code changes once
    player.sync()
    player.submit(player.wrong_row())
    player.submit(player.game.code)
    player.play_again("SOFT2")
    player.open_game_menu()
    player.end_game()
    player.start_from_menus("challenge", False)  # leaves the saved game alone
    player.submit(player.game.code)
    player.play_again("STAR")
    player.submit(player.wrong_row())
    player.open_game_menu()
    player.end_game()  # the challenge's score is offered
    player.start_from_menus(3, False)
    for _ in range(10):
        player.submit(player.wrong_row())  # the tenth loses the game
    player.play_again("STAR")
    player.submit(player.wrong_row())
    code, errors = program.finish()
    if code != 0:
        raise AssertionError("the script's own run ended with %d: %s" % (code, errors))
    if player.cycles != 1 or player.names_entered < 3:
        raise AssertionError("the script did not go as planned: %d code changes, %d names" %
                             (player.cycles, player.names_entered))
    return [line for line in program.lines if not line.startswith("shot ")]


def files_of(home):
    """(the game's stored values as a comparable set, the high-score file's bytes or None)."""
    values = pl.read_registry(home)
    table = None
    path = os.path.join(home, "Colvanta.dat")
    if os.path.exists(path):
        with open(path, "rb") as f:
            table = f.read()
    return frozenset(values.items()), table


def states_of_full_run(binary, lines, work):
    """Every (stored game, high-score file) the script passes through, after each of its lines."""
    home = os.path.join(work, "full-home")
    program = pl.Program(binary, home, SEED, work)
    games, tables = {frozenset()}, {None}
    for line in lines:
        program.send(line)
        program.barrier()
        game, table = files_of(home)
        games.add(game)
        tables.add(table)
    code, errors = program.finish()
    if code != 0:
        raise AssertionError("the full run ended with %d: %s" % (code, errors))
    return games, tables


def feed(process, lines, chance, done):
    """Writes the script a line at a time with short pauses, until it is done or the pipe breaks."""
    try:
        for line in lines:
            if done.is_set():
                return
            process.stdin.write((line + "\n").encode())
            process.stdin.flush()
            time.sleep(chance.uniform(0, 0.002))
        process.stdin.close()
    except (BrokenPipeError, OSError, ValueError):
        pass


class KillTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="colvanta-kill-")
        self.work = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def run_killed(self, lines, home, chance, after, trace=None):
        """Feeds the lines at the chance's pace and kills the program after that many seconds."""
        command = [BINARY, "--headless", "--script", "-", "--home", home, "--seed", str(SEED)]
        if trace:
            command += ["--trace", trace]
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        done = threading.Event()
        feeder = threading.Thread(target=feed, args=(process, lines, chance, done))
        started = time.monotonic()
        feeder.start()
        time.sleep(after)
        process.send_signal(signal.SIGKILL)
        done.set()
        process.wait(timeout=60)
        feeder.join()
        try:
            process.stdin.close()
        except OSError:
            pass
        return time.monotonic() - started

    def resumes(self, home):
        """A start on what the kill left (its lock and socket included): the saved game resumes
        from the main menu's second line."""
        result = subprocess.run([BINARY, "--headless", "--script", "-", "--home", home, "--trace", "-"],
                                input="key DOWN\nkey ACTION\n", capture_output=True, text=True, timeout=60)
        return result.returncode == 0 and " sound %d\n" % pl.WAVE_START in result.stdout

    def check_kill(self, lines, kill, moment, games, tables, resumed, lock):
        """One run killed at `moment`; gives (the saved game it left, what is wrong)."""
        home = os.path.join(self.work, "home-%d" % kill)
        problems = []
        self.run_killed(lines, home, random.Random(kill), moment)
        names = os.listdir(home) if os.path.isdir(home) else []
        if [name for name in names if ".bad-" in name]:
            problems.append("kill %d at %.3f s: a registry file was kept aside as damaged" % (kill, moment))
        try:
            game, table = files_of(home)
        except ValueError as error:
            return None, problems + ["kill %d at %.3f s: a file is not whole: %s" % (kill, moment, error)]
        if game not in games:
            problems.append("kill %d at %.3f s: the saved game is no state of the full run: %r" %
                            (kill, moment, sorted(game)))
        if table not in tables:
            problems.append("kill %d at %.3f s: the high-score file is no table of the full run" % (kill, moment))
        elif table is not None:
            problems.extend("kill %d: %s" % (kill, b) for b in pl.check_store({}, pl.parse_high_scores(table)))
        values = dict(game)
        if pl.saved_game_offered(values) and isinstance(values.get("LS"), str):
            with lock:
                known = resumed.get(game)
            if known is None:
                known = self.resumes(home)
                with lock:
                    resumed[game] = known
            if not known:
                problems.append("kill %d at %.3f s: the saved game left does not resume: %r" %
                                (kill, moment, sorted(game)))
        shutil.rmtree(home, ignore_errors=True)
        return game, problems

    def test_a_kill_at_any_moment_leaves_one_completed_move_and_the_table(self):
        lines = play_script(BINARY, self.work)
        games, tables = states_of_full_run(BINARY, lines, self.work)
        self.assertGreater(len(games), 20)
        self.assertGreaterEqual(len(tables), 4)  # none yet, empty, and after each name entered

        # How long the slow feed takes with this binary (a sanitizer build is several times slower).
        home = os.path.join(self.work, "timing-home")
        started = time.monotonic()
        process = subprocess.Popen([BINARY, "--headless", "--script", "-", "--home", home],
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        feed(process, lines, random.Random(0), threading.Event())
        process.wait(timeout=120)
        whole = time.monotonic() - started

        # Two kills run at a time; each has its own moment, pace and home.
        chance = random.Random(SEED)
        moments = [chance.uniform(0, whole * 1.05) for _ in range(KILLS)]
        seen, resumed, problems = set(), {}, []
        lock = threading.Lock()
        pending = list(range(KILLS))

        def kills():
            while True:
                with lock:
                    if not pending:
                        return
                    kill = pending.pop(0)
                found = self.check_kill(lines, kill, moments[kill], games, tables, resumed, lock)
                with lock:
                    seen.add(found[0])
                    problems.extend(found[1])

        crew = [threading.Thread(target=kills) for _ in range(2)]
        for thread in crew:
            thread.start()
        for thread in crew:
            thread.join()
        print("kills: %d over %.2f s of play; %d of the %d saved states met, %d resumed" %
              (KILLS, whole, len(seen), len(games), len(resumed)))
        self.assertEqual(problems, [])
        # The kills spread over the run: many different moves were interrupted.
        self.assertGreater(len(seen), min(10, len(games) // 2))

    def test_a_move_shown_is_never_lost_to_a_kill(self):
        # Rows submitted one after another; a kill at a random moment. When the trace shows that a
        # submitted row's frame was presented, the registry left must hold that row: the row is
        # saved before it is shown, never the other way round.
        lines = ["key ACTION", "key DOWN", "key ACTION"] + ["key ACTION 4", "key SOFT2"] * 8
        home = os.path.join(self.work, "shown-home")
        program = pl.Program(BINARY, home, SEED, self.work)
        states, presents = [], []  # after each line: the saved game, the frames shown so far
        for line in lines:
            program.send(line)
            program.barrier()
            states.append(files_of(home)[0])
            with open(program.trace_path) as f:
                presents.append(sum(1 for event in f if event.endswith(" present\n")))
        code, errors = program.finish()
        self.assertEqual(code, 0, errors)
        submits = [i for i, line in enumerate(lines) if line == "key SOFT2" and states[i] != states[i - 1]]
        self.assertEqual(len(submits), 8, "each submitted row is saved")

        timing = os.path.join(self.work, "shown-timing")
        started = time.monotonic()
        process = subprocess.Popen([BINARY, "--headless", "--script", "-", "--home", timing],
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        feed(process, lines, random.Random(0), threading.Event())
        process.wait(timeout=120)
        whole = time.monotonic() - started

        chance = random.Random(SEED + 1)
        problems, caught = [], [0]
        lock = threading.Lock()
        pending = list(range(KILLS))

        def kills():
            while True:
                with lock:
                    if not pending:
                        return
                    kill = pending.pop(0)
                    moment = chance.uniform(0, whole)
                killed = os.path.join(self.work, "shown-%d" % kill)
                trace = killed + ".trace"
                self.run_killed(lines, killed, random.Random(kill), moment, trace)
                with open(trace) as f:
                    shown = sum(1 for event in f if event.endswith(" present\n"))
                saved = files_of(killed)[0]
                for i in submits:
                    if presents[i - 1] < shown and saved not in states[i:]:
                        with lock:
                            problems.append("kill %d: the row of line %d was shown (%d frames) but the game "
                                            "saved is an earlier one" % (kill, i + 1, shown))
                    elif presents[i - 1] < shown <= presents[i]:
                        with lock:
                            caught[0] += 1  # killed while a submitted row was on the screen
                shutil.rmtree(killed, ignore_errors=True)

        crew = [threading.Thread(target=kills) for _ in range(3)]
        for thread in crew:
            thread.start()
        for thread in crew:
            thread.join()
        print("kills: %d, %d while a submitted row was shown" % (KILLS, caught[0]))
        self.assertEqual(problems, [])
        # Without kills in that moment the check above proves nothing.
        self.assertGreater(caught[0], 0, "no kill landed while a submitted row was shown")


if __name__ == "__main__":
    cli.run_tests(sys.modules[__name__], "KILLS")
