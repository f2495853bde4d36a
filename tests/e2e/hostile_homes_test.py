#!/usr/bin/env python3
"""Hostile home folders and files, as another local user or a damaged disk leaves them. Every case
is run as the player: as the user running the tests and, when that is the super-user (who may
write anywhere and so hides permission faults), again as an unprivileged user. Each case checks
that the start does not hang (a hang is a failure, bounded by a timeout), that nothing outside the
home folder and none of the player's files is changed, and what the program says.

    hostile_homes_test.py --binary PATH --source DIR
"""
import fcntl
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from pictures import read_shot

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

BINARY = None
NOBODY = 65534
TIMEOUT = 20
CLOSE = "close\n"


def as_unprivileged():
    """setpriv's words for running as the unprivileged user, or None when that cannot be done."""
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        return None
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]


def no_big_files():
    """The child as on a full disk: any write that makes a file grow fails (EFBIG)."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))


class HostileHomesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="colvanta-hostile-")
        os.chmod(self.folder, 0o755)  # the unprivileged player reaches its home through it
        self.home = os.path.join(self.folder, "home")
        self.outside = os.path.join(self.folder, "victim.txt")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.home, name)

    def make_home(self, owner, mode=0o700):
        os.makedirs(self.home, exist_ok=True)
        os.chmod(self.home, mode)
        os.chown(self.home, owner, owner)

    def victim(self, owner):
        with open(self.outside, "w") as f:
            f.write("the player's own file\n")
        os.chown(self.outside, owner, owner)
        os.chmod(self.outside, 0o644)

    def run_program(self, prefix, args, script=CLOSE, full_disk=False):
        started = time.monotonic()
        try:
            result = subprocess.run(prefix + [BINARY, "--headless", "--home", self.home] + args, input=script,
                                    capture_output=True, text=True, timeout=TIMEOUT,
                                    preexec_fn=no_big_files if full_disk else None)
        except subprocess.TimeoutExpired:
            self.fail(f"the program hung for {TIMEOUT} s")
        return result, time.monotonic() - started

    def each_player(self):
        """(name, command prefix, uid) for the players the cases run as."""
        players = [("as " + ("the super-user" if os.geteuid() == 0 else "the user"), [], os.geteuid())]
        unprivileged = as_unprivileged()
        if unprivileged is not None:
            players.append(("as an unprivileged user", unprivileged, NOBODY))
        elif os.geteuid() == 0:
            print("setpriv is missing: the unprivileged runs are skipped", file=sys.stderr)
        else:
            print("not the super-user: no second user to run as; the runs are the user's own", file=sys.stderr)
        return players

    def test_hostile_homes(self):
        # Each: what is put in the home, the script, the exit code, words stderr must hold (or
        # None for an empty stderr), and a check of the home afterwards.
        def fifo(name):
            return lambda uid: os.mkfifo(self.path(name), 0o600)

        def link_to_victim(name):
            return lambda uid: os.symlink(self.outside, self.path(name))

        def folder(name):
            return lambda uid: os.mkdir(self.path(name))

        def damaged_scores(uid):
            with open(self.path("Colvanta.dat"), "wb") as f:
                f.write("Ann\n900\n".encode("utf-16"))

        def kept_aside_fifo(home):
            self.assertTrue(stat.S_ISFIFO(os.lstat(self.path("registry.reg.bad-1")).st_mode))
            self.assertTrue(stat.S_ISREG(os.lstat(self.path("registry.reg")).st_mode))

        def scores_untouched(home):
            with open(self.path("Colvanta.dat"), "rb") as f:
                self.assertEqual(f.read(), "Ann\n900\n".encode("utf-16"))

        def registry_made(home):
            self.assertTrue(stat.S_ISREG(os.lstat(self.path("registry.reg")).st_mode))

        def notice_shown(home):
            # The notice's band over the top of the first frame: dark red under white text.
            rows = read_shot(os.path.join(self.folder, "shots", "notice.png"))
            self.assertEqual(rows[1][170], (0x80, 0, 0))

        def link_to_private_registry(uid):
            private = os.path.join(self.folder, "private.reg")
            with open(private, "w") as f:
                f.write('Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Brenholt\\Colvanta]\n'
                        '"Secret"="leaked"\n')
            os.chown(private, uid, uid)
            os.chmod(private, 0o600)
            os.symlink(private, self.path("registry.reg"))

        def link_kept_aside_unread(home):
            self.assertTrue(stat.S_ISLNK(os.lstat(self.path("registry.reg.bad-1")).st_mode))
            with open(self.path("registry.reg")) as f:
                self.assertNotIn("leaked", f.read())

        def unreadable_scores(uid):
            with open(self.path("Colvanta.dat"), "w"):
                pass
            os.chown(self.path("Colvanta.dat"), uid, uid)
            os.chmod(self.path("Colvanta.dat"), 0)

        def unreadable_statistics(uid):
            with open(self.path("statistics.txt"), "w") as f:
                f.write("the player's counts\n")
            os.chown(self.path("statistics.txt"), uid, uid)
            os.chmod(self.path("statistics.txt"), 0)

        def statistics_untouched(home):
            # Neither set aside nor written over: what it holds may be every count the player has.
            self.assertEqual([name for name in os.listdir(home) if name.startswith("statistics")], ["statistics.txt"])
            os.chmod(self.path("statistics.txt"), 0o600)
            with open(self.path("statistics.txt")) as f:
                self.assertEqual(f.read(), "the player's counts\n")

        shot = f"shot {os.path.join(self.folder, 'shots', 'notice.png')}\nclose\n"
        cases = [
            ("a FIFO at the registry file", fifo("registry.reg"), CLOSE, 0, None, kept_aside_fifo),
            ("a FIFO at the high-score file", fifo("Colvanta.dat"), CLOSE, 0, None, registry_made),
            ("the high-score file a link to /dev/zero", lambda uid: os.symlink("/dev/zero", self.path("Colvanta.dat")),
             CLOSE, 0, None, registry_made),
            ("the registry a link to a file only the player may read", link_to_private_registry, CLOSE, 0, None,
             link_kept_aside_unread),
            ("links planted at the temporary names",
             lambda uid: (link_to_victim("registry.reg.tmp")(uid), link_to_victim("Colvanta.dat.tmp")(uid)), CLOSE, 0,
             None, registry_made),
            ("a high-score file in UTF-16", damaged_scores, CLOSE, 0, None, scores_untouched),
            ("a folder at the temporary name", folder("registry.reg.tmp"), CLOSE, 0,
             "cannot save " + self.path("registry.reg"), None),
            ("a folder at the lock", folder("colvanta.lock"), CLOSE, 0,
             "cannot use the lock " + self.path("colvanta.lock"), registry_made),
            ("a home folder others may write", lambda uid: os.chmod(self.home, 0o777), CLOSE, 0,
             "can be written by other users", registry_made),
            ("another user's home folder", lambda uid: os.chown(self.home, 0 if uid != 0 else NOBODY, 0), CLOSE, 0,
             "belongs to another user", None),
            ("a read-only home folder", lambda uid: os.chmod(self.home, 0o500), shot, 0, "cannot save", notice_shown),
            ("an unreadable high-score file", unreadable_scores, shot, 0, "cannot save " + self.path("Colvanta.dat"),
             notice_shown),
            ("an unreadable statistics file", unreadable_statistics, CLOSE, 0,
             "cannot save " + self.path("statistics.txt"), statistics_untouched),
        ]
        for player, prefix, uid in self.each_player():
            for name, arrange, script, code, words, check in cases:
                with self.subTest(player=player, case=name):
                    shutil.rmtree(self.home, ignore_errors=True)
                    shutil.rmtree(os.path.join(self.folder, "shots"), ignore_errors=True)
                    os.makedirs(os.path.join(self.folder, "shots"))
                    os.chown(os.path.join(self.folder, "shots"), uid, uid)
                    self.make_home(uid)
                    self.victim(uid)
                    arrange(uid)
                    if uid == 0 and name in ("a read-only home folder", "an unreadable high-score file",
                                             "an unreadable statistics file"):
                        continue  # the super-user reads and writes any file
                    result, _ = self.run_program(prefix, ["--script", "-"], script)
                    self.assertEqual(result.returncode, code, result.stderr)
                    if words is None:
                        self.assertEqual(result.stderr, "")
                    else:
                        self.assertIn(words, result.stderr)
                        self.assertEqual(len(result.stderr.splitlines()), len(set(result.stderr.splitlines())),
                                         "each thing is said once: " + result.stderr)
                    with open(self.outside) as f:
                        self.assertEqual(f.read(), "the player's own file\n")
                    os.chmod(self.home, 0o700)
                    if check is not None:
                        check(self.home)

    def test_a_full_disk_is_said_once_and_the_game_goes_on(self):
        for player, prefix, uid in self.each_player():
            with self.subTest(player=player):
                shutil.rmtree(self.home, ignore_errors=True)
                self.make_home(uid)
                result, _ = self.run_program(prefix, ["--script", "-"], "key ACTION\nkey BACK\nclose\n", full_disk=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = [line for line in result.stderr.splitlines() if "cannot save" in line]
                self.assertEqual(len(lines), 1, result.stderr)

    def test_a_lock_held_without_an_answer_is_named_and_exits_non_zero(self):
        for player, prefix, uid in self.each_player():
            with self.subTest(player=player):
                shutil.rmtree(self.home, ignore_errors=True)
                self.make_home(uid)
                with open(self.path("colvanta.lock"), "w") as held:
                    os.chown(self.path("colvanta.lock"), uid, uid)
                    fcntl.flock(held, fcntl.LOCK_EX)
                    result, seconds = self.run_program(prefix, ["--script", "-"])
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("another copy holds the lock " + self.path("colvanta.lock"), result.stderr)
                self.assertLess(seconds, 10)

    def test_a_lock_that_cannot_be_used_still_keeps_one_copy_per_home(self):
        blockers = [
            ("a folder", lambda: os.mkdir(self.path("colvanta.lock"))),
            ("a FIFO", lambda: os.mkfifo(self.path("colvanta.lock"), 0o600)),
            ("a link", lambda: os.symlink(self.outside, self.path("colvanta.lock"))),
        ]
        for player, prefix, uid in self.each_player():
            for name, arrange in blockers:
                with self.subTest(player=player, lock=name):
                    shutil.rmtree(self.home, ignore_errors=True)
                    self.make_home(uid)
                    self.victim(uid)
                    arrange()
                    first = subprocess.Popen(prefix + [BINARY, "--headless", "--home", self.home, "--script", "-",
                                                       "--trace", "-"],
                                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                             text=True)
                    try:
                        for line in first.stdout:
                            if line.rstrip().endswith(" present"):
                                break  # the first copy is up
                        second, _ = self.run_program(prefix, ["--script", "-"])
                    finally:
                        _, first_said = first.communicate(CLOSE, timeout=TIMEOUT)
                    self.assertEqual(second.returncode, 1, second.stderr)
                    self.assertIn("another copy holds the lock", second.stderr)
                    # The second copy noticed the first: it must not say that it would not.
                    self.assertNotIn("would not be noticed", second.stderr)
                    self.assertEqual(first.returncode, 0, first_said)
                    self.assertIn("noticed through a socket instead", first_said)
                    with open(self.outside) as f:
                        self.assertEqual(f.read(), "the player's own file\n")

    def test_script_and_trace_files_that_fail_exit_2_naming_the_file(self):
        os.makedirs(self.home)
        cases = [
            (["--script", self.folder], CLOSE, "cannot read the script " + self.folder + ": Is a directory"),
            (["--script", "/dev/zero"], None, "script:1: line too long"),
            (["--script", "-", "--trace", "/dev/full"], CLOSE, "cannot write the trace /dev/full: No space left"),
            (["--script", "-"], "shot /dev/full\nclose\n", "script:1: cannot write /dev/full: No space left"),
        ]
        for args, script, words in cases:
            with self.subTest(args=args):
                result, _ = self.run_program([], args, script)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(words, result.stderr)


if __name__ == "__main__":
    cli.run_tests(sys.modules[__name__])
