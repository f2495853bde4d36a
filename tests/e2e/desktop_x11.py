"""A private X server for the desktop-window checks, and just enough of the X protocol to look at
windows: their stacking, their pixels, and the close request a window manager would send.

Standard library only: the X requests are written on the server's socket by hand.
"""
import array
import os
import shutil
import socket
import struct
import subprocess
import sys
import time

import pictures


def missing_tools():
    """The programs the window checks need that are not installed."""
    return [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]


def stop_process(process, grace=5):
    """Asks a helper program to end, and kills it if it has not within grace seconds."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


WINDOW_MANAGER = "openbox"  # a small one from Debian that does full screen the desktop's way


class Xvfb:
    """An X server in memory on a free display number, for the time of a with-block."""

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        self.process = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % self.size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = int(number.strip())
        return self

    def __exit__(self, *exc):
        stop_process(self.process)

    def env(self, **extra):
        """The environment of a program that runs on this server."""
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = ":%d" % self.display
        env.update(extra)
        return env

    def xdotool(self, *args, timeout=20):
        done = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True,
                              timeout=timeout)
        if done.returncode != 0:
            raise RuntimeError("xdotool %s: %s" % (" ".join(args), done.stderr.strip()))
        return done.stdout

    def find_window(self, title, timeout=20):
        """The id of the first window with exactly this title, waiting for it to appear."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                                  env=self.env(), capture_output=True, text=True, timeout=timeout)
            ids = done.stdout.split()
            if ids:
                return int(ids[0])
            time.sleep(0.1)
        return None


class WindowManager:
    """The window manager running on an Xvfb for the time of a with-block, ready when entered."""

    def __init__(self, xvfb):
        self.xvfb = xvfb
        self.process = None

    @staticmethod
    def available():
        return shutil.which(WINDOW_MANAGER) is not None

    def __enter__(self):
        self.process = subprocess.Popen([WINDOW_MANAGER, "--sm-disable"], env=self.xvfb.env(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        x = X11(self.xvfb.display)
        try:
            deadline = time.monotonic() + 20
            while x.root_window_property("_NET_SUPPORTING_WM_CHECK") is None:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise RuntimeError("%s did not start" % WINDOW_MANAGER)
                time.sleep(0.1)
        finally:
            x.close()
        self.wait_until_it_maps_windows()
        return self

    def wait_until_it_maps_windows(self):
        """The manager names itself before it is ready to map a window: its first one (the fonts
        of the title bar found, on a fresh system) can take long. A throwaway window takes that
        wait here, so the program's window under test is not the first."""
        if shutil.which("xmessage") is None:
            return
        probe = subprocess.Popen(["xmessage", "-name", "colvanta-wm-probe", "-title", "colvanta-wm-probe", "ready?"],
                                 env=self.xvfb.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.xvfb.find_window("colvanta-wm-probe", timeout=120)
        finally:
            probe.kill()
            probe.wait()

    def __exit__(self, *exc):
        stop_process(self.process)


class X11Error(Exception):
    pass


class X11:
    """A connection to the X server speaking the few requests the checks need."""

    def __init__(self, display):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect("/tmp/.X11-unix/X%d" % display)
        self.sock.sendall(b"l\0" + struct.pack("<HHHH2x", 11, 0, 0, 0))
        head = self._read(8)
        extra = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            raise X11Error("the X server refused the connection: %r" % extra[: head[1]])
        vendor_length, = struct.unpack_from("<H", extra, 16)
        screen_count, format_count = extra[20], extra[21]
        self.image_byte_order = "little" if extra[22] == 0 else "big"
        offset = 32 + (vendor_length + 3) // 4 * 4
        self.bits_per_pixel = {}
        for _ in range(format_count):
            depth, bpp = extra[offset], extra[offset + 1]
            self.bits_per_pixel[depth] = bpp
            offset += 8
        if screen_count < 1:
            raise X11Error("the X server has no screen")
        self.root, = struct.unpack_from("<I", extra, offset)
        self.sequence = 0

    def close(self):
        self.sock.close()

    def _read(self, count):
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                raise X11Error("the X server closed the connection")
            data += chunk
        return data

    def _request(self, opcode, data1, body, reply=True):
        length = 1 + len(body) // 4
        self.sock.sendall(struct.pack("<BBH", opcode, data1, length) + body)
        self.sequence += 1
        if not reply:
            return None
        while True:
            head = self._read(32)
            if head[0] == 0:
                raise X11Error("X error %d for request %d" % (head[1], opcode))
            if head[0] == 1:
                more, = struct.unpack_from("<I", head, 4)
                return head + self._read(more * 4)
            # An event: nobody here asked for any, but skip it all the same.

    def intern_atom(self, name):
        data = name.encode()
        padded = data + b"\0" * (-len(data) % 4)
        reply = self._request(16, 0, struct.pack("<H2x", len(data)) + padded)
        return struct.unpack_from("<I", reply, 8)[0]

    def root_window_property(self, name):
        """The window a WINDOW property of the root names, or None."""
        atom = self.intern_atom(name)
        window_type = 33  # XA_WINDOW
        reply = self._request(20, 0, struct.pack("<IIIII", self.root, atom, window_type, 0, 1))
        value_format, = struct.unpack_from("<B", reply, 1)
        count, = struct.unpack_from("<I", reply, 16)
        if value_format != 32 or count < 1:
            return None
        return struct.unpack_from("<I", reply, 32)[0]

    def children(self, window=None):
        """The children of a window (the root by default), bottom-most first."""
        reply = self._request(15, 0, struct.pack("<I", window or self.root))
        count, = struct.unpack_from("<H", reply, 16)
        return list(struct.unpack_from("<%dI" % count, reply, 32))

    def geometry(self, window):
        reply = self._request(14, 0, struct.pack("<I", window))
        return struct.unpack_from("<hhHH", reply, 12)

    def position(self, window):
        """Where the window's top-left corner is on the screen, whoever framed it."""
        reply = self._request(40, 0, struct.pack("<IIhh", window, self.root, 0, 0))
        return struct.unpack_from("<hh", reply, 12)

    def pixels(self, window):
        """What the window shows: width, height and 0xRRGGBB values, top row first."""
        _, _, width, height = self.geometry(window)
        reply = self._request(73, 2, struct.pack("<IhhHHI", window, 0, 0, width, height, 0xFFFFFFFF))
        depth = reply[1]
        bytes_per_pixel = self.bits_per_pixel.get(depth, 32) // 8
        data = reply[32:]
        stride = len(data) // height
        if bytes_per_pixel == 4 and stride == width * 4 and self.image_byte_order == sys.byteorder:
            # The usual 24-bit depth in 32-bit pixels: read in one go (a full screen is a million).
            return width, height, [v & 0xFFFFFF for v in array.array("I", data[: width * height * 4])]
        values = []
        for y in range(height):
            row = data[y * stride: y * stride + width * bytes_per_pixel]
            for x in range(width):
                pixel = row[x * bytes_per_pixel:(x + 1) * bytes_per_pixel]
                values.append(int.from_bytes(pixel, self.image_byte_order) & 0xFFFFFF)
        return width, height, values

    def ask_to_close(self, window):
        """The close button: WM_DELETE_WINDOW, as a window manager sends it."""
        protocols = self.intern_atom("WM_PROTOCOLS")
        delete = self.intern_atom("WM_DELETE_WINDOW")
        event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        self._request(25, 0, struct.pack("<II", window, 0) + event, reply=False)
        self.children()  # a round trip: the request has been handled


def read_png(path):
    """A PNG as width, height and 0xRRGGBB values, top row first."""
    width, height, rows = pictures.read_png(path)
    return width, height, [(r << 16) | (g << 8) | b for row in rows for (r, g, b) in row]


def crop(width, values, box):
    """The part of a picture inside box (x, y, width, height), top row first."""
    x0, y0, w, h = box
    return [values[y * width + x] for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def scale_down(width, height, values, scale):
    """The handset screen from a window that shows it at a whole scale from its top-left corner;
    also the number of scaled pixels whose block is not one colour (blurred scaling)."""
    out_width, out_height = width // scale, height // scale
    out, blurred = [], 0
    for y in range(out_height):
        for x in range(out_width):
            block = {values[(y * scale + dy) * width + x * scale + dx]
                     for dy in range(scale) for dx in range(scale)}
            if len(block) != 1:
                blurred += 1
            out.append(values[(y * scale + scale // 2) * width + x * scale + scale // 2])
    return out_width, out_height, out, blurred


def cpu_seconds(pid):
    """User plus system CPU time a running process has used so far."""
    with open("/proc/%d/stat" % pid) as handle:
        fields = handle.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks
