#!/usr/bin/env bash
# The web build in Debian's headless Chromium: builds it when build/web is missing
# (scripts/build-web.sh), serves it on 127.0.0.1 and, in a phone-sized landscape view,
# waits for the splash and the menu, taps play with a finger, taps the letter A on the map,
# lets the tracing bot trace A on the game page until it is stored as done, reloads and
# checks that the launch count and the finished letter came back from IndexedDB; then the
# app: installable (Chromium's own check), offline after one visit (the menu and a letter
# with the network cut), and an update that replaces the cached files whole. Before all
# that, a first visit throttled to 10 Mbit/s and 40 ms: the time to the interactive menu.
# Screenshots go to build/web-shots/. --bench also prints the download size, the time to
# the first frame and the frame times while tracing (docs/benchmarks.md); --dpr 2 runs on
# a screen of two device pixels per CSS pixel; --software draws with SDL's software
# renderer instead of WebGL.
# Not part of scripts/run-tests.sh: the first web build of the libraries takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" -eq 0 ]; then run=(); else run=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${run[@]}" apt-get update -q
  "${run[@]}" apt-get install -y -q --no-install-recommends chromium python3
fi
[ -f build/web/packs.json ] || scripts/build-web.sh
py=/usr/bin/python3
[ -x "$py" ] || py=python3
# --update: a second build over a changed copy of the assets replaces the first.
exec "$py" web/test_web.py build/web build/web-shots --update build/web-cmake assets "$@"
