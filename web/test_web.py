#!/usr/bin/env python3
"""The web build in headless Chromium, driven over the DevTools protocol.

    web/test_web.py BUILD_DIR SHOTS_DIR [--bench]

Serves BUILD_DIR on 127.0.0.1, opens it in a phone-sized landscape viewport with touch,
waits for the splash (the application scene alone) and the start page, taps play, waits
for the next page, and takes a screenshot at each step. Then it reads the saved
preferences out of the page, reloads, and checks that the launch count came back from
IndexedDB and went up by one. With --bench it also prints the download size, the time to
the first frame and the frame times. Python's standard library only (a small WebSocket
client), so it runs on a bare Debian.
"""

import base64
import functools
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


def launch_count(page, work, name):
    """The stored launch count, read with Python's SQLite from the page's files."""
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
    row = db.execute("SELECT value FROM prefs WHERE key = 'LaunchCountValue'").fetchone()
    db.close()
    return int(row[0]) if row else 0


def main():
    build, shots = sys.argv[1], sys.argv[2]
    bench = "--bench" in sys.argv
    os.makedirs(shots, exist_ok=True)
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=build))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"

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
                  deviceScaleFactor=1, mobile=True,
                  screenOrientation={"type": "landscapePrimary", "angle": 90})
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        counts = []
        for run in (1, 2):
            started = time.time()
            if run == 1:
                page.send("Page.navigate", url=url)
            else:
                page.send("Page.reload", ignoreCache=False)
                time.sleep(0.5)
            page.wait("typeof Module !== 'undefined' && Module.tracewildScenes", "the first frame", 120)
            first_frame = time.time() - started
            scenes = page.eval("Module.tracewildScenes")
            if "," not in scenes:
                page.screenshot(f"{shots}/run{run}-1-splash.png")
                print(f"test-web: run {run}: splash up ({scenes}) after {first_frame:.2f} s")
            # The start page is the first page loaded beside the application scene.
            start_page = page.wait("Module.tracewildScenes.split(',')[1]", "the start page")
            print(f"test-web: run {run}: start page {start_page}")
            time.sleep(1.5)  # the page's opening animation
            page.screenshot(f"{shots}/run{run}-2-start-page.png")
            canvas = page.eval("(() => { const r = document.getElementById('canvas')"
                               ".getBoundingClientRect(); return [r.width, r.height]; })()")
            if canvas != [WIDTH, HEIGHT]:
                raise RuntimeError(f"the canvas is {canvas}, not the whole {WIDTH}x{HEIGHT} screen")
            if run == 1:
                # The play button sits a little below the middle of the start page.
                page.tap(WIDTH / 2, HEIGHT * 0.58)
                left = f"!Module.tracewildScenes.split(',').includes('{start_page}')"
                try:
                    page.wait(left, "the page after a tap on play", 8)
                    print("test-web: the tap on play opened the next page")
                except RuntimeError:
                    print("test-web: a tap on play did not open the next page; clicking")
                    page.click(WIDTH / 2, HEIGHT * 0.58)
                    page.wait(left, "the page after a click on play")
                    print("test-web: the click on play opened the next page")
                time.sleep(1.5)
                page.screenshot(f"{shots}/run1-3-after-play.png")
                audio = page.eval("Module.SDL2 && Module.SDL2.audioContext ? "
                                  "Module.SDL2.audioContext.state : 'none'")
                print(f"test-web: sound after the first tap: {audio}")
                if audio == "suspended":
                    raise RuntimeError("the sound did not start on the first touch")
                page.wait("Module.tracewildSaves > 0", "the save to IndexedDB")
            counts.append(launch_count(page, work, f"run{run}"))
            print(f"test-web: run {run}: launch count {counts[-1]}")
            if bench:
                page.eval("Module.tracewildFrameMs = []")
                time.sleep(5)
                frames = page.eval("Module.tracewildFrameMs")
                frames.sort()
                sizes = {f: os.path.getsize(os.path.join(build, f)) for f in
                         ("tracewild.html", "tracewild.js", "tracewild.wasm", "tracewild.data")}
                print(f"bench: run {run}: first frame {first_frame:.2f} s after "
                      f"{'navigation' if run == 1 else 'reload'}; frame cost over 5 s: "
                      f"{len(frames)} frames, median {frames[len(frames) // 2]:.2f} ms, "
                      f"p95 {frames[int(len(frames) * 0.95)]:.2f} ms, max {frames[-1]:.2f} ms")
                if run == 1:
                    print("bench: download " + ", ".join(f"{k} {v / 1e6:.2f} MB"
                                                         for k, v in sizes.items()) +
                          f"; total {sum(sizes.values()) / 1e6:.2f} MB")
        if counts[0] < 1 or counts[1] != counts[0] + 1:
            raise RuntimeError(f"the progress did not survive the reload: launch counts {counts}")
        print("test-web: passed (splash, start page, play, progress kept across a reload)")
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
