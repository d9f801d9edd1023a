#!/usr/bin/env bash
# The browser build's asset packs, without a browser: the game plays from the packs'
# index as the page does (tracewild --packs, each pack arriving a frame after it is asked
# for). Through the start-up into the menu, and on the game page through A, B and into C
# with the tracing bot, nothing may be read before its pack arrived (a file the start-up
# needs outside the start pack, a template referring to another letter's pack); the
# start-up waits for no pack (its music comes in the background), the game page waits for
# the letter's pack, and the next letter's pack comes ahead.
set -u
root="$1"
game="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "web-pack-layout: $*"; [ -f "$work/log" ] && tail -n 30 "$work/log"; exit 1; }
python3 "$root/web/package_web.py" --index-only "$root/assets" "$work/packs.json" ||
  fail "no index"
run() {  # run NAME ARGS...: the game headless from the packs, its log in $work/log
  local name="$1"
  shift
  XDG_DATA_HOME="$work/data-$name" "$game" --headless --packs "$work/packs.json" "$@" \
    >"$work/log" 2>&1 || fail "$name: exit code $?"
  if grep -E 'has not arrived|Asset packs: .*(could not|no such|nothing fetches)' "$work/log"; then
    fail "$name: a file read before its pack arrived"
  fi
}
run menu --frames 600
# The start-up waits for no pack; the menu's music comes in the background.
grep -q 'Asset packs: fetching .*(waited for' "$work/log" && fail "menu: the start-up waited for a pack"
grep -qF 'Asset packs: fetching "music" (ahead' "$work/log" || fail "menu: no music asked for"
run game --frames 3000 --page Game --letter A --autoplay
for want in '"game" (waited for' '"letter-A" (waited for' '"letter-B" (ahead'; do
  grep -qF "Asset packs: fetching $want" "$work/log" || fail "game: no fetching $want"
done
echo "web-pack-layout: passed"
