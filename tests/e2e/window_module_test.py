#!/usr/bin/env python3
"""The desktop window host is a module the program loads only when it runs with a window:

- the program links no SDL, and a headless run maps none of it, nor the module;
- the module is looked for next to the program's own file (its real one, not a link to it) and
  in the installed place relative to it, never in the working folder or through the loader's
  search path;
- a module that is missing, is no shared object, lacks its table, has another interface version,
  layout or interface digest, or needs a symbol nothing defines is refused in one line with exit code 1, before
  anything of it runs.

    window_module_test.py --binary PROGRAM --source DIR --modules DIR

--modules: the folder of the faulty fixture modules the build makes (window_module_*.so).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

BINARY = None
MODULES = None
MODULE_FILE = "sdl_host.so"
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
