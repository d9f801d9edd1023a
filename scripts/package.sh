#!/usr/bin/env bash
# Makes the Debian package from the release build: build/release/tracewild_<version>_<arch>.deb
#   scripts/package.sh           builds, installs nothing, writes the package
#   scripts/package.sh --check   also checks it: its contents (binary, assets, desktop entry,
#                                icons, AppStream metadata, each validated), then extracts it
#                                and runs the extracted game headless from another folder,
#                                with its assets from the package's prefix and its
#                                progress in the user's data folder
# Install it with: apt-get install ./build/release/tracewild_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = --check ] && check=1
scripts/build.sh release >/dev/null
(cd build/release && cpack -G DEB >/dev/null)
deb="$(ls -t build/release/tracewild_*.deb | head -1)"
echo "package: $deb ($(du -h "$deb" | cut -f1))"
[ "$check" = 1 ] || exit 0

fail() { echo "package check: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
app=com.vantrel.tracewild
dpkg-deb -c "$deb" | sed -E 's|^([^ ]+ +){5}\./|/|' >"$work/list"
expected=(/usr/bin/tracewild
  /usr/share/tracewild/assets/Scenes/Application.json
  /usr/share/tracewild/assets/Resources/Icon/AppIcon.png
  /usr/share/tracewild/assets/LICENSES.md
  /usr/share/applications/$app.desktop
  /usr/share/metainfo/$app.metainfo.xml)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for f in "${expected[@]}"; do grep -qxF "$f" "$work/list" || fail "missing $f"; done
# Every shipped picture, sound and scene is in the package.
(cd assets && find Resources Scenes -type f ! -name "*.sh" ! -name .keep) | sed 's|^|/usr/share/tracewild/assets/|' | sort >"$work/assets"
missing="$(sort "$work/list" | comm -23 "$work/assets" -)"
[ -z "$missing" ] || fail "missing assets: $missing"

grep -q 'preferences' "$work/list" && fail "the package ships a progress file"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "no SDL2 dependency recorded"

dpkg-deb -x "$deb" "$work/root"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/$app.desktop" || fail "desktop entry"
fi
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/$app.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "AppStream metadata"; }
for size in 16 48 256; do
  file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png" | grep -q "$size x $size" ||
    fail "icon ${size}x${size} has the wrong size"
done

# A scene only the extracted copy has: starting it proves the assets come from the prefix.
cp "$work/root/usr/share/tracewild/assets/Scenes/WordsDemo.json" \
  "$work/root/usr/share/tracewild/assets/Scenes/PackageCheck.json"
mkdir -p "$work/cwd" "$work/data"
(cd "$work/cwd" && env -u TRACEWILD_ASSETS XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  "$work/root/usr/bin/tracewild" --headless --frames 30 --scene PackageCheck --screenshot "$work/check.png") ||
  fail "the extracted game did not run its prefix's scene"
(cd "$work/cwd" && env -u TRACEWILD_ASSETS XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  "$work/root/usr/bin/tracewild" --headless --frames 240 --screenshot "$work/game.png") ||
  fail "the extracted game did not start"
test -s "$work/check.png" && test -s "$work/game.png" || fail "no screenshot"
test -s "$work/data/tracewild/preferences.db" || fail "no progress in the user's data folder"
[ -z "$(ls -A "$work/cwd")" ] || fail "the game wrote into the folder it was started from"
echo "package check: passed ($(wc -l <"$work/list") entries)"
