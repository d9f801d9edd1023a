#!/usr/bin/env python3
"""Lays out the browser build as an installable app that works offline.

    web/package_web.py GAME_DIR ASSETS_DIR OUT_DIR [--cache DIR]
    web/package_web.py --index-only ASSETS_DIR INDEX_FILE

GAME_DIR holds emscripten's tracewild.{html,js,wasm}. Writes into OUT_DIR (emptied first):
  index.html, tracewild.js, tracewild.wasm   the page and the game
  packs/<name>.<hash>.pack                    the assets in packs (below)
  packs.json                                  their index (src/platform/assets/AssetPacks.h)
  manifest.webmanifest, icons/                the app's manifest and icons (from the app icon)
  sw.js                                       the service worker (web/sw.js), this build's files
  *.gz                                        gzip copies (zopfli) where smaller (docs/porting.md)

Packs: "start" (what the splash, the menu and its map show, fetched before the game
starts), "music" (the menu's, fetched with the first touch), "game" (the game page and
what letters share), one per letter (its picture, animal,
cartoon and sounds, fetched when the letter comes near) and "more" (the other pages).
Pictures are lossless WebP (cwebp; the same pixels at 40 % of the PNG bytes) where that is
smaller; the engine reads .webp as it reads .png.
The build's version is a hash of every file, so any change makes a new cache.

--index-only writes the index alone, for the files as they lie (PNG names, no places): the
desktop game plays from it as the browser build does (tracewild --packs INDEX_FILE), so a
test can check the layout without a browser (tests/scripts/web-pack-layout.sh).
"""

import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# What the start-up reads before the menu takes a tap (found by tracing the desktop game's
# file reads up to the menu), by folder or file; the rest waits for its page.
START = [
    r"Scenes/(Application|StartPage|MainMenu)\.json",
    r"Resources/Fonts/Andika-.*",
    r"Resources/(Splash|Menu|UI|Map|MoreGames|ChildLock|Icon|Images|Materials)/.*",
    r"Resources/LocalizedTextures/[^/]+/(Menu|Splash|ChildLock)/.*",
    r"Resources/Prefabs/(LevelMap|LoadingPage|SplashScreen)\..*",
    r"Resources/Animals/Parts/(MONKEY|ZEBRA|PARROT)\..*",  # the menu's animals
    r"Resources/Animals/Stickers\..*",  # the map's sticker book button
    r"Resources/Sounds/Effects/Click\..*",
    r"Resources/AppsData\.json", r"StreamingAssets/.*", r"LICENSES\.md",
]
# The menu's music: a browser plays no sound before the page's first touch, so its pack
# comes with that touch (web/pre.js), not before the menu.
MUSIC = [r"Resources/Sounds/MainMusic\..*"]
# Pages other than the game (parents' corner, demonstrations).
MORE = [r"Scenes/.*", r"Resources/(UIGallery|ParentsCorner|Promotion)/.*",
        r"Resources/Fonts/.*"]
SKIP = re.compile(r".*(\.svg|\.sh|/\.keep)$")


def stem(path):
    base = os.path.basename(path)
    return base.split(".", 1)[0]


def assign(files):
    """pack name -> files, in a stable order."""
    # The letters' animals, by their cartoons ("ANTELOPE" .. "ZEBRA"); a letter is the
    # first character of its animal's name.
    cartoons = re.compile(r"Resources/Prefabs/Cartoons/(.+)\.template\.json")
    LETTERS = sorted(m.group(1) for m in map(cartoons.fullmatch, files) if m)
    packs = {"start": [], "music": [], "game": [], "more": []}
    for letter in LETTERS:
        packs["letter-" + letter[0]] = []
    by_stem = {}
    for name in LETTERS:
        by_stem[name] = by_stem[name[0]] = "letter-" + name[0]
    for f in files:
        if any(re.fullmatch(p, f) for p in START):
            packs["start"].append(f)
        elif any(re.fullmatch(p, f) for p in MUSIC):
            packs["music"].append(f)
        elif f.startswith("Resources/") and stem(f) in by_stem:
            packs[by_stem[stem(f)]].append(f)
        elif f == "Scenes/Game.json":
            packs["game"].append(f)
        elif any(re.fullmatch(p, f) for p in MORE):
            packs["more"].append(f)
        else:
            packs["game"].append(f)
    return {k: v for k, v in packs.items() if v}


def webp_of(path, cache):
    """The picture as lossless WebP (every pixel the same, the colour under clear pixels
    too), cached by content; none when WebP is not smaller."""
    data = open(path, "rb").read()
    key = os.path.join(cache, hashlib.sha256(data).hexdigest() + ".webp")
    if not os.path.exists(key):
        tmp = key + ".tmp"
        subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", "-z", "9", path, "-o", tmp],
                       check=True)
        os.replace(tmp, key)
    small = open(key, "rb").read()
    return small if len(small) < len(data) else None


def icons(source, out):
    """The app icon in the sizes browsers and home screens ask for."""
    from PIL import Image  # python3-pil
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    image = Image.open(source).convert("RGBA")
    made = []
    for size in (48, 72, 96, 144, 180, 192, 512):
        name = f"icons/icon-{size}.png"
        image.resize((size, size), Image.LANCZOS).save(os.path.join(out, name), optimize=True)
        made.append((name, size))
    return made


def asset_files(assets):
    files = sorted(os.path.relpath(os.path.join(d, f), assets)
                   for d, _, fs in os.walk(assets) for f in fs)
    return [f for f in files if not SKIP.fullmatch(f)]


def scene_packs(packs):
    """The packs each scene of the `more` pack needs besides its own."""
    return {stem(f): ["game"] for f in packs.get("more", []) if f.startswith("Scenes/")}


def describe(name, pack):
    """What the index says of a pack beside its files."""
    if name == "start":
        pack["present"] = True
    elif name == "music":
        pack["afterInput"] = True
    elif name != "game":
        pack["needs"] = ["game"]


def index_only(assets, path):
    packs = assign(asset_files(assets))
    index = {"packs": [], "scenes": scene_packs(packs)}
    for name, members in packs.items():
        pack = {"name": name, "files": members}
        describe(name, pack)
        index["packs"].append(pack)
    with open(path, "w") as fh:
        json.dump(index, fh, indent=0)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "--index-only" in sys.argv:
        index_only(*args[:2])
        return
    game, assets, out = args[:3]
    cache = sys.argv[sys.argv.index("--cache") + 1] if "--cache" in sys.argv else \
        os.path.join(out + "-cache")
    os.makedirs(cache, exist_ok=True)
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(os.path.join(out, "packs"))

    files = asset_files(assets)
    packs = assign(files)

    # Pictures become WebP (the app icon stays: the icons are made from it); a picture's
    # companion (".png.meta") follows its new name.
    def content(f):
        path = os.path.join(assets, f)
        if f.endswith(".png") and f != "Resources/Icon/AppIcon.png":
            webp = webp_of(path, cache)
            if webp is not None:
                return f[:-4] + ".webp", webp
        return f, open(path, "rb").read()

    with ThreadPoolExecutor(min(os.cpu_count() or 2, 6)) as pool:
        converted = dict(zip(files, pool.map(content, files)))
    for f in files:
        if f.endswith(".png.meta") and f[:-5] in converted:
            picture = converted[f[:-5]][0]
            if picture != f[:-5]:
                converted[f] = (picture + ".meta", converted[f][1])
    name_of = {f: converted[f][0] for f in files}
    data = {converted[f][0]: converted[f][1] for f in files}

    index = {"packs": [], "scenes": {}}
    written = []
    for name, members in packs.items():
        blob, entries = bytearray(), []
        for f in members:
            f = name_of[f]
            entries.append([f, len(blob), len(data[f])])
            blob += data[f]
        digest = hashlib.sha256(blob).hexdigest()[:12]
        url = f"packs/{name}.{digest}.pack"
        with open(os.path.join(out, url), "wb") as fh:
            fh.write(blob)
        written.append(url)
        pack = {"name": name, "url": url, "bytes": len(blob), "files": entries}
        describe(name, pack)
        index["packs"].append(pack)
    index["scenes"] = scene_packs(packs)

    # The page: emscripten's, with the app's manifest, icons and colours.
    for f in ("tracewild.js", "tracewild.wasm"):
        shutil.copy(os.path.join(game, f), os.path.join(out, f))
    # The page asks for the wasm, the index and the first pack as it starts to parse,
    # before its script has run: a few round trips less before the first frame.
    page = open(os.path.join(game, "tracewild.html"), encoding="utf-8").read()
    first = [p["url"] for p in index["packs"] if p.get("present")]
    hints = "".join(f'<link rel="preload" href="{u}" as="fetch" crossorigin>\n'
                    for u in ["tracewild.wasm", "packs.json"] + first)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as fh:
        fh.write(page.replace("</head>", hints + "</head>", 1))
    made = icons(os.path.join(assets, "Resources/Icon/AppIcon.png"), out)
    manifest = {
        "name": "Trace the Wild",
        "short_name": "Trace Wild",
        "description": "Trace the letters A to Z with the animals.",
        "start_url": "./index.html",
        "scope": "./",
        "id": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "theme_color": "#5ab4e6",
        "background_color": "#bfe6fb",
        "icons": [{"src": n, "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for n, s in made if s != 180],
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w") as fh:
        json.dump(manifest, fh, indent=1)

    # The version: every file of the build but the index and the worker that name it.
    app = ["index.html", "tracewild.js", "tracewild.wasm", "manifest.webmanifest"] + \
        [n for n, _ in made] + written
    version = hashlib.sha256()
    for f in sorted(app):
        version.update(f.encode() + b"\0" + open(os.path.join(out, f), "rb").read())
    index["version"] = version.hexdigest()[:16]
    with open(os.path.join(out, "packs.json"), "w") as fh:
        json.dump(index, fh, separators=(",", ":"))
    app.append("packs.json")
    sw = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js")).read()
    sw = sw.replace("{{VERSION}}", index["version"]).replace(
        "{{FILES}}", json.dumps(["./"] + sorted(app), indent=0))
    with open(os.path.join(out, "sw.js"), "w") as fh:
        fh.write(sw)
    app.append("sw.js")

    # Compressed copies for servers that send them (Content-Encoding: gzip): zopfli's
    # gzip, 4 % smaller than gzip -9 (the wasm 80 KB), when installed.
    def compress(f):
        path = os.path.join(out, f)
        raw = open(path, "rb").read()
        if shutil.which("zopfli"):
            packed = subprocess.run(["zopfli", "--i5", "-c", path], check=True,
                                    stdout=subprocess.PIPE).stdout
        else:
            packed = gzip.compress(raw, 9, mtime=0)
        if len(packed) < 0.95 * len(raw):
            with open(path + ".gz", "wb") as fh:
                fh.write(packed)

    with ThreadPoolExecutor(min(os.cpu_count() or 2, 6)) as pool:
        list(pool.map(compress, app))

    sizes = {p["name"]: p["bytes"] for p in index["packs"]}
    print(f"package-web: version {index['version']}; packs " +
          ", ".join(f"{k} {v / 1e6:.2f} MB" for k, v in sizes.items() if not k.startswith("letter-"))
          + f", 26 letters {sum(v for k, v in sizes.items() if k.startswith('letter-')) / 1e6:.2f} MB")


if __name__ == "__main__":
    main()
