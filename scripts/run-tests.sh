#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice:
# in the release build and in the address + undefined-behaviour sanitizer build.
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
      ! grep -q "in DeliberateLeak" "$probe"; then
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

# Short fuzz runs of the file readers (longer runs: see docs/benchmarks.md).
echo "== fuzz: short runs"
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
targets=(sprite_meta asset_bundle news_feed apps_data scene_file figure clip picture sound)
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
corpus="$(mktemp -d)"
for target in "${targets[@]}"; do
  mkdir -p "$corpus/$target"
  case "$target" in
    sprite_meta) extra=(-rss_limit_mb=1024 tools/fuzz/corpus/meta) ;;
    asset_bundle) extra=(-rss_limit_mb=2048 -max_len=65536 build/fuzz/tests/bundles) ;;
    news_feed) extra=(-rss_limit_mb=1024 -max_len=65536 tools/fuzz/corpus/news) ;;
    apps_data) extra=(-rss_limit_mb=1024 tools/fuzz/corpus/appsdata) ;;
    picture) extra=(-rss_limit_mb=2048 -max_len=49152 "build/fuzz/fuzz-seeds/$target") ;;
    sound) extra=(-rss_limit_mb=2048 -max_len=8192 "build/fuzz/fuzz-seeds/$target") ;;
    scene_file) extra=(-rss_limit_mb=2048 -max_len=16384 "build/fuzz/fuzz-seeds/$target") ;;
    *) extra=(-rss_limit_mb=2048 -max_len=262144 "build/fuzz/fuzz-seeds/$target") ;;
  esac
  "build/fuzz/tools/fuzz/fuzz_$target" -max_total_time=10 -timeout=10 "$corpus/$target" "${extra[@]}"
done
rm -rf "$corpus"
