#!/usr/bin/env bash
# Installs what playing needs (scripts/install-deps.sh --play), builds the release preset
# and starts the game. Extra arguments go to the game (for example --headless --frames 120
# --screenshot out.png); the paths in them (--screenshot, --audio-out, --assets) are taken
# from the folder the script is called from.
#
# A window needs a display: without DISPLAY or WAYLAND_DISPLAY (and no SDL_VIDEODRIVER
# chosen) the script says how to run headless or in a virtual display, and stops.
set -euo pipefail
caller="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"

args=()
headless=0
path_next=0
for a in "$@"; do
  if [ "$path_next" = 1 ]; then
    case "$a" in /*) ;; *) a="$caller/$a" ;; esac
    path_next=0
  else
    case "$a" in
      --screenshot | --audio-out | --assets) path_next=1 ;;
      --headless) headless=1 ;;
    esac
  fi
  args+=("$a")
done

if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
  [ -z "${SDL_VIDEODRIVER:-}" ]; then
  {
    echo "run-game: there is no display (DISPLAY and WAYLAND_DISPLAY are unset), so the"
    echo "game's window could not be seen. Either run it headless:"
    echo "  $0 --headless --frames 120 --screenshot out.png"
    echo "or in a virtual display:"
    echo "  xvfb-run -a $0${*:+ $*}"
  } >&2
  exit 2
fi

cd "$root"
scripts/install-deps.sh --play
scripts/build.sh release --target tracewild
exec build/release/tracewild "${args[@]}"
