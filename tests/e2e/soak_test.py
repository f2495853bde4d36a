#!/usr/bin/env python3
"""Soak: many games through the real headless program, under the sanitizers when a sanitized
binary is at hand. A player (support/player.py) goes through the menus into games at every level,
timed games through their code changes, and challenges whose level rises with the score; it plays
valid and refused moves, memo marks, the game menu and its options, the help, about and
high-score dialogs, name entry, focus changes, and leaves games to resume them in a later run.
After every move it checks what the program keeps: uses of a colour never above the level's
limit, credit and score never negative, the stored game resumable exactly while it is in play and
marked finished once it is over, a challenge leaving the stored game alone, the high-score table
at most ten and ordered. Every run must end with exit code 0 and no sanitizer report.

    soak_test.py --binary PATH --source DIR [--games N] [--workers N] [--seed N]

ctest runs a sample (--games 60); the full soak is --games 1000.
"""
import os
import random
import sys
import tempfile
import threading
import time
import traceback
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402
import player as pl  # noqa: E402

BINARY = None
SOURCE = None
GAMES = 60
WORKERS = min(4, os.cpu_count() or 1)
SEED = 1
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")


def sanitized(path):
    with open(path, "rb") as f:
        return b"__asan_init" in f.read()


def choose_binary(binary, source):
    """The binary under test, or the sanitized build's when it is there and not older."""
    if sanitized(binary):
        return binary, True
    asan = os.path.join(source, "build-asan", "colvanta")
    if os.path.exists(asan) and os.path.getmtime(asan) >= os.path.getmtime(binary) and sanitized(asan):
        return asan, True
    return binary, False


def environment():
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    return env


class Worker:
    """One home folder, played in runs of the program until its share of games is done."""

    def __init__(self, binary, workdir, number, games, seed):
        self.binary, self.games, self.number = binary, games, number
        self.workdir = os.path.join(workdir, "worker-%d" % number)
        self.home = os.path.join(self.workdir, "home")
        os.makedirs(self.home)
        self.chance = random.Random(seed * 1000 + number)
        self.totals = {}
        self.runs = 0
        self.failure = None

    def count(self, player):
        for name in ("games_started", "games_won", "challenges", "timed_games", "reloads", "refusals",
                     "names_entered", "cycles", "checks"):
            self.totals[name] = self.totals.get(name, 0) + getattr(player, name)
        self.totals.setdefault("levels", set()).update(player.levels_played)
        self.totals.setdefault("challenge_levels", set()).update(player.challenge_levels)

    def run(self):
        try:
            while self.totals.get("games_started", 0) < self.games:
                self.one_run()
        except Exception as error:  # reported by the test with the worker's context
            calls = " < ".join("%s:%d" % (frame.name, frame.lineno)
                               for frame in reversed(traceback.extract_tb(error.__traceback__)[-5:]))
            self.failure = "worker %d, run %d: %s: %s (%s)" % (self.number, self.runs, type(error).__name__, error, calls)

    def one_run(self):
        self.runs += 1
        seed = self.chance.randrange(1, 1 << 31)
        program = pl.Program(self.binary, self.home, seed, self.workdir, environment())
        player = pl.Player(program, self.home, seed, self.chance)
        player.sync()
        left = self.games - self.totals.get("games_started", 0)
        closed = False
        try:
            while player.games_started < min(left, self.chance.randint(3, 25)) and not closed:
                closed = self.from_main_menu(player)
            if not closed and self.chance.random() < 0.5:
                player.quit()
        except Exception as error:
            self.keep(program, seed)
            raise AssertionError("%s\n    after: %s" % (error, "\n    ".join(player.history))) from error
        finally:
            code, errors = program.finish()
            self.count(player)
        if code != 0 or any(mark in errors for mark in SANITIZER_MARKS):
            raise AssertionError("run with seed %d ended with %d: %s" % (seed, code, errors))
        # Whatever way the run ended, the files it leaves keep the rules.
        broken = pl.check_store(pl.read_registry(self.home), pl.read_high_scores(self.home))
        if broken:
            raise AssertionError("after the run: " + "; ".join(broken))
        if player.game is not None and not player.game.challenge:
            stored = pl.read_registry(self.home)
            if (stored.get("Level") == 100) != player.game.finished:
                raise AssertionError("a run left the stored game %s while the game was %s" %
                                     ("finished" if stored.get("Level") == 100 else "resumable",
                                      "finished" if player.game.finished else "in play"))

    def keep(self, program, seed):
        """The failing run's script, to replay it: --seed SEED --headless --script FILE."""
        folder = os.environ.get("COLVANTA_SOAK_KEEP")
        if folder:
            os.makedirs(folder, exist_ok=True)
            name = os.path.join(folder, "soak-worker%d-run%d-seed%d.txt" % (self.number, self.runs, seed))
            with open(name, "w") as f:
                f.write("\n".join(line for line in program.lines if not line.startswith("shot ")) + "\n")

    def from_main_menu(self, player):
        """One visit of the main menu and the game chosen there; True when the program closed."""
        chance = player.chance
        r = chance.random()
        if r < 0.1:
            player.dialog_from_main(chance.choice(["scores", "help", "about", "statistics"]))
        elif r < 0.15:
            player.ignored_keys_in_menu()
            player.sync()
        elif r < 0.2:
            player.focus_change()
        if player.offered and chance.random() < 0.4:
            if not player.reload():
                return False
        else:
            level = chance.choice(["challenge", 0, 1, 2, 3, 0, 1, 2, 3])
            player.start_from_menus(level, chance.random() < 0.3)
        return self.play(player)

    def play(self, player):
        """Moves on the game screen until the player is back in the main menu (False) or has
        closed the program (True)."""
        chance = player.chance
        for _ in range(400):
            g = player.game
            if player.games_started >= self.games * 2:
                break
            # A challenge is mostly played on, so that its score earns the higher levels.
            leave = 0.25 if g.challenge else 1.0
            if g.finished:
                r = chance.random()
                if r < 1 - 0.5 * leave:
                    player.play_again(chance.choice(["STAR", "ACTION", "SOFT2"]))
                    continue
                if r < 0.95:
                    player.open_game_menu()
                    if chance.random() < 0.2:
                        player.restart()
                        continue
                    player.end_game()
                    return False
                player.program.send("close")
                return True
            r = chance.random()
            win_chance = 0.6 if g.challenge else 0.18
            if r < 0.05 * leave:
                player.give_up()
            elif r < 0.08 * leave:
                player.play_again("STAR")
            elif r < 0.17 * leave:
                if self.game_menu(player):
                    return False
            elif r < 0.21 * leave:
                player.focus_change()
            elif r < 0.30 and not g.challenge:
                # Time passes: the bonus runs down, and a timed game's code changes at the end of
                # its cycle.
                ticks = chance.choice([1, 5, 20, 36, 37, 40, 80]) if g.timed else 2
                cycles = player.cycles
                player.wait(ticks * pl.CRAZY_PERIOD)
                events = player.sync()
                changes = events.count("sound %d" % pl.WAVE_NEW_CODE)
                if player.sound and changes != player.cycles - cycles:
                    raise AssertionError("%d code changes in the wait, %d expected" % (changes, player.cycles - cycles))
            elif 0.30 <= r < 0.30 + 0.02 * leave:
                player.program.send("close")
                return True
            else:
                player.submit(g.code if chance.random() < win_chance else player.wrong_row())
        # A long game ends from the game menu.
        player.open_game_menu()
        player.end_game()
        return False

    def game_menu(self, player):
        """The game menu and back; True when it ended in the main menu."""
        chance = player.chance
        player.open_game_menu()
        r = chance.random()
        if r < 0.15:
            player.options(chance.random() < 0.7)
        elif r < 0.3:
            player.help_from_game_menu()
        elif r < 0.4:
            player.solution()
            return False
        elif r < 0.5:
            player.restart()
            return False
        elif r < 0.6:
            player.end_game()
            return True
        elif r < 0.65:
            player.ignored_keys_in_menu()
        player.continue_game()
        player.sync()
        return False


def soak(binary, games, workers, seed):
    with tempfile.TemporaryDirectory(prefix="colvanta-soak-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None) \
            as workdir:
        share = [games // workers + (1 if i < games % workers else 0) for i in range(workers)]
        crew = [Worker(binary, workdir, i, share[i], seed) for i in range(workers) if share[i] > 0]
        threads = [threading.Thread(target=w.run) for w in crew]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        totals = {"runs": sum(w.runs for w in crew)}
        for w in crew:
            for name, value in w.totals.items():
                if isinstance(value, set):
                    totals.setdefault(name, set()).update(value)
                else:
                    totals[name] = totals.get(name, 0) + value
        return totals, [w.failure for w in crew if w.failure]


class SoakTest(unittest.TestCase):
    def test_games_at_every_level_timed_and_challenge_keep_their_rules(self):
        binary, under_sanitizers = choose_binary(BINARY, SOURCE)
        started = time.monotonic()
        totals, failures = soak(binary, GAMES, WORKERS, SEED)
        seconds = time.monotonic() - started
        print("soak: %s%s, %.0f s: %s" % (binary, "" if under_sanitizers else " (not sanitized)", seconds,
                                          ", ".join("%s %s" % (k, sorted(v) if isinstance(v, set) else v)
                                                    for k, v in sorted(totals.items()))))
        self.assertEqual(failures, [])
        self.assertGreaterEqual(totals.get("games_started", 0), GAMES)
        self.assertEqual(totals.get("levels"), {0, 1, 2, 3})
        self.assertGreater(totals.get("challenges", 0), 0)
        self.assertGreater(totals.get("timed_games", 0), 0)
        self.assertGreater(totals.get("games_won", 0), 0)


if __name__ == "__main__":
    cli.run_tests(sys.modules[__name__], "GAMES", "WORKERS", "SEED")
