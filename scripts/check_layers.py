#!/usr/bin/env python3
"""Checks that the program's folders include each other one way only.

Every source below the program's folders belongs to a layer (the longest folder prefix in
LAYERS wins); each layer names the layers it may include. An angle-bracket include is either a
standard C++ header (no extension, no folder), a C or POSIX system header (the platform and its
hosts only), or a third-party library's header, which only the one layer that owns the library
may include. Prints one line per offending include and exits 1 when there is any.

Usage: check_layers.py [SOURCE_ROOT]   (default: the folder above this script)
"""

import pathlib
import re
import sys

# Layer name: the path prefixes that belong to it. A file prefix (host.h) is the interface the
# platform talks to a host through, so it belongs to the platform rather than to the hosts.
LAYERS = {
    "platform": ["platform/", "platform/host/host.h"],
    "host": ["platform/host/"],
    "headless": ["platform/host/headless/"],
    "sdl": ["platform/host/sdl/"],
    "web": ["platform/host/web/"],
    "gfx": ["gfx/"],
    "lists": ["lists/"],
    "menu": ["menu/"],
    "game": ["game/", "store/"],
    "app": ["app/"],
}

# Layer: the layers it may include besides itself. Nothing includes the app but the entry point
# (which reaches it through platform/winmain.h), and nothing below the hosts includes a host.
MAY_INCLUDE = {
    "platform": set(),
    "headless": {"platform"},
    "sdl": {"platform"},
    "web": {"platform"},
    "host": {"platform", "headless", "sdl", "web"},
    "gfx": {"platform"},
    "lists": set(),
    "menu": {"platform", "gfx", "lists"},
    "game": {"platform", "gfx", "lists", "menu"},
    "app": {"platform", "gfx", "lists", "menu", "game"},
}

# Where a layer may include only some files of another: the program's entry loads the desktop
# window host as a module at run time, so it sees that host through its module's interface alone
# (which names no SDL) and never links its code.
ONLY_FILES = {
    ("host", "sdl"): {"platform/host/sdl/sdl_host_module.h"},
}

# Layers that stand on the machine and may include C and POSIX system headers.
SYSTEM_HEADERS = {"platform", "host", "headless", "sdl", "web"}

# Third-party header patterns and the one layer that may include each library.
THIRD_PARTY = [
    (re.compile(r"^SDL"), "SDL", {"sdl"}),
    (re.compile(r"^libspeechd"), "libspeechd", {"sdl"}),
    (re.compile(r"^(ft2build\.h|freetype/)"), "FreeType", {"platform"}),
    (re.compile(r"^stb_"), "stb", {"platform"}),
    (re.compile(r"^emscripten"), "Emscripten", {"web"}),
    (re.compile(r"^gtest/|^gmock/|^benchmark/"), "a test library", set()),
]

SOURCE_FOLDERS = ["platform", "gfx", "lists", "menu", "game", "store", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    best = None
    for layer, prefixes in LAYERS.items():
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > len(best[1])):
                best = (layer, prefix)
    return best[0] if best else None


def check_include(layer, kind, target):
    """The reason the include is refused, or None when it is allowed."""
    if kind == '"':
        other = layer_of(target)
        if other is None:
            return "includes a file outside the program's folders"
        if other != layer and other not in MAY_INCLUDE[layer]:
            return f"layer {layer} may not include layer {other}"
        allowed = ONLY_FILES.get((layer, other))
        if allowed is not None and target not in allowed:
            return f"layer {layer} may include of layer {other} only {', '.join(sorted(allowed))}"
        return None
    for pattern, library, owners in THIRD_PARTY:
        if pattern.search(target):
            if layer in owners:
                return None
            return f"only {', '.join(sorted(owners)) or 'tests'} may include {library}"
    if "." not in target and "/" not in target:
        return None  # a standard C++ header
    if layer in SYSTEM_HEADERS:
        return None
    return f"layer {layer} may include standard C++ headers only"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = 0
    for folder in SOURCE_FOLDERS:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            path = source.relative_to(root).as_posix()
            layer = layer_of(path)
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                reason = check_include(layer, match.group(1), match.group(2))
                if reason:
                    print(f"{path}:{number}: {line.strip()}: {reason}")
                    faults += 1
    if faults:
        print(f"layers: {faults} include(s) against the table in {pathlib.Path(__file__).name}")
        return 1
    print("layers: every include follows the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
