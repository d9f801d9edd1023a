#!/usr/bin/env bash
# Regenerates the game's generated content under assets/Resources/ (and docs/letters.png)
# from tools/content/sources: installs the Debian packages the tool needs, builds it and
# runs it. With --only NAME[,NAME] (letters, words, art, localized, sounds, speech, patterns, stickers; art makes the
# figures from the rig sketches as well) just those parts are made again and nothing is
# removed; without it the tool's folders are cleared first, so nothing stale stays behind.
# Templates (*.template.json) in those folders are written by hand or by other scripts
# (popups, the balloon banner), not by the tool, and are kept.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

packages=(
  build-essential cmake ninja-build pkg-config nlohmann-json3-dev
  libcairo2-dev librsvg2-dev
  festival festvox-us-slt-hts vorbis-tools python3-venv
  fonts-sil-andika fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then run=(); else run=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${run[@]}" apt-get update -q
  "${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S tools/content -B build/content-tool -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/content-tool

if [ $# -eq 0 ]; then
  for d in Animals Backgrounds ChildLock Icon Letters LocalizedTextures Map Menu MoreGames Patterns Promotion Sounds Splash UI Words; do
    if [ -d "assets/Resources/$d" ]; then
      find "assets/Resources/$d" -type f ! -name '*.template.json' -delete
      find "assets/Resources/$d" -mindepth 1 -type d -empty -delete
    fi
  done
fi
build/content-tool/twcontent --root "$root" --work "$root/build/content-work" "$@"
du -sh assets/Resources | sed 's/^/assets size: /'
