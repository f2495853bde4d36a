#!/usr/bin/env python3
"""Prints apt source entries (deb822) that add deb-src for the Debian archives this machine's deb
entries name, so that `apt-get source` works with the same archive as the binary packages.
Only Debian's own archives are taken: other repositories may have no sources to offer."""
import glob
import re
import sys


def one_line_entries(path):
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.split("#", 1)[0].strip()
        fields = line.split()
        if len(fields) >= 4 and fields[0] == "deb":
            options = ""
            if fields[1].startswith("["):
                end = next(i for i, f in enumerate(fields) if f.endswith("]"))
                options = " ".join(fields[1:end + 1])[1:-1]
                fields = [fields[0]] + fields[end + 1:]
            signed = re.search(r"signed-by=(\S+)", options)
            yield {"URIs": fields[1], "Suites": fields[2], "Components": " ".join(fields[3:]),
                   "Signed-By": signed.group(1) if signed else None}


def deb822_entries(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    for stanza in re.split(r"\n\s*\n", text):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if "deb" in fields.get("Types", "").split() and fields.get("Enabled", "yes") != "no":
            yield {k: fields.get(k) for k in ("URIs", "Suites", "Components", "Signed-By")}


def main():
    entries = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            entries += one_line_entries(path)
        except OSError:
            pass
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        entries += deb822_entries(path)
    stanzas = []
    for entry in entries:
        if not entry.get("URIs") or "debian" not in entry["URIs"]:
            continue
        lines = ["Types: deb-src"] + ["%s: %s" % (k, entry[k]) for k in ("URIs", "Suites", "Components", "Signed-By")
                                     if entry.get(k)]
        if "\n".join(lines) not in stanzas:
            stanzas.append("\n".join(lines))
    if not stanzas:
        print("no Debian archive among the apt sources", file=sys.stderr)
        return 1
    print("\n\n".join(stanzas))
    return 0


if __name__ == "__main__":
    sys.exit(main())
