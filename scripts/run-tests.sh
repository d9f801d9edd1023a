#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice: in the release
# build (GCC) and in the address + undefined-behaviour sanitizer build (clang), whose
# suite also gives each fuzz target a short run (longer runs: docs/benchmarks.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="${TW_JOBS:-$(nproc)}"
# Sanitizer stacks with function names and lines (llvm-14 keeps its symbolizer here).
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
for preset in release asan; do
  echo "== $preset: build"
  scripts/build.sh "$preset"
  echo "== $preset: test"
  ctest --test-dir "build/$preset" --output-on-failure -j "$jobs"
  if [ "$preset" = release ] && command -v xvfb-run >/dev/null 2>&1; then
    echo "== $preset: window smoke run under Xvfb"
    shot="$(mktemp -d)/frame.png"
    XDG_DATA_HOME="$(mktemp -d)" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x800x24" build/release/tracewild --frames 30 --screenshot "$shot"
    test -s "$shot"
  fi
  if [ "$preset" = asan ] && command -v xvfb-run >/dev/null 2>&1; then
    # Leak-checked: only the system libraries' exit-time leaks are suppressed, and the
    # probe's deliberate leak must still be reported.
    echo "== $preset: window runs under Xvfb with leak checking"
    scripts/asan-window.sh build/asan/tracewild --frames 60
    scripts/asan-window.sh build/asan/tracewild --frames 60 --scene UIGallery
    probe="$(mktemp)"
    if scripts/asan-window.sh build/asan/tools/sanitizers/tw_leak_probe 2>"$probe" >&2 ||
      ! grep -q "DeliberateLeak" "$probe"; then
      echo "the leak probe's deliberate leak was not reported" >&2
      cat "$probe" >&2
      exit 1
    fi
    rm -f "$probe"
  fi
  if [ "$preset" = release ]; then
    echo "== $preset: the Debian package, extracted and run from its prefix"
    scripts/package.sh --check
  fi
done
