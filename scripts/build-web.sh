#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten into build/web:
#   1. installs emscripten, dpkg-dev (apt-get source), tcl (SQLite generates its
#      amalgamation with tclsh), webp (cwebp, the pictures), zopfli (the gzip copies) and
#      python3-pil (the app's icons) when missing;
#   2. fetches the Debian source packages of the libraries (deb-src is enabled by a
#      sources file of its own, over the system's own mirrors, when its lists have none)
#      into build/web-deps/src;
#   3. builds each one for the web (static, into build/web-deps/prefix);
#   4. builds the game (build/web-cmake) and lays out the installable app in build/web
#      (web/package_web.py: asset packs, pictures as lossless WebP, the manifest and its icons,
#      the service worker, gzip copies; docs/porting.md says how to host it).
# Stages already done are skipped; TW_WEB_CLEAN=1 starts over. Each stage writes its log
# under build/web-deps; a failing stage is named with its log and the log's last lines.
# Serve build/web over http (scripts/test-web.sh does, and drives it in headless Chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
deps="$root/build/web-deps"
src="$deps/src"
prefix="$deps/prefix"
out="$root/build/web"
jobs="${TW_JOBS:-6}"
[ "${TW_WEB_CLEAN:-0}" = 1 ] && rm -rf "$deps" "$out"
mkdir -p "$deps"

# emscripten's JavaScript tools need acorn, which Debian keeps in /usr/share/nodejs (a
# node not from Debian does not look there).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Debian's python, which has the packages installed below (a python of its own first on
# PATH would not).
py=/usr/bin/python3
[ -x "$py" ] || py=python3

run_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# stage NAME LOG: what runs now and where its output goes, for the failure message.
stage_name="start"
stage_log=""
stage() {
  stage_name="$1"
  stage_log="$2"
  echo "build-web: $stage_name"
}
failed() {
  echo "build-web: FAILED in the stage \"$stage_name\"" >&2
  if [ -n "$stage_log" ] && [ -f "$stage_log" ]; then
    echo "build-web: its log is $stage_log; the last lines:" >&2
    tail -n 25 "$stage_log" | sed 's/^/    /' >&2
  fi
}
trap failed ERR

need=()
for p in emscripten dpkg-dev tcl webp zopfli python3-pil; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  stage "installing ${need[*]}" "$deps/apt.log"
  export DEBIAN_FRONTEND=noninteractive
  run_root apt-get update -q >"$stage_log" 2>&1
  run_root apt-get install -y -q --no-install-recommends "${need[@]}" >>"$stage_log" 2>&1
fi

# Source package -> folder name under $src.
sources=(libsdl2 libsdl2-image libsdl2-ttf freetype box2d libzip zlib sqlite3 libwebp)
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  # Source lists over the mirrors the system already uses for its own release (another
  # archive or a local mirror stays the one configured; third-party lists are left out).
  stage "enabling source packages" "$deps/apt-sources.log"
  "$py" "$root/scripts/deb-src-lists.py" /etc/apt/sources.list /etc/apt/sources.list.d \
    >"$deps/tracewild-web-src.sources" 2>"$stage_log"
  run_root cp "$deps/tracewild-web-src.sources" /etc/apt/sources.list.d/tracewild-web-src.sources
  run_root apt-get update -q >>"$stage_log" 2>&1
fi
mkdir -p "$src" "$prefix"
for pkg in "${sources[@]}"; do
  if [ ! -f "$src/.$pkg.fetched" ]; then
    stage "fetching the source package $pkg" "$deps/source-$pkg.log"
    rm -rf "${src:?}/$pkg"
    (cd "$src" && apt-get source -q --download-only "$pkg" &&
      dpkg-source -x "$(ls -t "$pkg"_*.dsc | head -1)" "$pkg") >"$stage_log" 2>&1
    touch "$src/.$pkg.fetched"
  fi
done
echo "build-web: sources in $src"

# Static libraries for the web. The emscripten toolchain searches packages only under
# its find roots, so the prefix is one.
cmake_web() {  # cmake_web NAME [cmake options...]
  local name="$1"
  shift
  # Built with these options already (the marker holds them; new options build again).
  [ -f "$deps/.$name.built" ] && [ "$(cat "$deps/.$name.built")" = "$*" ] && return 0
  stage "$name" "$deps/$name.log"
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$src/$name" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$deps/$name.log" 2>&1
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/$name.log" 2>&1
  cmake --install "$deps/build/$name" >>"$deps/$name.log" 2>&1
  printf '%s' "$*" >"$deps/.$name.built"
}

# zlib: its CMake file names a Windows resource the Debian source leaves out, and the
# library is plain C, so it is compiled directly.
if [ ! -f "$deps/.zlib.built" ]; then
  stage zlib "$deps/zlib.log"
  : >"$stage_log"
  mkdir -p "$deps/build/zlib" "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$src/zlib/zconf.h.in" "$deps/build/zlib/zconf.h"
  objs=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$deps/build/zlib" -c "$src/zlib/$f.c" \
      -o "$deps/build/zlib/$f.o" >>"$stage_log" 2>&1
    objs+=("$deps/build/zlib/$f.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp "$src/zlib/zlib.h" "$deps/build/zlib/zconf.h" "$prefix/include/"
  printf 'prefix=%s\nName: zlib\nDescription: zlib compression library\nVersion: 1.2.13\nLibs: -L${prefix}/lib -lz\nCflags: -I${prefix}/include\n' \
    "$prefix" >"$prefix/lib/pkgconfig/zlib.pc"
  touch "$deps/.zlib.built"
fi
# CMake reads type sizes wrongly from a wasm object (9 bytes): given here, as the
# static assertions of wasm32 say.
cmake_web libzip -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4
cmake_web box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# FreeType inflates with the zlib above (its own copy would clash with it at link time).
cmake_web freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# WebP: the pictures of the web build (web/package_web.py), decoded by SDL2_image.
cmake_web libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
  -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF
cmake_web libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_web libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake_web libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
# Their CMake files install no pkg-config files for static builds; the game reads those.
for lib in SDL2_image:2.6.3 SDL2_ttf:2.20.1; do
  printf 'prefix=%s\nName: %s\nDescription: %s for the web\nVersion: %s\nRequires: sdl2\nLibs: -L${prefix}/lib -l%s\nCflags: -I${prefix}/include/SDL2\n' \
    "$prefix" "${lib%%:*}" "${lib%%:*}" "${lib##*:}" "${lib%%:*}" >"$prefix/lib/pkgconfig/${lib%%:*}.pc"
done

# SQLite: its amalgamation is generated on the host (tclsh), then compiled for the web.
if [ ! -f "$deps/.sqlite3.built" ]; then
  stage sqlite3 "$deps/sqlite3.log"
  mkdir -p "$deps/build/sqlite3" "$prefix/include" "$prefix/lib"
  (cd "$deps/build/sqlite3" && "$src/sqlite3/configure" >"$deps/sqlite3.log" 2>&1 &&
    make -j "$jobs" sqlite3.c >>"$deps/sqlite3.log" 2>&1)
  emcc -O2 -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 >>"$stage_log" 2>&1
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$deps/build/sqlite3/sqlite3.h" "$deps/build/sqlite3/sqlite3ext.h" "$prefix/include/"
  printf 'prefix=%s\nName: SQLite\nDescription: SQL database engine\nVersion: 3.40.1\nLibs: -L${prefix}/lib -lsqlite3\nCflags: -I${prefix}/include\n' \
    "$prefix" >"$prefix/lib/pkgconfig/sqlite3.pc"
  touch "$deps/.sqlite3.built"
fi
echo "build-web: libraries in $prefix"

# Header-only libraries come from the system's packages, copied so that no host header
# folder is on the web build's include path.
mkdir -p "$prefix/include" "$prefix/share/cmake"
[ -d "$prefix/include/nlohmann" ] || cp -r /usr/include/nlohmann "$prefix/include/"
[ -d "$prefix/share/cmake/nlohmann_json" ] || cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
[ -d "$prefix/include/stb" ] || cp -r /usr/include/stb "$prefix/include/"

# The game.
stage "the game" "$deps/game.log"
game="$root/build/web-cmake"
if [ ! -f "$game/build.ninja" ]; then
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S "$root" -B "$game" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DTW_TESTS=OFF -DTW_BENCHMARKS=OFF -DTW_WERROR=OFF \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$deps/game.log" 2>&1
fi
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake --build "$game" -j "$jobs" --target tracewild >>"$deps/game.log" 2>&1

stage "the app" "$deps/package.log"
"$py" "$root/web/package_web.py" "$game" "$root/assets" "$out" --cache "$deps/pictures" \
  >"$stage_log" 2>&1
tail -n 1 "$stage_log"
echo "build-web: $out ($(du -ch "$out"/tracewild.{js,wasm} "$out"/packs/*.pack | tail -1 | cut -f1))"
