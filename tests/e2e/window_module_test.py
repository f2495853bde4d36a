#!/usr/bin/env python3
"""The desktop window host is a module the program loads only when it runs with a window:

- the program links no SDL, and a headless run maps none of it, nor the module;
- the module is looked for next to the program's own file (its real one, not a link to it) and
  in the installed place relative to it, never in the working folder or through the loader's
  search path;
- a module that is missing, is no shared object, lacks its table, has another interface version,
  layout or interface digest, needs a symbol nothing defines, or is cut short is refused in one line
  with exit code 1, before anything of it runs;
- a module that anyone but root and the program's owner could have placed or changed (its folder,
  a folder above, the file itself, a link at its name) is refused without being run.

    window_module_test.py --binary PROGRAM --source DIR --modules DIR

--modules: the folder of the faulty fixture modules the build makes (window_module_*.so).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

BINARY = None
MODULES = None
MODULE_FILE = "sdl_host.so"
NOBODY = 65534
# What the window host's own libraries are called once mapped.
WINDOW_LIBRARIES = re.compile(r"libSDL2|libX11|/" + re.escape(MODULE_FILE) + "$", re.M)


def without_display():
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}


class WindowModuleTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def path(self, *names):
        return os.path.join(self.folder.name, *names)

    def start_window(self, program, cwd=None, env=None):
        """Runs program as a window start where no display exists; exit code and standard error."""
        done = subprocess.run([program, "--home", self.path("home")], capture_output=True, text=True, timeout=30,
                              cwd=cwd, env=env if env is not None else without_display())
        return done.returncode, done.stderr

    def program_copy(self, name, module=None, module_bytes=None):
        """The program copied into its own folder, with module (a file) or module_bytes next to it."""
        folder = self.path(name)
        os.makedirs(folder)
        program = os.path.join(folder, "colvanta")
        shutil.copy2(BINARY, program)
        if module is not None:
            shutil.copy2(module, os.path.join(folder, MODULE_FILE))
        if module_bytes is not None:
            with open(os.path.join(folder, MODULE_FILE), "wb") as f:
                f.write(module_bytes)
        return program

    def test_headless_run_maps_no_window_library(self):
        needed = subprocess.run(["readelf", "-d", BINARY], capture_output=True, text=True, check=True).stdout
        self.assertNotRegex(needed, r"\(NEEDED\).*(SDL|X11)")
        process = subprocess.Popen([BINARY, "--headless", "--script", "-", "--home", self.path("home"), "--trace", "-"],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            # The first frame is shown: the host and the platform are up, the program waits for its script.
            for line in process.stdout:
                if line.rstrip().endswith(" present"):
                    break
            with open("/proc/%d/maps" % process.pid) as f:
                maps = f.read()
            self.assertIn("libfreetype", maps)  # the maps are the program's, read while it runs
            self.assertIsNone(WINDOW_LIBRARIES.search(maps), WINDOW_LIBRARIES.findall(maps))
        finally:
            process.communicate("", timeout=30)
        self.assertEqual(process.returncode, 0)

    def test_the_built_module_is_found_and_loaded(self):
        # No display: SDL itself refuses, so the module was found next to the program and loaded.
        code, said = self.start_window(BINARY)
        self.assertEqual(code, 1, said)
        self.assertIn("cannot open a window", said)

    def test_faulty_modules_are_refused_in_one_line(self):
        fixture = lambda fault: os.path.join(MODULES, "window_module_%s.so" % fault)  # noqa: E731
        cases = [
            ("missing", {}, "the window host is not installed"),
            ("no shared object", {"module_bytes": b"#!/bin/sh\necho not a module\n"}, "cannot load the window host"),
            ("empty", {"module_bytes": b""}, "cannot load the window host"),
            ("no table", {"module": fixture("no_table")}, "it is not one (no COLVANTA_SDL_HOST_MODULE)"),
            ("another version", {"module": fixture("other_version")}, "it has interface 2, this program needs 1"),
            ("another layout", {"module": fixture("other_layout")}, "built from other sources than this program"),
            ("other sources", {"module": fixture("other_sources")}, "built from other sources than this program"),
            ("an unresolved symbol", {"module": fixture("unresolved")}, "undefined symbol"),
            # Cut inside what its program headers name: the loader would map past the file's end.
            ("cut to a page", {"module_bytes": self.real_module()[:4096]}, "it is cut short (4096 bytes"),
            ("cut in its code", {"module_bytes": self.real_module()[:40000]}, "it is cut short (40000 bytes"),
        ]
        for name, files, expected in cases:
            with self.subTest(module=name):
                program = self.program_copy(name.replace(" ", "-"), **files)
                code, said = self.start_window(program)
                self.assertEqual(code, 1, said)
                lines = said.strip().splitlines()
                self.assertEqual(len(lines), 1, said)
                self.assertTrue(lines[0].startswith("colvanta: "), said)
                self.assertIn(expected, lines[0])

    def test_a_termination_signal_ends_a_host_stuck_cleaning_up(self):
        # The game has closed and saved and said exit 0; the host then never finishes cleaning up
        # (a desktop that does not answer). A signal must still end the process, or every later
        # start would wait on its lock.
        program = self.program_copy("stuck", module=os.path.join(MODULES, "window_module_stuck_clean_up.so"))
        trace = self.path("stuck-trace.txt")
        process = subprocess.Popen([program, "--home", self.path("home"), "--trace", trace], env=without_display(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            for _ in range(600):
                if os.path.exists(trace) and any(line.split()[1:] == ["exit", "0"] for line in open(trace)):
                    break
                time.sleep(0.05)
            else:
                self.fail("the program did not close: %s" % open(trace).read())
            process.terminate()
            try:
                process.wait(30)
            except subprocess.TimeoutExpired:
                self.fail("SIGTERM did not end a program whose host was stuck cleaning up")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            process.stderr.close()

    def real_module(self):
        with open(os.path.join(os.path.dirname(BINARY), MODULE_FILE), "rb") as f:
            return f.read()

    def test_a_module_someone_else_could_have_placed_is_never_run(self):
        # Each case as the super-user and as an unprivileged player: where the program and its
        # module lie, and what the program says. The module's constructor leaves a mark when run.
        other_of = {0: NOBODY, NOBODY: NOBODY - 1}

        def placed(folder_mode=0o755, module_mode=0o755, module_owner=None, link=False, above_owner=None):
            def arrange(name, uid):
                top = self.path(name)
                os.makedirs(top)
                folder = top
                if above_owner is not None:
                    os.chown(top, other_of[uid], other_of[uid])
                    folder = os.path.join(top, "inside")
                    os.makedirs(folder)
                os.chmod(folder, folder_mode)
                os.chown(folder, uid, uid)
                program = os.path.join(folder, "colvanta")
                shutil.copy2(BINARY, program)
                os.chown(program, uid, uid)
                module = os.path.join(folder, MODULE_FILE)
                if link:
                    target = os.path.join(folder, "real.so")
                    shutil.copy2(os.path.join(MODULES, "window_module_constructor.so"), target)
                    os.chown(target, uid, uid)
                    os.symlink(target, module)
                else:
                    shutil.copy2(os.path.join(MODULES, "window_module_constructor.so"), module)
                    os.chmod(module, module_mode)
                    os.chown(module, other_of[uid] if module_owner == "other" else uid,
                             other_of[uid] if module_owner == "other" else uid)
                return program
            return arrange

        cases = [
            ("another user's module in a sticky folder all may write", placed(0o1777, module_owner="other"),
             "can be written by other users"),
            ("another user's module", placed(module_owner="other"), "it belongs to another user"),
            ("a folder all may write", placed(0o777), "can be written by other users"),
            ("a module others may write", placed(module_mode=0o777), "it can be written by other users"),
            ("a link at the module's place", placed(link=True), "it is a link"),
            ("a folder above owned by another user", placed(above_owner="other"), "belongs to another user"),
            ("the player's own module in a sticky folder", placed(0o1777), None),
        ]
        os.chmod(self.folder.name, 0o755)  # the unprivileged player reaches its files through it
        players = [(os.geteuid(), [])]
        if os.geteuid() == 0 and shutil.which("setpriv") is not None:
            players.append((NOBODY, ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]))
        elif os.geteuid() != 0:
            self.skipTest("files of another user can only be arranged by the super-user")
        for uid, prefix in players:
            for n, (name, arrange, expected) in enumerate(cases):
                with self.subTest(player=uid, case=name):
                    program = arrange(f"{uid}-{n}", uid)
                    own = self.path(f"{uid}-{n}-own")  # the player's: its home and the mark
                    os.makedirs(own)
                    os.chown(own, uid, uid)
                    mark = os.path.join(own, "ran")
                    env = dict(without_display(), COLVANTA_FIXTURE_MARK=mark)
                    home = os.path.join(own, "home")
                    done = subprocess.run(prefix + [program, "--home", home], capture_output=True, text=True,
                                          timeout=30, env=env)
                    lines = done.stderr.strip().splitlines()
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertEqual(len(lines), 1, done.stderr)
                    if expected is None:
                        self.assertIn("the fixture opens no window", lines[0])
                        self.assertTrue(os.path.exists(mark), "the player's own module is run")
                    else:
                        self.assertIn("will not load the window host" if "link" not in name
                                      else "cannot load the window host", lines[0])
                        self.assertIn(expected, lines[0])
                        self.assertFalse(os.path.exists(mark), "none of a refused module runs")

    def test_only_the_programs_own_places_are_searched(self):
        # A real module in the working folder and on the loader's search path is not taken.
        lure = self.path("lure")
        os.makedirs(lure)
        shutil.copy2(os.path.join(os.path.dirname(BINARY), MODULE_FILE), os.path.join(lure, MODULE_FILE))
        program = self.program_copy("alone")
        env = dict(without_display(), LD_LIBRARY_PATH=lure)
        code, said = self.start_window(program, cwd=lure, env=env)
        self.assertEqual((code, "the window host is not installed" in said), (1, True), said)
        # A link to the program is not the program: the module next to its real file is the one.
        linked = self.path("linked")
        os.makedirs(linked)
        os.symlink(BINARY, os.path.join(linked, "colvanta"))
        with open(os.path.join(linked, MODULE_FILE), "wb") as f:
            f.write(b"not a module")
        code, said = self.start_window(os.path.join(linked, "colvanta"))
        self.assertEqual(code, 1, said)
        self.assertIn("cannot open a window", said)


def main():
    global BINARY, MODULES
    taking = cli.parser()
    taking.add_argument("--modules", required=True)
    args, rest = taking.parse_known_args()
    BINARY = os.path.abspath(args.binary)
    MODULES = os.path.abspath(args.modules)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
