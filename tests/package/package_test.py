#!/usr/bin/env python3
"""The Debian package a player installs, built twice from this tree by scripts/build-package.sh:
its files, the dependencies it takes from the libraries the program links, lintian, the desktop
entry and the AppStream metadata, the installed program playing a script, and the two builds
being the same bytes. Also the manual page against the options, script commands and keys the
program itself names.

    package_test.py --source DIR --binary PROGRAM

Exits 77 (skipped) when the package tools are not installed (./setup.sh test installs them).
"""
import argparse
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest

ARGS = None
SKIPPED = 77
PACKAGE_TOOLS = ("dpkg-buildpackage", "dh", "lintian", "desktop-file-validate", "appstreamcli")
ICON_SIZES = (16, 32, 48, 64, 128, 256, 512)
METAINFO = "usr/share/metainfo/org.example.colvanta.metainfo.xml"


def multiarch():
    """This machine's library folder name (x86_64-linux-gnu); empty without dpkg-dev, which skips
    the package checks anyway."""
    if shutil.which("dpkg-architecture") is None:
        return ""
    return subprocess.run(["dpkg-architecture", "-q", "DEB_HOST_MULTIARCH"], capture_output=True,
                          text=True).stdout.strip()


# The window host, a private module the program opens when it runs with a window.
WINDOW_MODULE = "usr/lib/%s/colvanta/sdl_host.so" % multiarch()
# Every file the package holds, with its mode.
FILES = {
    "usr/games/colvanta": 0o755,
    WINDOW_MODULE: 0o644,
    "usr/share/applications/colvanta.desktop": 0o644,
    "usr/share/doc/colvanta/changelog.gz": 0o644,
    "usr/share/doc/colvanta/copyright": 0o644,
    "usr/share/man/man6/colvanta.6.gz": 0o644,
    METAINFO: 0o644,
    **{"usr/share/icons/hicolor/%dx%d/apps/colvanta.png" % (s, s): 0o644 for s in ICON_SIZES},
}


def run(cmd, timeout=120, **kwargs):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, **kwargs)


def png_size_and_colours(path):
    """Width, height and the number of distinct RGBA values of an 8-bit RGBA PNG (the icons)."""
    sys.path.insert(0, os.path.join(ARGS.source, "tests", "e2e"))
    import pictures  # noqa: E402  (the suite's own PNG reader)
    width, height, rows = pictures.read_png(path)
    return width, height, len({pixel for row in rows for pixel in row})


def deb_field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).stdout.strip()


def package_of(path):
    """The installed package that holds a library file, however /usr is merged here."""
    real = os.path.realpath(path)
    for candidate in (path, real, re.sub(r"^/usr/", "/", real), re.sub(r"^/(?!usr/)", "/usr/", path)):
        done = run(["dpkg", "-S", candidate])
        if done.returncode == 0:
            return done.stdout.split(":")[0]
    raise AssertionError("no package holds %s" % path)


def members(deb):
    """name -> (mode, sha256 of the content or None) of the package's data archive."""
    with tempfile.TemporaryDirectory() as scratch:
        data = os.path.join(scratch, "data.tar")
        with open(data, "wb") as out:
            subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], stdout=out, check=True, timeout=60)
        out = {}
        with tarfile.open(data) as archive:
            for member in archive.getmembers():
                digest = None
                if member.isfile():
                    digest = hashlib.sha256(archive.extractfile(member).read()).hexdigest()
                out[os.path.normpath(member.name)] = (member.mode, member.isfile(), digest, member.mtime,
                                                      member.uname, member.gname)
        return out


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="colvanta-package-test-")
        # Two builds at once, in folders of different names, from the same tree.
        builds = []
        for name in ("first", "second-build"):
            out = os.path.join(cls.scratch, name, "dist")
            log = open(os.path.join(cls.scratch, name + ".log"), "w")
            os.makedirs(out)
            process = subprocess.Popen(
                ["bash", os.path.join(ARGS.source, "scripts", "build-package.sh"), "--out", out, "--work",
                 os.path.join(cls.scratch, name, "work")], stdout=log, stderr=subprocess.STDOUT)
            builds.append((process, out, log))
        cls.debs = []
        for process, out, log in builds:
            code = process.wait(timeout=540)
            log.close()
            with open(log.name) as f:
                text = f.read()
            if code != 0:
                raise AssertionError("build-package.sh failed (%d):\n%s" % (code, text[-4000:]))
            found = [os.path.join(out, n) for n in os.listdir(out) if re.fullmatch(r"colvanta_.+_.+\.deb", n)]
            if len(found) != 1:
                raise AssertionError("build-package.sh made %r, not one colvanta_*.deb" % found)
            cls.debs.append(found[0])
        cls.deb = cls.debs[0]
        cls.build = os.path.join(cls.scratch, "first", "work", "colvanta-" + deb_field(cls.deb, "Version"),
                                 "obj-" + multiarch())
        cls.root = os.path.join(cls.scratch, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def field(self, name):
        return deb_field(self.deb, name)

    def test_build_depends_name_what_the_build_takes_from_the_system(self):
        # The headers our own sources include, the libraries the program is linked with and the
        # font it carries, as the package build found them, each belong to a package that
        # debian/control names (build-essential's own aside), and each package named there gives
        # one of them. A library added to CMake but not to the control file builds here and fails
        # on a clean build machine.
        with open(os.path.join(ARGS.source, "debian", "control")) as f:
            block = re.search(r"^Build-Depends:(.*?)^\S", f.read(), re.M | re.S).group(1)
        listed = {re.match(r"\s*([^\s(]+)", d).group(1) for d in block.split(",") if d.strip()}
        sources = run(["git", "-C", ARGS.source, "ls-files", "app", "game", "gfx", "menu", "store", "platform"])
        included = set()
        for name in sources.stdout.split():
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(ARGS.source, name), encoding="utf-8") as f:
                    included |= set(re.findall(r"^#include <([^>]+)>", f.read(), re.M))
        deps = {line.strip() for line in run(["ninja", "-C", self.build, "-t", "deps"]).stdout.splitlines()
                if line.startswith("    /usr/")}
        used = {path for path in deps if any(path.endswith("/" + name) for name in included)}
        for target in ("colvanta", "sdl_host.so"):
            link = run(["ninja", "-C", self.build, "-t", "commands", target]).stdout.splitlines()[-1]
            used |= set(re.findall(r"(/usr/\S+\.so)\b", link))
        with open(os.path.join(self.build, "CMakeCache.txt")) as f:
            used.add(re.search(r"^COLVANTA_DIALOG_FONT:FILEPATH=(.*)$", f.read(), re.M).group(1))
        self.assertTrue(any(path.endswith("/SDL.h") for path in used), sorted(used))
        essential = re.compile(r"(libc6-dev|linux-libc-dev|libstdc\+\+-\d+-dev|libgcc-\d+-dev|libcrypt-dev)$")
        owners = set()
        for path in sorted(used):
            with self.subTest(path=path):
                owner = package_of(path)
                owners.add(owner)
                if not essential.match(owner):
                    self.assertIn(owner, listed)
        # And nothing listed that the build no longer takes, but for the build tools themselves.
        self.assertEqual(listed - owners - {"debhelper-compat", "cmake", "ninja-build", "pkg-config"}, set())

    def test_name_and_version_match_the_program(self):
        version = self.field("Version")
        arch = run(["dpkg-architecture", "-q", "DEB_HOST_ARCH"]).stdout.strip()
        self.assertEqual(os.path.basename(self.deb), "colvanta_%s_%s.deb" % (version, arch))
        said = run([os.path.join(self.root, "usr/games/colvanta"), "--version"]).stdout.strip()
        self.assertEqual(said, "colvanta " + version)
        # The build file holds the version; the changelog's release and the manual page follow it.
        with open(os.path.join(ARGS.source, "CMakeLists.txt"), encoding="utf-8") as build_file:
            project = re.search(r"^project\(Colvanta VERSION ([0-9.]+)", build_file.read(), re.M)
        self.assertIsNotNone(project, "CMakeLists.txt names no project version")
        self.assertEqual(version, project.group(1), "debian/changelog's release is not the build file's version")
        with gzip.open(os.path.join(self.root, "usr/share/man/man6/colvanta.6.gz"), "rt", encoding="utf-8") as page:
            title = [line for line in page if line.startswith(".TH ")]
        self.assertEqual(len(title), 1)
        self.assertIn('"Colvanta %s"' % version, title[0])
        self.assertEqual(self.field("Section"), "games")

    def test_files_and_their_modes(self):
        found = {name: entry for name, entry in members(self.deb).items() if entry[1]}
        self.assertEqual(sorted(found), sorted(FILES))
        for name, mode in FILES.items():
            with self.subTest(file=name):
                self.assertEqual(found[name][0] & 0o7777, mode)
                self.assertEqual(found[name][4:], ("root", "root"))
        for size in ICON_SIZES:
            with self.subTest(icon=size):
                path = os.path.join(self.root, "usr/share/icons/hicolor/%dx%d/apps/colvanta.png" % (size, size))
                width, height, colours = png_size_and_colours(path)
                self.assertEqual((width, height), (size, size))
                self.assertGreater(colours, 8, "the %d-pixel icon is nearly blank" % size)

    def test_depends_are_the_packages_of_the_linked_libraries(self):
        # Nothing hand-listed: the control file asks only for what the build computes.
        with open(os.path.join(ARGS.source, "debian", "control")) as f:
            depends = re.findall(r"^Depends:(.*)$", f.read(), re.M)
        self.assertEqual([d.strip() for d in depends], ["${shlibs:Depends}, ${misc:Depends}"])
        # The program's libraries and its window module's: SDL comes only with the module.
        owners = set()
        for name in ("usr/games/colvanta", WINDOW_MODULE):
            binary = os.path.join(self.root, name)
            needed = re.findall(r"\(NEEDED\).*\[(.+)\]", run(["readelf", "-d", binary]).stdout)
            self.assertIn("libc.so.6", needed)
            self.assertEqual(name == WINDOW_MODULE, any(soname.startswith("libSDL2") for soname in needed), name)
            paths = dict(re.findall(r"^\s*(\S+) => (/\S+)", run(["ldd", binary]).stdout, re.M))
            for soname in needed:
                self.assertIn(soname, paths, "%s is not found on this machine" % soname)
                owners.add(package_of(paths[soname]))
        listed = {re.match(r"\s*([^\s(]+)", d).group(1) for d in self.field("Depends").split(",")}
        self.assertEqual(listed, owners)

    def test_lintian_finds_nothing(self):
        done = run(["lintian", "--display-info", "--pedantic", "--no-tag-display-limit", self.deb], timeout=300)
        tags = [line for line in done.stdout.splitlines() if re.match(r"[EWIPX]: ", line)]
        self.assertEqual(tags, [], done.stdout)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_desktop_entry_and_appstream_metadata_validate(self):
        entry = os.path.join(self.root, "usr/share/applications/colvanta.desktop")
        done = run(["desktop-file-validate", entry])
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))
        with open(entry) as f:
            lines = f.read().splitlines()
        categories = next(line for line in lines if line.startswith("Categories=")).split("=", 1)[1].split(";")
        self.assertLessEqual({"Game", "LogicGame"}, set(categories))
        self.assertIn("Icon=colvanta", lines)
        metainfo = os.path.join(self.root, METAINFO)
        done = run(["appstreamcli", "validate", "--pedantic", "--no-net", metainfo])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        # Clean even of the pedantic notes: every line the validator writes is a finding but its
        # last, which says it succeeded.
        self.assertEqual(done.stdout.strip().splitlines()[:-1], [], done.stdout)
        with open(metainfo) as f:
            text = f.read()
        for pattern in (r"<id>org\.example\.colvanta</id>", r"<name>Colvanta</name>", r"<summary>[^<]+</summary>",
                        r"<description>\s*<p>", r'<launchable type="desktop-id">colvanta\.desktop</launchable>',
                        r'<content_rating type="oars-1\.1"\s*/>', r"<screenshot[^>]*>\s*<caption>[^<]+</caption>",
                        r"<supports>(\s*<control>(pointing|keyboard|gamepad)</control>){3}\s*</supports>",
                        r'<release version="%s" date="[-0-9]+">\s*<description>\s*<p>' % re.escape(self.field("Version"))):
            with self.subTest(pattern=pattern):
                self.assertRegex(text, pattern)

    def test_installed_program_plays_a_script(self):
        work = os.path.join(self.scratch, "play")
        os.makedirs(work)
        script = os.path.join(work, "play.txt")
        with open(script, "w") as f:
            f.write("wait 500\nkey ACTION\nwait 500\nkey ACTION\nkey SOFT2\nwait 500\nshot %s/shot.png\n" % work)
        done = run([os.path.join(self.root, "usr/games/colvanta"), "--headless", "--script", script, "--home",
                    os.path.join(work, "home"), "--seed", "3"])
        self.assertEqual(done.returncode, 0, done.stderr)
        width, height, colours = png_size_and_colours(os.path.join(work, "shot.png"))
        self.assertEqual((width, height), (176, 220))
        self.assertGreater(colours, 8)

    def test_installed_program_finds_its_window_module(self):
        # Without a display the window host itself is what refuses: the program found the module
        # where the package put it and loaded it.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        done = run([os.path.join(self.root, "usr/games/colvanta"), "--home", os.path.join(self.scratch, "no-display")],
                   env=env, timeout=30)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("cannot open a window", done.stderr)

    def test_two_builds_of_the_tree_are_the_same(self):
        first, second = (members(deb) for deb in self.debs)
        differing = sorted(name for name in set(first) | set(second) if first.get(name) != second.get(name))
        self.assertEqual(differing, [], "the two builds differ in these files")
        with open(self.debs[0], "rb") as a, open(self.debs[1], "rb") as b:
            self.assertTrue(a.read() == b.read(), "the two .deb files differ outside their files")
        # File dates come from the release in debian/changelog, not from the clock of the build.
        stamp = int(run(["dpkg-parsechangelog", "-l", os.path.join(ARGS.source, "debian", "changelog"), "-S",
                         "Timestamp"]).stdout)
        self.assertEqual({entry[3] for entry in first.values()}, {stamp})


def roff_text(path):
    """The manual page's sections as plain text: section name -> text, roff escapes undone."""
    sections, name = {}, ""
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith('.\\"'):
                continue
            if line.startswith(".SH "):
                name = line[4:].strip().strip('"')
                continue
            text = re.sub(r"^\.[A-Z]+ ?", "", line).replace("\\-", "-").replace('"', "")
            text = re.sub(r"\\f[BIPR]", "", text)
            sections[name] = sections.get(name, "") + text
    return sections


class ManualPageTest(unittest.TestCase):
    """docs/colvanta.6 names what the program itself lists: options, script commands, keys."""

    @classmethod
    def setUpClass(cls):
        cls.page = roff_text(os.path.join(ARGS.source, "docs", "colvanta.6"))

    def bad_script_message(self, line):
        with tempfile.TemporaryDirectory() as home:
            done = run([ARGS.binary, "--headless", "--script", "-", "--home", home], input=line + "\n")
        self.assertEqual(done.returncode, 2, done.stderr)
        return done.stderr

    def test_sections(self):
        for name in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "SCRIPTS", "FILES", "ENVIRONMENT",
                     "EXIT STATUS"):
            with self.subTest(section=name):
                self.assertTrue(self.page.get(name, "").strip(), "no %s section" % name)

    def test_every_option_of_help_is_described(self):
        done = run([ARGS.binary, "--help"])
        self.assertEqual(done.returncode, 0)
        options = sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", done.stdout)))
        self.assertGreaterEqual(len(options), 10, done.stdout)
        described = set(re.findall(r"(?m)^--[a-z][a-z-]*", self.page["OPTIONS"]))
        for option in options:
            with self.subTest(option=option):
                self.assertIn(option, described)
                self.assertIn(option, self.page["SYNOPSIS"])

    def test_every_script_command_and_key_name_is_described(self):
        commands = re.search(r"commands: ([a-z ]+)\)", self.bad_script_message("dance")).group(1).split()
        keys = re.search(r"keys: ([A-Z0-9 -]+)\)", self.bad_script_message("key NOSUCHKEY")).group(1).split()
        self.assertIn("focus", commands)
        self.assertIn("SOFT1", keys)
        scripts = self.page["SCRIPTS"]
        for command in commands:
            with self.subTest(command=command):
                self.assertRegex(scripts, r"(?m)^%s\b" % command)
        for key in keys:
            with self.subTest(key=key):
                self.assertIn(key.replace("0-9", "0 to 9"), scripts)

    def test_files_environment_and_exit_codes(self):
        cases = [("FILES", name) for name in ("registry.reg", "Colvanta.dat", "colvanta.lock", "colvanta.sock",
                                              "~/.local/share/colvanta")]
        cases += [("ENVIRONMENT", name) for name in ("COLVANTA_HOME", "XDG_DATA_HOME", "HOME")]
        cases += [("EXIT STATUS", "%d\n" % code) for code in (0, 1, 2)]
        for section, text in cases:
            with self.subTest(section=section, text=text):
                self.assertIn(text, self.page[section])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--binary", required=True)
    ARGS, rest = parser.parse_known_args()
    missing = [tool for tool in PACKAGE_TOOLS if shutil.which(tool) is None]
    if missing:
        # The manual page is still checked; the run counts as skipped only if that passes.
        print("SKIP: the package checks need %s (./setup.sh test installs them)" % ", ".join(missing))
        rest += ["ManualPageTest"]
    program = unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False)
    if not program.result.wasSuccessful():
        return 1
    return SKIPPED if missing else 0


if __name__ == "__main__":
    sys.exit(main())
