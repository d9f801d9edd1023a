#!/usr/bin/env bash
# The web build in Debian's headless Chromium: builds it when build/web is missing
# (scripts/build-web.sh), serves it on 127.0.0.1 and, in a phone-sized landscape view,
# waits for the splash and the menu, taps play with a finger, taps the letter A on the map,
# lets the tracing bot trace A on the game page until it is stored as done, reloads and
# checks that the launch count and the finished letter came back from IndexedDB.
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
[ -f build/web/index.html ] || scripts/build-web.sh
exec python3 web/test_web.py build/web build/web-shots "$@"
