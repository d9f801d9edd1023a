#!/usr/bin/env bash
# Makes the Debian package from the release build: build/release/tracewild_<version>_<arch>.deb
#   scripts/package.sh           builds, installs nothing, writes the package
#   scripts/package.sh --check   also checks it: lintian finds no error; its contents
#                                (binary in /usr/games, assets, desktop entry, icons,
#                                AppStream metadata, manual page, copyright, changelog, each
#                                validated; the fonts linked to Debian's identical files),
#                                then extracts it and runs the extracted game headless from
#                                another folder, with its assets from the package's prefix
#                                and its progress in the user's data folder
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
expected=(/usr/games/tracewild
  /usr/share/man/man6/tracewild.6.gz
  /usr/share/doc/tracewild/copyright
  /usr/share/doc/tracewild/changelog.Debian.gz
  /usr/share/tracewild/assets/Scenes/Application.json
  /usr/share/tracewild/assets/Resources/Icon/AppIcon.png
  /usr/share/tracewild/assets/LICENSES.md
  /usr/share/applications/$app.desktop
  /usr/share/metainfo/$app.metainfo.xml)
for size in 16 24 32 48 64 128 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for f in "${expected[@]}"; do grep -qxF "$f" "$work/list" || fail "missing $f"; done
# lintian: no error (warnings and notes are printed, not counted).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh --test)"
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian reports errors"; }
grep -v 'running with root privileges' "$work/lintian" || true
# Every shipped picture, sound and scene is in the package (the fonts as links, below).
(cd assets && find Resources Scenes -type f ! -name "*.sh" ! -name .keep) | sed 's|^|/usr/share/tracewild/assets/|' | sort >"$work/assets"
sed -E 's| -> .*||' "$work/list" | sort | comm -23 "$work/assets" - >"$work/missing"
[ ! -s "$work/missing" ] || fail "missing assets: $(cat "$work/missing")"
# The fonts: links to the files of the packages it depends on, which must be the very
# files the game ships, so the game looks the same installed.
fonts=/usr/share/tracewild/assets/Resources/Fonts
for font in Andika-Regular.ttf Andika-Bold.ttf DejaVuSans.ttf; do
  link="$(grep -F "$fonts/$font -> " "$work/list" | sed -E 's|.* -> ||')"
  [ -n "$link" ] || fail "$font is not a link to Debian's font"
  system="$(realpath -m "$fonts/$link")"
  [ -f "$system" ] || fail "$system is missing (install fonts-sil-andika fonts-dejavu-core)"
  cmp -s "$system" "assets/Resources/Fonts/$font" || fail "$system differs from the game's $font"
done
for dep in fonts-dejavu-core fonts-sil-andika; do
  dpkg-deb -f "$deb" Depends | grep -q "$dep" || fail "no $dep dependency recorded"
done

grep -q 'preferences' "$work/list" && fail "the package ships a progress file"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "no SDL2 dependency recorded"

dpkg-deb -x "$deb" "$work/root"
# The extracted copy's font links reach the fonts as they would when installed.
ln -s /usr/share/fonts "$work/root/usr/share/fonts"
if man --warnings -l "$work/root/usr/share/man/man6/tracewild.6.gz" 2>&1 >/dev/null | grep .; then
  fail "manual page"
fi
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
  "$work/root/usr/games/tracewild" --headless --frames 30 --scene PackageCheck --screenshot "$work/check.png") ||
  fail "the extracted game did not run its prefix's scene"
(cd "$work/cwd" && env -u TRACEWILD_ASSETS XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  "$work/root/usr/games/tracewild" --headless --frames 240 --screenshot "$work/game.png") ||
  fail "the extracted game did not start"
test -s "$work/check.png" && test -s "$work/game.png" || fail "no screenshot"
test -s "$work/data/tracewild/preferences.db" || fail "no progress in the user's data folder"
[ -z "$(ls -A "$work/cwd")" ] || fail "the game wrote into the folder it was started from"
echo "package check: passed ($(wc -l <"$work/list") entries)"
