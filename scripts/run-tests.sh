#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice: in the release
# build (GCC) and in the address + undefined-behaviour sanitizer build (clang), whose
# suite also gives each fuzz target a short run (longer runs: docs/benchmarks.md).
#
# It ends with one line per build and a total, each "N passed, M failed" as ctest counts
# them; a stage that fails is named above them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TW_JOBS:-$(nproc)}"
summary=()
total_passed=0
total_failed=0
# ctest's count line ("97% tests passed, 1 tests failed out of 30") as "N passed, M failed".
count_suite() {  # count_suite PRESET LOG
  local line failed all
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$2" | tail -1)"
  if [ -z "$line" ]; then
    summary+=("$1: suite did not run")
    return
  fi
  failed="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
  all="$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")"
  summary+=("$1: $((all - failed)) passed, $failed failed")
  total_passed=$((total_passed + all - failed))
  total_failed=$((total_failed + failed))
}
stage="installing"
print_summary() {
  local s
  [ "$1" = 0 ] || echo "run-tests: failed at: $stage (exit $1)"
  echo "== summary"
  for s in "${summary[@]}"; do echo "$s"; done
  echo "total: $total_passed passed, $total_failed failed"
}
trap 'print_summary $?' EXIT
scripts/install-deps.sh --play --test
# Sanitizer stacks with function names and lines (llvm-14 keeps its symbolizer here).
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
for preset in release asan; do
  stage="$preset build"
  echo "== $preset: build"
  # Configured each time: a build folder made for playing alone has no tests yet.
  cmake --preset "$preset" >/dev/null
  scripts/build.sh "$preset"
  stage="$preset tests"
  echo "== $preset: test"
  log="$(mktemp)"
  status=0
  ctest --test-dir "build/$preset" --output-on-failure --no-tests=error -j "$jobs" 2>&1 |
    tee "$log" || status=$?
  count_suite "$preset" "$log"
  rm -f "$log"
  [ "$status" = 0 ] || exit "$status"
  if [ "$preset" = release ] && command -v xvfb-run >/dev/null 2>&1; then
    stage="$preset window smoke run"
    echo "== $preset: window smoke run under Xvfb"
    shot="$(mktemp -d)/frame.png"
    XDG_DATA_HOME="$(mktemp -d)" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x800x24" build/release/tracewild --frames 30 --screenshot "$shot"
    test -s "$shot"
  fi
  if [ "$preset" = asan ] && command -v xvfb-run >/dev/null 2>&1; then
    # Leak-checked: only the system libraries' exit-time leaks are suppressed, and the
    # probe's deliberate leak must still be reported.
    stage="$preset window runs with leak checking"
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
    stage="the package check"
    echo "== $preset: the Debian package, extracted and run from its prefix"
    scripts/package.sh --check
  fi
done
