#!/usr/bin/env bash
# scripts/run-game.sh without a display: it stops at once (before installing or building)
# with exit code 2 and says how to run headless or in a virtual display, keeping the
# caller's arguments.
set -u
root="$1"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash "$root/scripts/run-game.sh" --scene WordsDemo 2>&1 </dev/null)"
code=$?
fail() { echo "run-game-no-display: $*"; echo "$out"; exit 1; }
[ "$code" = 2 ] || fail "exit code $code, not 2"
grep -q -- "--headless" <<<"$out" || fail "no word of --headless"
grep -q "xvfb-run -a .*run-game.sh --scene WordsDemo" <<<"$out" || fail "no xvfb-run line with the arguments"
echo "run-game-no-display: passed"
