#!/usr/bin/env python3
"""Prints apt source lists (deb822) for source packages over the mirrors the system
already uses for its own release.

    scripts/deb-src-lists.py /etc/apt/sources.list /etc/apt/sources.list.d >out.sources

Reads one-line lists (*.list) and deb822 files (*.sources); keeps the binary entries
whose suites are this release's (bookworm, bookworm-updates, bookworm-security ...), so
a local mirror or a proxying cache stays the address, and third-party lists (their own
suites, often without sources) are left out. Exits 1 when no entry qualifies.
"""

import os
import re
import sys


def release():
    with open("/etc/os-release", encoding="utf-8") as f:
        for line in f:
            if line.startswith("VERSION_CODENAME="):
                return line.split("=", 1)[1].strip().strip('"')
    return ""


def one_line_entries(text):
    """(uris, suites, components, options) of each 'deb' line."""
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line.startswith("deb "):
            continue
        options = {}
        m = re.match(r"deb\s+\[([^\]]*)\]\s+(.*)", line)
        rest = line[4:].strip()
        if m:
            for opt in m.group(1).split():
                if "=" in opt:
                    key, value = opt.split("=", 1)
                    options[key] = value
            rest = m.group(2)
        parts = rest.split()
        if len(parts) >= 2:
            signed = options.get("signed-by")
            yield [parts[0]], [parts[1]], parts[2:], ({"Signed-By": signed} if signed else {})


def deb822_entries(text):
    for stanza in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += "\n" + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip()
            fields[key] = value.strip()
        if "deb" not in fields.get("Types", "").split():
            continue
        if fields.get("Enabled", "yes").lower() == "no":
            continue
        extra = {k: v for k, v in fields.items() if k in ("Signed-By", "Architectures")}
        yield (fields.get("URIs", "").split(), fields.get("Suites", "").split(),
               fields.get("Components", "").split(), extra)


def main():
    codename = release()
    files = []
    for path in sys.argv[1:]:
        if os.path.isdir(path):
            files += [os.path.join(path, f) for f in sorted(os.listdir(path))
                      if f.endswith((".list", ".sources"))]
        elif os.path.isfile(path):
            files.append(path)
    stanzas = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        entries = deb822_entries(text) if path.endswith(".sources") else one_line_entries(text)
        for uris, suites, components, extra in entries:
            own = [s for s in suites if codename and (s == codename or s.startswith(codename + "-"))]
            if not uris or not own:
                continue
            lines = ["Types: deb-src", "URIs: " + " ".join(uris), "Suites: " + " ".join(own)]
            if components:
                lines.append("Components: " + " ".join(components))
            for k, v in extra.items():
                if k != "Architectures":  # source lists have no architecture
                    lines.append(f"{k}: {v}")
            stanzas.append("\n".join(lines))
    if not stanzas:
        print(f"deb-src-lists: no list of the release {codename or '(unknown)'} in "
              + ", ".join(sys.argv[1:]), file=sys.stderr)
        return 1
    print("\n\n".join(stanzas))
    return 0


if __name__ == "__main__":
    sys.exit(main())
