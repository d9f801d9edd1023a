#!/usr/bin/env python3
"""Resident memory of a running game, sampled with the letters it has completed.

    tools/alloccount/watch-resident.py [--every S] [--seconds N] -- COMMAND...

Runs COMMAND (the game, e.g. `xvfb-run -a ... build/release/tracewild --page Game
--letter A --autoplay`) with a fresh XDG_DATA_HOME, samples VmRSS of the newest
`tracewild` process under it every S seconds (0.25) and reads the letters completed
(the completed-letters count of its preferences store) at each sample. Prints one line per letter
reached: the highest and last resident set while that letter was played, and at the end
the peak (VmHWM). Stops the game after N seconds or once --letters letters are done
(26; 0 to sample a page without playing, e.g. the menu, for N seconds).
"""

import argparse
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def status(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1]) / 1024.0  # MiB
    except OSError:
        return None
    return None


def game_pid(root):
    """The tracewild process among `root` and its descendants."""
    found = None
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as f:
                if f.read().strip() != "tracewild":
                    continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if os.environ["TW_WATCH_TAG"].encode() not in f.read():
                    continue
        except OSError:
            continue
        found = int(entry)
    return found


def letters_done(db):
    try:
        con = sqlite3.connect(f"file:{db}?mode=ro", uri=True, timeout=0.1)
        row = con.execute(
            "SELECT value FROM prefs WHERE key = 'CompletedLevelsValue'").fetchone()
        con.close()
        return int(float(row[0])) if row else 0
    except sqlite3.Error:
        return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--every", type=float, default=0.25)
    ap.add_argument("--seconds", type=float, default=900)
    ap.add_argument("--letters", type=int, default=26, help="stop after this many letters")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    args = ap.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    data = tempfile.mkdtemp(prefix="tw-watch-")
    tag = f"TW_WATCH_TAG={data}"
    os.environ["TW_WATCH_TAG"] = tag
    env = dict(os.environ, XDG_DATA_HOME=data, TW_WATCH_TAG=tag)
    proc = subprocess.Popen(command, env=env, start_new_session=True)
    db = os.path.join(data, "tracewild", "preferences.db")
    start = time.time()
    pid = None
    letters = {}  # letter reached -> [max, last]
    peak = 0.0
    done = 0
    while proc.poll() is None and time.time() - start < args.seconds:
        time.sleep(args.every)
        pid = pid or game_pid(proc.pid)
        if not pid:
            continue
        rss = status(pid, "VmRSS")
        hwm = status(pid, "VmHWM")
        if rss is None:
            break
        peak = max(peak, hwm or 0)
        n = letters_done(db)
        done = n if n is not None else done
        current = done + 1
        entry = letters.setdefault(current, [0.0, 0.0])
        entry[0] = max(entry[0], rss)
        entry[1] = rss
        if args.letters and done >= args.letters:
            break
    os.killpg(proc.pid, signal.SIGTERM)
    proc.wait()
    for letter in sorted(letters):
        high, last = letters[letter]
        print(f"letter {letter:2d} ({chr(64 + (letter - 1) % 26 + 1)}): resident up to {high:.1f} MiB, "
              f"last {last:.1f} MiB")
    print(f"letters done: {done}; peak resident (VmHWM) {peak:.1f} MiB "
          f"({peak * 1.048576:.1f} MB); {time.time() - start:.0f} s")


if __name__ == "__main__":
    sys.exit(main())
