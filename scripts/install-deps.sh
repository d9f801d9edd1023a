#!/usr/bin/env bash
# Installs the Debian packages of the named groups, only those that are missing:
#   scripts/install-deps.sh [--play] [--test] [--web]
#   --play  building and playing the game (the default when no group is named)
#   --test  the test suite, the sanitizer build, the benchmarks and the package check
#           (with --play: scripts/run-tests.sh)
#   --web   the browser build (scripts/build-web.sh)
# Runs apt-get as root directly, otherwise through sudo.
set -euo pipefail

play=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libzip-dev
  libcurl4-openssl-dev libstb-dev zlib1g-dev
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # libFuzzer comes with clang's runtime; llvm-14 brings llvm-symbolizer, without which
  # sanitizer and fuzzer reports print raw addresses.
  clang libclang-rt-14-dev llvm-14
  # A virtual display with Mesa's software OpenGL, for windowed runs without a screen
  # (the GPU rendering benchmark, window smoke runs).
  xvfb xauth libgl1-mesa-dri
  # jni.h, libjvm and javac: the native bridge's JNI side is tested in a real Java VM.
  default-jdk-headless
  # Serves the development news feed (tools/news-feed) on the loopback address.
  python3
  # The notification tests check that a default run of the game opens no network socket.
  strace
  # The news tests make a self-signed certificate and serve it over https.
  openssl
  # The Debian package (scripts/package.sh): dpkg-shlibdeps, and its entry's checks.
  dpkg-dev desktop-file-utils appstream file lintian
  # The fonts the package links to instead of copying (the game in the checkout uses its
  # own copies in assets/).
  fonts-dejavu-core fonts-sil-andika
  # cjpeg and djpeg remake the JPEG fuzz seeds from a shipped picture (docs/reliability.md).
  libjpeg-turbo-progs
)
web=(
  # The toolchain, and the host tools the libraries' builds run: make and a C compiler
  # for SQLite's amalgamation, which its tclsh scripts generate.
  emscripten build-essential cmake ninja-build pkg-config tcl
  # apt-get source and dpkg-source for the libraries' Debian sources.
  dpkg-dev
  # Header-only libraries the game's web build copies from the system.
  nlohmann-json3-dev libstb-dev
  # The app's pictures (cwebp), gzip copies (zopfli) and icons (PIL); its browser test.
  webp zopfli python3-pil chromium
)

packages=()
for arg in "$@"; do
  case "$arg" in
    --play) packages+=("${play[@]}") ;;
    --test) packages+=("${test[@]}") ;;
    --web) packages+=("${web[@]}") ;;
    *)
      echo "usage: scripts/install-deps.sh [--play] [--test] [--web]" >&2
      exit 2
      ;;
  esac
done
[ $# -gt 0 ] || packages=("${play[@]}")

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  {
    echo "install-deps: missing packages, and installing them needs root: ${missing[*]}"
    echo "Install them as root:"
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    echo "or run this script as root (or with sudo, where sudo is installed)."
  } >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
