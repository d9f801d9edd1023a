#!/usr/bin/env python3
"""The web build in headless Chromium, driven over the DevTools protocol.

    web/test_web.py BUILD_DIR SHOTS_DIR [--bench] [--dpr N] [--software]

Serves BUILD_DIR on 127.0.0.1, opens it in a phone-sized landscape viewport with touch,
waits for the splash and then the menu page, taps play with a finger (touch events), waits
for the map, taps the letter A, waits for the game page, lets the tracing bot (?autoplay)
trace A until the letter is stored as done, and takes a screenshot at each step. Then it
reloads and checks that the launch count went up by one and the finished letter came back
from IndexedDB. With --bench it also prints the download size, the time to the first
frame and the frame times while A is traced. Python's standard library only (a small
WebSocket client), so it runs on a bare Debian.
"""

import base64
import functools
import gzip
import http.server
import json
import os
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

WIDTH, HEIGHT = 844, 390  # a phone held sideways, in CSS pixels


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class DevTools:
    """One WebSocket to a page target; sends commands, keeps the events it passes."""

    def __init__(self, url):
        host, rest = url[len("ws://"):].split("/", 1)
        h, p = host.split(":")
        self.sock = socket.create_connection((h, int(p)), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{rest} HTTP/1.1\r\nHost: {host}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            head += self.sock.recv(1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("DevTools refused the WebSocket: " + head.decode(errors="replace"))
        self.next_id = 0
        self.events = []

    def _recv_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            data += chunk
        return data

    def _recv_message(self):
        message = b""
        while True:
            b0, b1 = self._recv_exact(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._recv_exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._recv_exact(8))[0]
            payload = self._recv_exact(n)
            if b0 & 0x0F in (1, 2, 0):
                message += payload
                if b0 & 0x80:
                    return json.loads(message)

    def send(self, method, **params):
        self.next_id += 1
        data = json.dumps({"id": self.next_id, "method": method, "params": params}).encode()
        mask = os.urandom(4)
        n = len(data)
        head = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else
                                bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536 else
                                bytes([0x80 | 127]) + struct.pack(">Q", n))
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))
        while True:
            msg = self._recv_message()
            if msg.get("id") == self.next_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self.events.append(msg)

    def eval(self, expression):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def wait(self, expression, what, timeout=60):
        end = time.time() + timeout
        while time.time() < end:
            try:
                value = self.eval(expression)
            except RuntimeError:  # the page is between two documents
                value = None
            if value:
                return value
            time.sleep(0.1)
        console = [e["params"]["args"][0].get("value") for e in self.events
                   if e.get("method") == "Runtime.consoleAPICalled" and e["params"]["args"]]
        raise RuntimeError(f"timed out waiting for {what}; page log: {console[-20:]}")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print(f"test-web: screenshot {path}")

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
            time.sleep(0.1)

    def tap(self, x, y):
        point = [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.1)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def stored_preferences(page, work, name):
    """The page's stored preferences (key -> value), read with Python's SQLite from a copy
    of its files."""
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    files = page.eval("""(() => { const out = {};
        for (const f of ['preferences.db', 'preferences.db-wal']) {
          const p = '/data/tracewild/' + f;
          if (FS.analyzePath(p).exists) {
            const b = FS.readFile(p); let s = '';
            for (let i = 0; i < b.length; i += 0x8000)
              s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
            out[f] = btoa(s);
          }
        } return out; })()""")
    if "preferences.db" not in files:
        raise RuntimeError("the page has no preferences file")
    for f, data in files.items():
        with open(os.path.join(folder, f), "wb") as out:
            out.write(base64.b64decode(data))
    db = sqlite3.connect(os.path.join(folder, "preferences.db"))
    prefs = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    db.close()
    return prefs


def stat(values):
    values = sorted(values)
    if not values:
        return "no frames"
    return (f"{len(values)} frames, median {values[len(values) // 2]:.2f} ms, "
            f"p95 {values[int(len(values) * 0.95)]:.2f} ms, max {values[-1]:.2f} ms")


def find(page, name):
    """The rectangle [x, y, w, h] (CSS pixels) of the first active object of that name."""
    return page.eval(f"Module.tracewildFind({json.dumps(name)})")


def centre(rect):
    """The middle of a rectangle, which must lie wholly on the screen: a button that
    sticks out is a layout fault."""
    if (rect[0] < -1 or rect[1] < -1 or rect[0] + rect[2] > WIDTH + 1
            or rect[1] + rect[3] > HEIGHT + 1):
        raise RuntimeError(f"a button sticks out of the {WIDTH} x {HEIGHT} screen: {rect}")
    return rect[0] + rect[2] / 2, rect[1] + rect[3] / 2


# Nothing covers the page: the splash and the loading screen are gone.
UNCOVERED = ("!Module.tracewildFind('Splash Screen') && !Module.tracewildFind('Loading Page')")


def tap_object(page, name, until, what, timeout):
    """Taps the middle of the named object with a finger and waits for `until`."""
    rect = find(page, name)
    if not rect:
        raise RuntimeError(f"no {name} to tap")
    page.tap(*centre(rect))
    page.wait(f"({until}) && {UNCOVERED}", what, timeout)


def open_menu(page, shots, run):
    """From a fresh document to the menu page with nothing over it; the first frame's time."""
    page.wait("typeof Module !== 'undefined' && Module.tracewildFirstFrame && "
              "Module.tracewildScenes", "the first frame", 120)
    first_frame = page.eval("Module.tracewildFirstFrame") / 1000
    if page.eval("!!Module.tracewildFind('Splash Screen')"):
        page.screenshot(f"{shots}/run{run}-1-splash.png")
        print(f"test-web: run {run}: splash up, first frame {first_frame:.2f} s after the "
              "page's start")
    page.wait(f"Module.tracewildScenes.split(',').includes('MainMenu') && {UNCOVERED}",
              "the menu page without the splash", 60)
    time.sleep(1.0)  # the menu's opening animation
    page.screenshot(f"{shots}/run{run}-2-menu.png")
    print(f"test-web: run {run}: menu page up")
    return first_frame


def main():
    build, shots = sys.argv[1], sys.argv[2]
    bench = "--bench" in sys.argv
    # --dpr N: a screen of N device pixels per CSS pixel (phones have 2 to 3).
    dpr = float(sys.argv[sys.argv.index("--dpr") + 1]) if "--dpr" in sys.argv else 1
    os.makedirs(shots, exist_ok=True)
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=build))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # The tracing bot plays the game page (web/pre.js).
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?autoplay"
    if "--software" in sys.argv:  # SDL's software renderer instead of WebGL
        url += "&renderer=software"

    work = tempfile.mkdtemp(prefix="tracewild-web-")
    browser = subprocess.Popen(
        ["chromium", "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
         f"--user-data-dir={work}/profile", "--no-first-run", "--mute-audio",
         "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         f"--window-size={WIDTH},{HEIGHT}", "about:blank"],
        stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    try:
        port = None
        for line in browser.stderr:
            if "DevTools listening on" in line:
                port = line.split("ws://127.0.0.1:")[1].split("/")[0]
                break
        if not port:
            raise RuntimeError("Chromium did not start its DevTools")
        threading.Thread(target=lambda: [None for _ in browser.stderr], daemon=True).start()
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = DevTools(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.send("Runtime.enable")
        page.send("Page.enable")
        page.send("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=dpr, mobile=True,
                  screenOrientation={"type": "landscapePrimary", "angle": 90})
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        page.send("Page.navigate", url=url)
        first_frames = [open_menu(page, shots, 1)]
        canvas = page.eval("(() => { const r = document.getElementById('canvas')"
                           ".getBoundingClientRect(); return [r.width, r.height]; })()")
        if canvas != [WIDTH, HEIGHT]:
            raise RuntimeError(f"the canvas is {canvas}, not the whole {WIDTH}x{HEIGHT} screen")
        # The engine names its renderer in the page's log ("Window: 844x390 pixels, ...").
        renderer = next((a.get("value", "") for e in page.events
                         if e.get("method") == "Runtime.consoleAPICalled"
                         for a in e["params"]["args"] if "renderer" in str(a.get("value", ""))),
                        "")

        # Play, with a finger: the map opens over the menu.
        tap_object(page, "Play", "!!Module.tracewildFind('Level Map')",
                   "the map after a tap on play", 15)
        time.sleep(1.0)
        page.screenshot(f"{shots}/run1-3-map.png")
        print("test-web: a tap on play opened the map")
        audio = page.eval("Module.SDL2 && Module.SDL2.audioContext ? "
                          "Module.SDL2.audioContext.state : 'none'")
        print(f"test-web: sound after the first tap: {audio}")
        if audio == "suspended":
            raise RuntimeError("the sound did not start on the first touch")

        # The letter A, with a finger: the game page.
        tap_object(page, "A", "Module.tracewildScenes.split(',').includes('Game')",
                   "the game page after a tap on A", 30)
        print("test-web: a tap on A opened the game page")
        time.sleep(1.0)
        page.screenshot(f"{shots}/run1-4-game.png")

        # The tracing bot draws the strokes of A through the engine's touch input.
        page.eval("Module.tracewildFrameMs = []; Module.tracewildFrameGapMs = []")
        time.sleep(5.0)
        costs = page.eval("Module.tracewildFrameMs")
        gaps = page.eval("Module.tracewildFrameGapMs")
        page.screenshot(f"{shots}/run1-5-tracing.png")
        page.wait("(() => { try { return Module.tracewildSaves > 0 && "
                  "FS.analyzePath('/data/tracewild/preferences.db').exists; } "
                  "catch (e) { return false; } })()", "the save to IndexedDB")
        end = time.time() + 90
        while True:
            prefs = stored_preferences(page, work, "run1")
            if int(prefs.get("CompletedLevelsValue", 0)) >= 1:
                break
            if time.time() > end:
                raise RuntimeError("the letter A was not finished within 90 s of tracing")
            time.sleep(1.0)
        print("test-web: the letter A traced and stored as done")
        time.sleep(1.0)
        page.screenshot(f"{shots}/run1-6-after-A.png")
        page.wait("Module.tracewildSaves > 1", "the save of the progress")
        time.sleep(0.5)  # the save in flight ends
        before = stored_preferences(page, work, "run1")

        # A reload: the launch count and the progress come back from IndexedDB.
        page.send("Page.reload", ignoreCache=False)
        time.sleep(0.5)
        first_frames.append(open_menu(page, shots, 2))
        after = stored_preferences(page, work, "run2")
        launches = [int(p.get("LaunchCountValue", 0)) for p in (before, after)]
        done = [int(p.get("CompletedLevelsValue", 0)) for p in (before, after)]
        print(f"test-web: launch count {launches[0]} -> {launches[1]}, "
              f"letters done {done[0]} -> {done[1]}")
        if launches[0] < 1 or launches[1] != launches[0] + 1 or done[1] < done[0] or done[1] < 1:
            raise RuntimeError("the progress did not survive the reload")
        # The map after the reload shows A done and B open.
        tap_object(page, "Play", "!!Module.tracewildFind('Level Map')",
                   "the map after the reload", 15)
        time.sleep(1.0)
        page.screenshot(f"{shots}/run2-3-map.png")

        if bench:
            sizes = {f: os.path.getsize(os.path.join(build, f)) for f in
                     ("tracewild.html", "tracewild.js", "tracewild.wasm", "tracewild.data")}
            packed = {f: len(gzip.compress(open(os.path.join(build, f), "rb").read(), 9))
                      for f in sizes}
            print(f"bench: {renderer or 'renderer unknown'}")
            print("bench: download " + ", ".join(f"{k} {v / 1e6:.2f} MB" for k, v in sizes.items())
                  + f"; total {sum(sizes.values()) / 1e6:.2f} MB, "
                  f"gzip -9 {sum(packed.values()) / 1e6:.2f} MB")
            print(f"bench: first frame {first_frames[0]:.2f} s after the page's start, "
                  f"{first_frames[1]:.2f} s after a reload")
            print(f"bench: tracing A, frame cost (Engine::Step): {stat(costs)}")
            print(f"bench: tracing A, time between frames: {stat(gaps[1:])}")
        print("test-web: passed (splash, menu, play -> map, A -> game page, A traced, "
              "progress kept across a reload)")
    finally:
        browser.terminate()
        browser.wait(10)
        server.shutdown()


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as e:
        print(f"test-web: FAILED: {e}", file=sys.stderr)
        sys.exit(1)
