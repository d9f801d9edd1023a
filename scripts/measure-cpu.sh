#!/usr/bin/env bash
# CPU of the game in a window, as a share of one core, and its frame intervals.
#
#   scripts/measure-cpu.sh [options] [-- game arguments]
#     --settle S      seconds to wait before measuring (default 8: splash and loading)
#     --seconds N     seconds measured (default 30)
#     --click X,Y     clicks the window at X,Y (window pixels) once settled, then waits
#                     --settle again (the map: the menu's Play button, then its glide)
#     --quiet         waits 65 s more before measuring (a page gone quiet after 60 s)
#     --shot FILE     a screenshot of the window as the measurement ends (PNG)
#     --binary PATH   the game (default build/release/tracewild)
#
# Runs under xvfb-run at 1280x800 with Mesa's software renderer (the worst case: every
# drawn pixel costs CPU) and no sound card. Prints the CPU share (user + system time of
# every thread of the game over the measured seconds), the presented frames and their
# intervals (median, p99), and the same for presents of frames in a row (the loop's
# pacing while something moves at the full rate: the other intervals include the frames
# a still or ambient picture leaves undrawn). Needs xvfb, xauth,
# libgl1-mesa-dri (scripts/install-deps.sh, test group); for --click xdotool, for --shot
# xwd (x11-apps).
set -euo pipefail
cd "$(dirname "$0")/.."

settle=8
seconds=30
click=""
quiet=0
shot=""
binary=build/release/tracewild
while [ $# -gt 0 ]; do
  case "$1" in
    --settle) settle=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --click) click=$2; shift 2 ;;
    --quiet) quiet=1; shift ;;
    --shot) shot=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "measure-cpu: unknown option $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/inner.sh" <<'EOF'
#!/usr/bin/env bash
# Inside the X server: starts the game, measures it, stops it.
set -euo pipefail
work=$1 settle=$2 seconds=$3 click=$4 quiet=$5 shot=$6; shift 6
times=()
# Older builds have no --frame-times: then only the CPU share is measured.
if "$1" --help 2>&1 | grep -q frame-times; then times=(--frame-times "$work/frames.txt"); fi
"$@" "${times[@]}" >"$work/game.log" 2>&1 &

pid=$!
sleep "$settle"
if [ -n "$click" ]; then
  xdotool mousemove "${click%,*}" "${click#*,}" click 1
  sleep "$settle"
fi
[ "$quiet" = 1 ] && sleep 65
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
now() { python3 -c 'import time; print(time.monotonic())'; }
t0=$(ticks); s0=$(now)
sleep "$seconds"
t1=$(ticks); s1=$(now)
[ -n "$shot" ] && xwd -root -silent >"$work/shot.xwd"
kill -TERM "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" \
  'BEGIN { printf "cpu: %.1f %% of one core over %.1f s\n", 100 * (b - a) / hz / (e - s), e - s }'
echo "$s0 $s1" >"$work/window.txt"
EOF
chmod +x "$work/inner.sh"
XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$work/inner.sh" "$work" "$settle" "$seconds" "$click" "$quiet" "$shot" "$binary" "$@"
grep -E "Window:|Vertical sync" "$work/game.log" || true
if [ -n "$shot" ] && [ -s "$work/shot.xwd" ]; then scripts/xwd2png.py "$work/shot.xwd" "$shot"; fi
# Presents of the measured seconds (the game writes their monotonic times at its end).
if [ -s "$work/frames.txt" ]; then
  python3 - "$work/frames.txt" $(cat "$work/window.txt") <<'EOF'
import sys
start, end = float(sys.argv[2]), float(sys.argv[3])
rows = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
inside = [(ms, gap) for at, ms, gap in rows if start <= at <= end and at - ms / 1000.0 >= start]
kept = sorted(ms for ms, gap in inside)
# Presents of frames in a row: the loop's pacing while something moves at the full rate.
paced = sorted(ms for ms, gap in inside if gap == 1)
if kept:
    p = lambda q: kept[min(len(kept) - 1, int(q * len(kept)))]
    print(f"frames presented: {len(kept)}; intervals: median {p(0.5):.1f} ms, "
          f"p99 {p(0.99):.1f} ms, max {kept[-1]:.1f} ms")
    if paced:
        q = lambda v: paced[min(len(paced) - 1, int(v * len(paced)))]
        print(f"presents of frames in a row: {len(paced)}; intervals: median {q(0.5):.1f} ms, "
              f"p99 {q(0.99):.1f} ms, max {paced[-1]:.1f} ms")
else:
    print("frames presented: 0")
EOF
else
  echo "frames presented: 0"
fi
