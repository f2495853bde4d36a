#!/usr/bin/env python3
"""What the whole program costs as a process, headless:

- start-up: from the spawn to the first presented frame (the "present" trace line), against
  spawning a trivial C++ program to its exit, and against the dynamic loader's floor: a C program
  that links the same shared libraries as the binary (its NEEDED entries) and returns at once,
  each as a ratio, with how many shared objects each maps; with the peak resident memory.
  The peak is the child's own high-water mark (VmHWM, read while it waits for its script):
  getrusage's ru_maxrss of a child spawned from here also counts this script's own resident
  size, which the child inherits until it runs the program;
- idle CPU: ten wall-clock seconds with nothing to do, on the main menu and in a running timed
  game (the process waits for the next script line), and the CPU a script that waits takes in
  a timed game per ten seconds of game time (its timers ticking, a frame per tick; measured over
  ten minutes of game time, as the kernel counts CPU time in ticks of 10 ms);
- the saved game: disk syncs and renames per move (strace -c over a new game and its wrong
  rows), and the wall time a move adds on the home folder's file system and on a memory one.

    python3 bench/process_bench.py --binary build/colvanta [--runs 20] [--idle 10] [--moves 9]
                                   [--start-only] [--window]

--window adds the start of the desktop window in a private Xvfb (spawn to the first presented
frame, muted), against the loader's floor of the program's libraries and its window module's.

Python 3 standard library only; readelf and ldd (binutils, libc) for the loader's floor; strace is
used when it is installed.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

# From the main menu into a timed game at the first level: New Game, its Crazy Game line (sixth),
# then the first level of the timed menu.
TIMED_GAME = ["key ACTION", "key DOWN 5", "key ACTION", "key DOWN", "key ACTION"]
# A very easy game and one wrong row (the palette moves on by itself after each peg).
NEW_GAME = ["key ACTION", "key DOWN", "key ACTION"]
WRONG_ROW = ["key ACTION 4", "key SOFT2"]
TRIVIAL = "int main() { return 0; }\n"
# The same, waiting for the end of its standard input, so that its memory can be read.
TRIVIAL_WAITING = "#include <cstdio>\nint main() { return std::getchar() == EOF ? 0 : 1; }\n"


def high_water_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"^VmHWM:\s+(\d+) kB", f.read(), re.M).group(1))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Run:
    """The program headless with its script on a pipe and its trace on standard output."""

    def __init__(self, binary, home):
        self.started = time.monotonic()
        self.process = subprocess.Popen([binary, "--headless", "--script", "-", "--home", home, "--seed", "1",
                                         "--trace", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def send(self, lines):
        self.process.stdin.write(("\n".join(lines) + "\n").encode())
        self.process.stdin.flush()

    def wait_for(self, pattern):
        """Reads trace lines until one matches; gives the time since the spawn."""
        while True:
            line = self.process.stdout.readline().decode()
            if not line:
                raise RuntimeError("the program ended before '%s'" % pattern)
            if re.search(pattern, line):
                return time.monotonic() - self.started

    def finish(self):
        self.process.stdin.close()
        self.process.stdout.read()
        _, status, usage = os.wait4(self.process.pid, 0)
        self.process.returncode = os.waitstatus_to_exitcode(status)
        return usage


def compile_program(work, name, source):
    path = os.path.join(work, name)
    with open(path + ".cpp", "w") as f:
        f.write(source)
    subprocess.run(["c++", "-O2", "-o", path, path + ".cpp"], check=True)
    return path


def needed_libraries(*binaries):
    names = []
    for binary in binaries:
        out = subprocess.run(["readelf", "-d", binary], capture_output=True, check=True).stdout.decode()
        names += [name for name in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)
                  if name not in names]
    return names


def mapped_objects(binary):
    out = subprocess.run(["ldd", binary], capture_output=True, check=True).stdout.decode()
    return len([line for line in out.splitlines() if line.strip()])


def loader_floor(work, *binaries, name="loader_floor"):
    """A C program that returns at once but links what the binaries link, so the loader maps and
    relocates the same libraries (and runs their constructors)."""
    path = os.path.join(work, name)
    with open(path + ".c", "w") as f:
        f.write("int main(void) { return 0; }\n")
    libraries = ["-l:" + name for name in needed_libraries(*binaries) if not name.startswith("libc.so")]
    subprocess.run(["cc", "-O2", "-o", path, path + ".c", "-Wl,--no-as-needed"] + libraries, check=True)
    return path


def spawn_to_exit(program, runs):
    times = []
    for _ in range(runs):
        started = time.monotonic()
        subprocess.run([program], check=True)
        times.append(time.monotonic() - started)
    return statistics.median(times)


def start_up(binary, runs, work):
    first_frames, resident = [], []
    for i in range(runs):
        home = os.path.join(work, "start-%d" % i)
        run = Run(binary, home)
        first_frames.append(run.wait_for(r" present$"))
        resident.append(high_water_kib(run.process.pid))
        run.finish()
    trivial = compile_program(work, "trivial", TRIVIAL)
    waiting = compile_program(work, "waiting", TRIVIAL_WAITING)
    trivial_times, trivial_resident = [], []
    for _ in range(runs):
        started = time.monotonic()
        subprocess.run([trivial], check=True)
        trivial_times.append(time.monotonic() - started)
        process = subprocess.Popen([waiting], stdin=subprocess.PIPE)
        time.sleep(0.02)
        trivial_resident.append(high_water_kib(process.pid))
        process.communicate(b"")
    first, floor = statistics.median(first_frames), statistics.median(trivial_times)
    loader = loader_floor(work, binary)
    loaded = spawn_to_exit(loader, runs)
    print("start-up to the first frame: median %.1f ms (min %.1f) over %d runs; a trivial C++ program %.2f ms; "
          "ratio %.1fx" % (1000 * first, 1000 * min(first_frames), runs, 1000 * floor, first / floor))
    print("the loader's floor (a C program linking the binary's %d libraries, %d objects mapped): %.2f ms; "
          "the program's start over it %.1fx, %.1f ms its own; the trivial program maps %d" %
          (len(needed_libraries(binary)), mapped_objects(loader), 1000 * loaded, first / loaded,
           1000 * (first - loaded), mapped_objects(trivial)))
    print("peak resident memory: %d KiB (max %d); trivial C++ program %d KiB" %
          (statistics.median(resident), max(resident), statistics.median(trivial_resident)))


def window_start(binary, runs, work):
    """Spawn to the first presented frame of a window start, in a private Xvfb."""
    import sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
    import desktop_x11 as dx  # noqa: E402
    if dx.missing_tools():
        print("window start: needs %s" % " and ".join(dx.missing_tools()))
        return
    module = os.path.join(os.path.dirname(binary), "sdl_host.so")
    linked = [binary] + ([module] if os.path.exists(module) else [])
    times = []
    with dx.Xvfb() as xvfb:
        for i in range(runs):
            home = os.path.join(work, "window-%d" % i)
            started = time.monotonic()
            process = subprocess.Popen([binary, "--home", home, "--seed", "1", "--mute", "--trace", "-"],
                                       stdout=subprocess.PIPE, env=xvfb.env(), text=True)
            for line in process.stdout:
                if line.rstrip().endswith(" present"):
                    times.append(time.monotonic() - started)
                    break
            process.terminate()
            process.communicate(timeout=30)
    loader = loader_floor(work, *linked, name="window_loader_floor")
    loaded = spawn_to_exit(loader, runs)
    first = statistics.median(times)
    print("window start to the first frame: median %.1f ms (min %.1f) over %d runs; the loader's floor of the "
          "program's and its window module's %d libraries (%d objects mapped): %.2f ms; %.1f ms over it" %
          (1000 * first, 1000 * min(times), len(times), len(needed_libraries(*linked)), mapped_objects(loader),
           1000 * loaded, 1000 * (first - loaded)))


def idle(binary, seconds, work):
    for name, keys, ready in (("menu", [], r" present$"), ("timed game", TIMED_GAME, r"timer set 60010 ")):
        run = Run(binary, os.path.join(work, "idle-" + name.replace(" ", "-")))
        run.wait_for(r" present$")
        if keys:
            run.send(keys)
            run.wait_for(ready)
        time.sleep(0.2)
        before, wall = cpu_seconds(run.process.pid), time.monotonic()
        time.sleep(seconds)
        used, wall = cpu_seconds(run.process.pid) - before, time.monotonic() - wall
        if keys:
            # Ten minutes of the game's own time: its timers tick and frames are drawn.
            mark = time.monotonic()
            before_wait = cpu_seconds(run.process.pid)
            run.send(["wait 600000", "focus out"])
            run.wait_for(r"gx Suspend$")
            waited = cpu_seconds(run.process.pid) - before_wait
            elapsed = time.monotonic() - mark
        run.finish()
        print("idle CPU, %s: %.3f%% of a core (%.0f ms in %.1f s)" % (name, 100 * used / wall, 1000 * used, wall))
        if keys:
            print("a script waiting in the timed game: %.1f ms CPU (%.1f ms wall) per 10 s of game time" %
                  (1000 * waited / 60, 1000 * elapsed / 60))


def saves(binary, moves, work):
    script = NEW_GAME + WRONG_ROW * moves
    for label, base in (("working folder's file system", work),
                        ("memory file system", "/dev/shm" if os.path.isdir("/dev/shm") else None)):
        if base is None:
            continue
        times = {}
        for count in (0, moves):
            samples = []
            for attempt in range(5):
                home = tempfile.mkdtemp(dir=base, prefix="colvanta-saves-")
                started = time.monotonic()
                subprocess.run([binary, "--headless", "--script", "-", "--home", home, "--seed", "1"],
                               input=("\n".join(NEW_GAME + WRONG_ROW * count) + "\n").encode(), check=True)
                samples.append(time.monotonic() - started)
                shutil.rmtree(home)
            times[count] = statistics.median(samples)
        print("a move's wall time on the %s (%s): %.2f ms" %
              (label, os.path.dirname(base) if base == work else base, 1000 * (times[moves] - times[0]) / moves))
    if shutil.which("strace") is None:
        print("strace is not installed: no sync count")
        return
    counts = {}
    for count in (0, moves):
        home = tempfile.mkdtemp(dir=work, prefix="colvanta-strace-")
        out = subprocess.run(["strace", "-f", "-c", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                              binary, "--headless", "--script", "-", "--home", home, "--seed", "1"],
                             input=("\n".join(NEW_GAME + WRONG_ROW * count) + "\n").encode(),
                             capture_output=True, check=True).stderr.decode()
        counts[count] = {name: int(calls) for calls, name in re.findall(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)$",
                                                                          out, re.M)}
    per_move = {name: (counts[moves].get(name, 0) - counts[0].get(name, 0)) / moves
                for name in set(counts[moves]) | set(counts[0])}
    print("per move: %s (a new game before them: %s)" %
          (", ".join("%s %.2f" % item for item in sorted(per_move.items())),
           ", ".join("%s %d" % item for item in sorted(counts[0].items()))))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--moves", type=int, default=9)
    parser.add_argument("--start-only", action="store_true", help="only the start-up figures")
    parser.add_argument("--window", action="store_true", help="also the window's start, in Xvfb")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    with tempfile.TemporaryDirectory(prefix="colvanta-process-bench-", dir=os.getcwd()) as work:
        start_up(binary, args.runs, work)
        if args.window:
            window_start(binary, args.runs, work)
        if args.start_only:
            return 0
        idle(binary, args.idle, work)
        saves(binary, args.moves, work)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
