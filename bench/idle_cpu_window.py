#!/usr/bin/env python3
"""CPU the desktop window uses while nobody touches it: ten seconds on the main menu, and ten
seconds of a running timed game (its code timer and bonus timer ticking), in a private Xvfb; and
the window's weight: its threads and its peak resident memory while the game runs.

    python3 bench/idle_cpu_window.py --binary build/colvanta [--seconds 10]

The program's user + system time is read from the kernel's counters (the ones getrusage reports)
at the start and the end of each window; the X server's share is shown beside it, since drawing a
frame costs there too. The whole run's own getrusage figures come from wait4 at the end.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import desktop_x11 as dx  # noqa: E402

# From the main menu into a timed game at the first level: New Game, Crazy Game (the sixth line),
# then the first level of the timed menu.
TIMED_GAME = ["Return", "Down", "Down", "Down", "Down", "Down", "Return", "Down", "Return"]
CRAZY_TIMER = "timer set 60010 3243"


def run_seconds(pid):
    """CPU time of the process's threads by the scheduler's own clock (nanoseconds, not the
    10 ms ticks of the usage counters), from /proc/PID/task/*/schedstat."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as handle:
                total += int(handle.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def measure(pid, server_pid, seconds):
    start, server_start, wall = dx.cpu_seconds(pid), dx.cpu_seconds(server_pid), time.monotonic()
    scheduled = run_seconds(pid)
    time.sleep(seconds)
    used, server_used = dx.cpu_seconds(pid) - start, dx.cpu_seconds(server_pid) - server_start
    scheduled = run_seconds(pid) - scheduled
    wall = time.monotonic() - wall
    return used, server_used, wall, scheduled


def weight(pid):
    """Threads and peak resident memory (KiB) from /proc/PID/status."""
    fields = {}
    with open("/proc/%d/status" % pid) as handle:
        for line in handle:
            key, _, value = line.partition(":")
            fields[key] = value.split()
    return int(fields["Threads"][0]), int(fields["VmHWM"][0])


def report(name, used, server_used, wall, scheduled):
    print("idle_cpu_window %-11s %6.2f%% of a core (%4.0f ms in %.1f s); X server %5.2f%%"
          % (name, 100 * used / wall, 1000 * used, wall, 100 * server_used / wall))
    print("idle_cpu_window %-11s by the scheduler's clock: %.3f%% of a core (%.1f ms)"
          % (name, 100 * scheduled / wall, 1000 * scheduled))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--audio", default="dummy", help="SDL audio driver (dummy: a device that plays nothing)")
    args = parser.parse_args()
    missing = dx.missing_tools()
    if missing:
        print("needs %s" % " and ".join(missing))
        return 1
    with tempfile.TemporaryDirectory(prefix="colvanta-idle-") as workdir, dx.Xvfb() as xvfb:
        trace = os.path.join(workdir, "trace.txt")
        process = subprocess.Popen([args.binary, "--home", workdir, "--seed", "1", "--scale", "2", "--trace", trace],
                                   env=xvfb.env(SDL_AUDIODRIVER=args.audio), stdout=subprocess.DEVNULL)
        try:
            window = xvfb.find_window("Colvanta")
            if window is None:
                print("no window appeared")
                return 1
            xvfb.xdotool("windowfocus", "--sync", str(window))
            time.sleep(1.0)  # start-up settles
            report("menu", *measure(process.pid, xvfb.process.pid, args.seconds))

            xvfb.xdotool("key", "--delay", "60", *TIMED_GAME)
            time.sleep(0.5)
            with open(trace) as handle:
                if CRAZY_TIMER not in handle.read():
                    print("the keys did not start a timed game (no '%s' in the trace)" % CRAZY_TIMER)
                    return 1
            report("timed game", *measure(process.pid, xvfb.process.pid, args.seconds))
            threads, peak = weight(process.pid)
            print("idle_cpu_window weight:     %d threads, peak resident %d KiB (%.1f MiB)"
                  % (threads, peak, peak / 1024.0))

            x = dx.X11(xvfb.display)
            x.ask_to_close(window)
            x.close()
            _, status, usage = os.wait4(process.pid, 0)
            print("idle_cpu_window whole run: exit %d, user %.3f s, system %.3f s, max resident %d KiB"
                  % (os.waitstatus_to_exitcode(status), usage.ru_utime, usage.ru_stime, usage.ru_maxrss))
        finally:
            if process.poll() is None and process.returncode is None:
                try:
                    process.kill()
                    process.wait()
                except (ProcessLookupError, ChildProcessError):
                    pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
