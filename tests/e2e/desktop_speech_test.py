#!/usr/bin/env python3
"""Speech in the desktop window, through a fake speech-dispatcher: a Unix socket that answers SSIP
as the real server does and keeps every message it is asked to speak (SPEECHD_ADDRESS points the
program at it).

- with --speak the server hears exactly the sentences the trace's `say` lines give, after the
  window's "Speech on.";
- F3 turns speech on and off, said either way, and the choice is remembered in the home's
  settings file for the next start;
- without a server the program says so in one line on standard error and plays on, silent.

Exits 77 (skipped) when Xvfb or xdotool is not installed.
"""
import os
import socket
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_x11 as dx  # noqa: E402
from desktop_window_test import Window, read_lines  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

SKIPPED = 77
# Into a Very Easy game, two pegs, the board read and said again, a row refused, given up.
MOVES = ["Return", "Down", "Return", "space", "Right", "Up", "Return", "7", "9", "F2", "shift+3"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


class FakeSpeechServer:
    """Serves SSIP clients one after another on path; `spoken` holds every message, dots unescaped."""

    def __init__(self, path):
        self.path = path
        self.spoken = []
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(4)
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.talk, args=(client,), daemon=True).start()

    def talk(self, client):
        buffer, message, receiving = b"", None, False
        with client:
            while True:
                while b"\r\n" not in buffer:
                    chunk = client.recv(4096)
                    if not chunk:
                        return
                    buffer += chunk
                line, buffer = buffer.split(b"\r\n", 1)
                text = line.decode()
                if receiving:
                    if text == ".":
                        receiving = False
                        self.spoken.append("\n".join(message))
                        client.sendall(b"225-1\r\n225 OK MESSAGE QUEUED\r\n")
                    else:
                        message.append(text[1:] if text.startswith("..") else text)
                    continue
                command = text.upper()
                if command == "SPEAK":
                    receiving, message = True, []
                    client.sendall(b"230 OK RECEIVING DATA\r\n")
                elif command == "QUIT":
                    client.sendall(b"231 HAPPY HACKING\r\n")
                elif command.startswith("HISTORY GET CLIENT_ID"):
                    client.sendall(b"245-1\r\n245 OK CLIENT ID SENT\r\n")
                elif command.startswith("CANCEL"):
                    client.sendall(b"210 OK CANCELED\r\n")
                else:
                    client.sendall(b"208 OK SET\r\n")

    def close(self):
        self.listener.close()


def said(trace):
    return [line.split(" say ", 1)[1] for line in read_lines(trace) if " say " in line]


def run(xvfb, binary, home, trace, moves, address, extra=()):
    window = Window(xvfb, binary, home, trace, extra_args=extra, SPEECHD_ADDRESS="unix_socket:" + address)
    try:
        if not check(window.opened(), "the window opens"):
            return None, ""
        window.press([(None, key) for key in moves])
        time.sleep(1)
        code = window.close()
        check(code == 0, "the window closes with 0, not %r" % code)
        return code, window.process.stderr.read()
    finally:
        window.stop()


def wait_for(server, count, timeout=5):
    deadline = time.monotonic() + timeout
    while len(server.spoken) < count and time.monotonic() < deadline:
        time.sleep(0.05)


def spoken_sentences(xvfb, binary, workdir):
    address = os.path.join(workdir, "speechd.sock")
    server = FakeSpeechServer(address)
    try:
        home, trace = os.path.join(workdir, "home-speak"), os.path.join(workdir, "speak.trace")
        run(xvfb, binary, home, trace, MOVES, address, extra=("--speak",))
        sentences = said(trace)
        wait_for(server, len(sentences) + 1)
        check(len(sentences) > 8, "the trace says the moves: %r" % sentences)
        check(server.spoken == ["Speech on."] + sentences,
              "the server hears what the trace says:\n  %r\n  %r" % (server.spoken, sentences))
        check(any(s.startswith("The code was ") for s in server.spoken), "the code given up: %r" % server.spoken)

        # F3 on, then off, and the last choice is remembered for the next start.
        server.spoken.clear()
        home, trace = os.path.join(workdir, "home-switch"), os.path.join(workdir, "switch.trace")
        run(xvfb, binary, home, trace, ["Down", "F3", "Down", "F3", "Down", "F3"], address)
        lines = said(trace)
        wait_for(server, 4)
        check(server.spoken == ["Speech on.", lines[2], "Speech off.", "Speech on."],
              "F3 switches speech: %r against %r" % (server.spoken, lines))
        with open(os.path.join(home, "settings.ini")) as f:
            check("speech=1" in f.read().split(), "the switch is kept on")
        server.spoken.clear()
        run(xvfb, binary, home, os.path.join(workdir, "again.trace"), ["Down"], address)
        wait_for(server, 2)
        check(server.spoken[:2] == ["Speech on.", said(os.path.join(workdir, "again.trace"))[0]],
              "the next start speaks without --speak: %r" % server.spoken)
    finally:
        server.close()


def no_server(xvfb, binary, workdir):
    home, trace = os.path.join(workdir, "home-silent"), os.path.join(workdir, "silent.trace")
    code, errors = run(xvfb, binary, home, trace, MOVES[:5], os.path.join(workdir, "nobody.sock"),
                       extra=("--speak",))
    speech_lines = [line for line in errors.splitlines() if "speech" in line]
    check(len(speech_lines) == 1 and speech_lines[0].startswith("colvanta: no speech: ") and
          speech_lines[0].endswith("; the game plays on silent"), "one line on standard error: %r" % errors)
    check(len(said(trace)) >= 5, "the game plays on: %r" % said(trace))


def main():
    args = cli.arguments()
    missing = dx.missing_tools()
    if missing:
        print("SKIP: the desktop speech checks need %s" % " and ".join(missing))
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="colvanta-speech-") as workdir, dx.Xvfb() as xvfb:
        spoken_sentences(xvfb, args.binary, workdir)
        no_server(xvfb, args.binary, workdir)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("desktop speech: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
