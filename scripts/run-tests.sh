#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice:
# in the release build and in the address + undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="${TW_JOBS:-$(nproc)}"
for preset in release asan; do
  echo "== $preset: build"
  scripts/build.sh "$preset"
  echo "== $preset: test"
  ctest --test-dir "build/$preset" --output-on-failure -j "$jobs"
  if [ "$preset" = release ] && command -v xvfb-run >/dev/null 2>&1; then
    echo "== $preset: window smoke run under Xvfb"
    shot="$(mktemp -d)/frame.png"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x800x24" build/release/tracewild --frames 30 --screenshot "$shot"
    test -s "$shot"
  fi
done
