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
    XDG_DATA_HOME="$(mktemp -d)" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x800x24" build/release/tracewild --frames 30 --screenshot "$shot"
    test -s "$shot"
  fi
  if [ "$preset" = release ]; then
    echo "== $preset: the Debian package, extracted and run from its prefix"
    scripts/package.sh --check
  fi
done

# Short fuzz runs of the file readers (longer runs: see docs/benchmarks.md).
echo "== fuzz: short runs"
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_sprite_meta fuzz_asset_bundle fuzz_news_feed fuzz_apps_data
corpus="$(mktemp -d)"
mkdir -p "$corpus/meta" "$corpus/bundle" "$corpus/news" "$corpus/appsdata"
build/fuzz/tools/fuzz/fuzz_sprite_meta -max_total_time=10 -timeout=10 -rss_limit_mb=1024 \
  "$corpus/meta" tools/fuzz/corpus/meta
build/fuzz/tools/fuzz/fuzz_asset_bundle -max_total_time=10 -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  "$corpus/bundle" build/fuzz/tests/bundles
build/fuzz/tools/fuzz/fuzz_news_feed -max_total_time=10 -timeout=10 -rss_limit_mb=1024 -max_len=65536 \
  "$corpus/news" tools/fuzz/corpus/news
build/fuzz/tools/fuzz/fuzz_apps_data -max_total_time=10 -timeout=10 -rss_limit_mb=1024 \
  "$corpus/appsdata" tools/fuzz/corpus/appsdata
rm -rf "$corpus"
