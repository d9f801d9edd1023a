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
done
