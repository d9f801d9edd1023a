#!/usr/bin/env bash
# Runs a program of the sanitizer build in a window under Xvfb with leak checking on:
#   scripts/asan-window.sh build/asan/tracewild --frames 60 --scene UIGallery
# The system libraries' own exit-time leaks are suppressed by name
# (tools/sanitizers/lsan-system.supp). Mesa's software driver is preloaded so that it
# stays mapped to the end: the driver is unloaded at exit, and what it still holds would
# otherwise show as a leak from an unknown module, which no suppression can name.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan-system.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
preload=()
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -f "$driver" ]; then
  # A shared sanitizer runtime (GCC's) must come first in the list; clang links its own
  # into the program.
  runtime="$(ldd "$1" 2>/dev/null | awk '/libasan\.so/ {print $3; exit}')"
  preload=(env "LD_PRELOAD=${runtime:+$runtime }$driver")
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME="$data" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x800x24" "${preload[@]}" "$@"
