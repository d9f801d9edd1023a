#!/usr/bin/env python3
"""The web build in headless Chromium, driven over the DevTools protocol.

    web/test_web.py BUILD_DIR SHOTS_DIR [--bench] [--dpr N] [--software]
                    [--update GAME_DIR ASSETS_DIR]

First, with the network throttled to 10 Mbit/s and 40 ms, a first visit: the time from
navigation to the interactive menu and the bytes it took (the server sends the build's gzip
copies, as a configured server would).

Serves BUILD_DIR on 127.0.0.1, opens it in a phone-sized landscape viewport with touch,
waits for the splash and then the menu page, taps play with a finger (touch events), waits
for the map, taps the letter A, waits for the game page, lets the tracing bot (?autoplay)
trace A until the letter is stored as done, and takes a screenshot at each step. Then it
reloads and checks that the launch count went up by one and the finished letter came back
from IndexedDB. Then the app: Chromium finds the manifest and the service worker and calls
the page installable, the worker's cache holds every file of the build; with the network cut
(the protocol's offline mode) a reload brings the menu and the letter A plays. With
--update, a second build (web/package_web.py over a changed copy of the assets) replaces the
served files: two starts later the page runs the new version from a cache that holds it
whole and nothing of the old one. With --bench it also prints the download per pack, the
time to the first frame and the frame times while A is traced. Python's standard library
only (a small WebSocket client), so it runs on a bare Debian.
"""

import base64
import http.server
import json
import os
import socket
import sqlite3
import struct
import subprocess
import sys
import shutil
import tempfile
import threading
import time
import urllib.request

WIDTH, HEIGHT = 844, 390  # a phone held sideways, in CSS pixels
# The throttled first visit: 10 Mbit/s down, 40 ms each way.
SLOW = {"offline": False, "latency": 40, "downloadThroughput": 10e6 / 8,
        "uploadThroughput": 5e6 / 8}


class Handler(http.server.SimpleHTTPRequestHandler):
    """A static server as docs/porting.md asks: the gzip copy of a file when the browser
    takes gzip, no caching of the files that name a version, long caching of the packs.
    The served folder can be swapped (an update of the site)."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".pack": "application/octet-stream",
                      ".js": "text/javascript", ".webmanifest": "application/manifest+json"}
    root = None  # the folder served now

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=Handler.root, **kwargs)

    def send_head(self):
        path = self.translate_path(self.path)
        self.gzipped = ("gzip" in self.headers.get("Accept-Encoding", "")
                        and os.path.isfile(path + ".gz"))
        if self.gzipped:
            self.path = self.path.split("?", 1)[0] + ".gz"
        return super().send_head()

    def guess_type(self, path):
        return super().guess_type(path[:-3] if path.endswith(".gz") else path)

    def end_headers(self):
        if getattr(self, "gzipped", False):
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
        name = self.path.split("?", 1)[0]
        self.send_header("Cache-Control", "public, max-age=31536000, immutable"
                         if "/packs/" in name else "no-cache")
        super().end_headers()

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

    def on(self, method):
        """The events of that kind received so far."""
        return [e["params"] for e in self.events if e.get("method") == method]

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
              "the menu page without the splash", 90)
    time.sleep(1.0)  # the menu's opening animation
    page.screenshot(f"{shots}/run{run}-2-menu.png")
    print(f"test-web: run {run}: menu page up")
    return first_frame


def page_errors(page):
    """Lines the engine logged as errors about packs (a file asked for before its pack)."""
    return [a.get("value", "") for e in page.on("Runtime.consoleAPICalled") for a in e["args"]
            if "pack" in str(a.get("value", "")) and "[error]" in str(a.get("value", ""))]


CACHE_STATE = """(async () => {
  const keys = await caches.keys();
  const out = {};
  for (const k of keys) {
    const c = await caches.open(k);
    out[k] = (await c.keys()).map(r => new URL(r.url).pathname.replace(/^\\//, ''));
  }
  return out;
})()"""


def check_app(page, build, shots):
    """The manifest, the service worker, Chromium's installability check and the cache."""
    page.wait("navigator.serviceWorker.controller && navigator.serviceWorker.controller.state "
              "=== 'activated'", "the service worker in control", 120)
    errors = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise RuntimeError(f"Chromium finds the page not installable: {errors}")
    manifest = page.send("Page.getAppManifest")
    if manifest.get("errors"):
        raise RuntimeError(f"the manifest has errors: {manifest['errors']}")
    app = json.loads(manifest["data"])
    for key, want in (("display", "fullscreen"), ("orientation", "landscape")):
        if app.get(key) != want:
            raise RuntimeError(f"the manifest's {key} is {app.get(key)!r}, not {want!r}")
    sizes = {i["sizes"] for i in app["icons"]}
    if not {"192x192", "512x512"} <= sizes:
        raise RuntimeError(f"the manifest's icons are {sorted(sizes)}")
    version = json.load(open(os.path.join(build, "packs.json")))["version"]
    cached = page.eval(CACHE_STATE)
    files = expected_files(build)
    if list(cached) != [f"tracewild-{version}"] or not files <= set(cached[f"tracewild-{version}"]):
        raise RuntimeError(f"the cache is not this build's whole: {sorted(cached)}, missing "
                           f"{sorted(files - set(sum(cached.values(), [])))[:5]}")
    # A start under the worker reads every pack from its cache once the menu is up.
    count = len(json.load(open(os.path.join(build, "packs.json")))["packs"])
    page.wait(f"Module.tracewildPacksArrived.length === {count}",
              "every pack read from the cache", 60)
    print(f"test-web: installable (manifest {app['name']!r}, {len(sizes)} icon sizes); the "
          f"service worker keeps the {len(files)} files of version {version}")
    return version


def expected_files(build):
    """Every file the build's service worker caches (its list in sw.js)."""
    text = open(os.path.join(build, "sw.js")).read()
    listed = json.loads(text.split("const FILES = ", 1)[1].split(";\n", 1)[0])
    return {f for f in listed if f != "./"}


def first_visit(page, url, shots):
    """A throttled first visit: seconds from navigation to the interactive menu, and the
    bytes the browser received by then (per file)."""
    page.send("Network.enable")
    page.send("Network.emulateNetworkConditions", **SLOW)
    start = time.time()
    page.send("Page.navigate", url=url)
    page.wait("document.getElementById('status') && "
              "parseFloat(document.querySelector('#bar > div').style.width) > 0",
              "the loading screen's progress", 60)
    page.screenshot(f"{shots}/run0-loading.png")
    page.wait(f"typeof Module !== 'undefined' && Module.tracewildScenes && "
              f"Module.tracewildScenes.split(',').includes('MainMenu') && {UNCOVERED}",
              "the menu on a throttled first visit", 180)
    seconds = time.time() - start
    # The page's clock starts at the navigation: the end of its loading screen.
    first_frame = page.eval("Module.tracewildFirstFrame") / 1000
    urls = {e["requestId"]: e["response"]["url"] for e in page.on("Network.responseReceived")}
    got = {}
    for e in page.on("Network.loadingFinished"):
        name = urls.get(e["requestId"], "?").split("/", 3)[-1].split("?")[0]
        got[name] = got.get(name, 0) + e["encodedDataLength"]
    page.screenshot(f"{shots}/run0-menu-throttled.png")
    # Still throttled, the letter A: its packs arrive behind the loading screen.
    tap_object(page, "Play", "!!Module.tracewildFind('Level Map')", "the map, throttled", 60)
    time.sleep(1.0)
    ahead = page.eval("Module.tracewildPacksArrived.join(',')")
    rect = find(page, "A")
    tapped = time.time()
    page.tap(*centre(rect))
    page.wait("Module.tracewildLoadingShown > 0 || Module.tracewildScenes.split(',')"
              ".includes('Game')", "the loading screen or the game page", 60)
    page.screenshot(f"{shots}/run0-loading-pack.png")
    shown = page.eval("Module.tracewildLoadingShown")
    page.wait(f"Module.tracewildPacksArrived.includes('letter-A') && "
              f"Module.tracewildScenes.split(',').includes('Game') && {UNCOVERED} && "
              "document.getElementById('status').style.display === 'none'",
              "the game page once its packs are in", 120)
    waited = time.time() - tapped
    page.send("Network.emulateNetworkConditions", offline=False, latency=0,
              downloadThroughput=-1, uploadThroughput=-1)
    arrived = page.eval("Module.tracewildPacksArrived.join(',')")
    if not shown and not ("game" in ahead.split(",") and "letter-A" in ahead.split(",")):
        raise RuntimeError("the game page waited for packs with no loading screen")
    print(f"test-web: throttled, a tap on A: packs in before it {ahead}; the loading screen "
          f"came {shown} time(s) until {arrived} were in, {waited:.2f} s after the tap")
    print(f"test-web: throttled first visit (10 Mbit/s, 40 ms): the first frame (the "
          f"splash) {first_frame:.2f} s and the menu taking a tap {seconds:.2f} s after "
          f"navigation, {sum(got.values()) / 1e6:.2f} MB received")
    return seconds, got


def play_letter(page, shots, name):
    """From the menu: play, the letter A, and the game page tracing it."""
    tap_object(page, "Play", "!!Module.tracewildFind('Level Map')", "the map", 30)
    time.sleep(1.0)
    tap_object(page, "A", "Module.tracewildScenes.split(',').includes('Game')",
               "the game page after a tap on A", 60)
    page.wait("Module.tracewildPacksArrived.includes('letter-A')", "the letter A's pack", 60)
    page.eval("Module.tracewildFrameMs = []")
    time.sleep(4.0)
    page.screenshot(f"{shots}/{name}.png")
    if not page.eval("Module.tracewildFrameMs.length > 60"):
        raise RuntimeError("the game page does not run")


def offline_visit(page, url, shots):
    page.send("Network.enable")
    page.send("Network.emulateNetworkConditions", offline=True, latency=0,
              downloadThroughput=-1, uploadThroughput=-1)
    page.send("Page.navigate", url=url)
    open_menu(page, shots, "-offline")
    play_letter(page, shots, "run-offline-A")
    page.send("Network.emulateNetworkConditions", offline=False, latency=0,
              downloadThroughput=-1, uploadThroughput=-1)
    print("test-web: offline: the menu came and the letter A played (its pack from the cache)")


def update(page, url, shots, old_version, game, assets, work):
    """Serves a second build and checks that it replaces the cache whole."""
    changed = os.path.join(work, "assets-v2")
    shutil.copytree(assets, changed)
    with open(os.path.join(changed, "LICENSES.md"), "a") as f:
        f.write("\n")
    v2 = os.path.join(work, "web-v2")
    # The build's recompressed pictures (scripts/build-web.sh keeps them), if there.
    pictures = os.path.join(os.path.dirname(os.path.abspath(game)), "web-deps", "pictures")
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    subprocess.run([python, os.path.join(os.path.dirname(__file__), "package_web.py"),
                    game, changed, v2, "--cache",
                    pictures if os.path.isdir(pictures) else os.path.join(work, "pictures")],
                   check=True, stdout=subprocess.DEVNULL)
    version = json.load(open(os.path.join(v2, "packs.json")))["version"]
    if version == old_version:
        raise RuntimeError("a changed file made no new version")
    Handler.root = v2
    # The first start still runs the old version (from its cache) while the new worker
    # fills its own; the next one switches before the game starts.
    page.send("Page.navigate", url=url)
    page.wait("navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))",
              "the new version's worker, installed and waiting", 180)
    if page.eval("Module.tracewildVersion") != old_version:
        raise RuntimeError("the new version took over a running page")
    page.send("Page.navigate", url=url)
    page.wait(f"typeof Module !== 'undefined' && Module.tracewildVersion === '{version}'",
              "the new version running", 120)
    open_menu(page, shots, "-updated")
    cached = page.eval(CACHE_STATE)
    files = expected_files(v2)
    names = set(cached.get(f"tracewild-{version}", []))
    if list(cached) != [f"tracewild-{version}"] or names - {""} != files:
        raise RuntimeError(f"after the update the caches are {sorted(cached)}; missing "
                           f"{sorted(files - names)[:5]}, extra {sorted(names - files)[:5]}")
    print(f"test-web: the update to {version} replaced the cache whole ({len(files)} files, "
          f"nothing of {old_version})")


def main():
    build, shots = sys.argv[1], sys.argv[2]
    bench = "--bench" in sys.argv
    # --dpr N: a screen of N device pixels per CSS pixel (phones have 2 to 3).
    dpr = float(sys.argv[sys.argv.index("--dpr") + 1]) if "--dpr" in sys.argv else 1
    os.makedirs(shots, exist_ok=True)
    Handler.root = build
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # The tracing bot plays the game page (web/pre.js).
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?autoplay"
    if "--software" in sys.argv:  # SDL's software renderer instead of WebGL
        url += "&renderer=software"

    work = tempfile.mkdtemp(prefix="tracewild-web-")
    # A new empty profile; no sandbox only for root (Chromium refuses to run so otherwise).
    browser = subprocess.Popen(
        ["chromium", "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         *(["--no-sandbox"] if os.geteuid() == 0 else []), "--remote-debugging-port=0",
         f"--user-data-dir={work}/profile", "--mute-audio",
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

        menu_seconds, received = first_visit(page, url, shots)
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
        # The next letter's pack comes ahead, while A's cartoon plays.
        page.wait("Module.tracewildPacksArrived.includes('letter-B')",
                  "the letter B's pack, fetched ahead", 90)
        print("test-web: the letter B's pack came ahead, during A's cartoon")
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

        version = check_app(page, build, shots)
        offline_visit(page, url, shots)
        if "--update" in sys.argv:
            at = sys.argv.index("--update")
            update(page, url, shots, version, sys.argv[at + 1], sys.argv[at + 2], work)
        errors = page_errors(page)
        if errors:
            raise RuntimeError(f"files were asked for before their packs: {errors[:5]}")

        if bench:
            index = json.load(open(os.path.join(build, "packs.json")))
            files = ["index.html", "tracewild.js", "tracewild.wasm"] + \
                [p["url"] for p in index["packs"]]
            sizes = {f: os.path.getsize(os.path.join(build, f)) for f in files}
            packed = {f: os.path.getsize(os.path.join(build, f + ".gz"))
                      if os.path.exists(os.path.join(build, f + ".gz")) else sizes[f]
                      for f in files}
            print(f"bench: {renderer or 'renderer unknown'}")
            print(f"bench: before the interactive menu (throttled first visit) "
                  f"{sum(received.values()) / 1e6:.2f} MB in {menu_seconds:.2f} s: " +
                  ", ".join(f"{k or 'page'} {v / 1e6:.3f}" for k, v in sorted(received.items())))
            print("bench: download per file (as served, gzip where smaller): " +
                  ", ".join(f"{k.split('/')[-1]} {packed[k] / 1e6:.3f} MB" for k in files))
            print(f"bench: total {sum(sizes.values()) / 1e6:.2f} MB, as served "
                  f"{sum(packed.values()) / 1e6:.2f} MB")
            print(f"bench: first frame {first_frames[0]:.2f} s after the page's start, "
                  f"{first_frames[1]:.2f} s after a reload")
            print(f"bench: tracing A, frame cost (Engine::Step): {stat(costs)}")
            print(f"bench: tracing A, time between frames: {stat(gaps[1:])}")
        print("test-web: passed (splash, menu, play -> map, A -> game page, A traced, "
              "progress kept across a reload, installable, offline, "
              + ("update, " if "--update" in sys.argv else "") + "no file before its pack)")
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
