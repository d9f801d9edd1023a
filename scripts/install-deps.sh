#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Runs apt-get as root directly, otherwise through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libzip-dev
  libcurl4-openssl-dev libstb-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # libFuzzer comes with clang's runtime; llvm-14 brings llvm-symbolizer, without which
  # sanitizer and fuzzer reports print raw addresses.
  clang libclang-rt-14-dev llvm-14
  fonts-dejavu-core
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
  dpkg-dev desktop-file-utils appstream file
  # cjpeg and djpeg remake the JPEG fuzz seeds from a shipped picture (docs/reliability.md).
  libjpeg-turbo-progs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "error: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
