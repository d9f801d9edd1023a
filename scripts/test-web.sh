#!/usr/bin/env bash
# The web build in Debian's headless Chromium: builds it when build/web is missing
# (scripts/build-web.sh), serves it on 127.0.0.1, waits for the splash and the start page
# in a phone-sized landscape view, taps play, reloads and checks that the progress came
# back from IndexedDB. Screenshots go to build/web-shots/. --bench also prints the
# download size, the time to the first frame and the frame times (docs/benchmarks.md).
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
