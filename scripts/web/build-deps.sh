#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly with Debian's emscripten, from the
# unpacked Debian source packages in SRC into PREFIX (static libraries, headers, CMake and
# pkg-config files). Run it inside a network namespace with only loopback: emscripten never gets
# the chance to fetch anything. Every library is passed to the game as an archive path, so no
# emscripten port is ever switched on.
#   build-deps.sh SRC PREFIX JOBS
set -euo pipefail
src=$(cd "$1" && pwd)
prefix=$2
jobs=$3
work=$prefix.work
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/.built" "$work"

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
export EM_PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
opt="-O2"
cflags="$opt -DNDEBUG"

# The unpacked source folder of a package (its only subfolder).
source_of() {
  local d
  d=$(find "$src" -maxdepth 1 -type d -name "$1_*" | sort | tail -1)
  find "$d" -mindepth 1 -maxdepth 1 -type d | head -1
}

# A library already built into this prefix (an interrupted build goes on where it stopped).
built() {
  if [ -f "$prefix/.built/$1" ]; then
    echo "-- $1: built"
    return 0
  fi
  echo "-- $1"
  return 1
}

cmake_lib() {
  local name=$1 dir=$2
  shift 2
  built "$name" && return 0
  emcmake cmake -G Ninja -S "$dir" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log"; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log"; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log"; exit 1; }
  touch "$prefix/.built/$name"
}

# Writes PREFIX/lib/pkgconfig/FILE.pc for a library built here without one of its own:
# write_pc FILE NAME DESCRIPTION VERSION LIBS CFLAGS.
write_pc() {
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $2
Description: $3
Version: $4
Libs: $5
Cflags: $6
PC
}

# Compiles a list of C or C++ files in parallel and archives them as PREFIX/lib/NAME.
compile_archive() {
  local name=$1 cc=$2 flags=$3
  shift 3
  local objdir=$work/$name.obj
  mkdir -p "$objdir"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'o="$1/$(basename "$2").o"; '"$cc"' -w '"$flags"' -c "$2" -o "$o"' _ "$objdir" {} \
    >"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; echo "web deps: compiling $name failed" >&2; exit 1; }
  rm -f "$prefix/lib/$name"
  emar rcs "$prefix/lib/$name" "$objdir"/*.o
}

# zlib: Debian's source lacks the files its CMake build lists for Windows; the library is a
# handful of C files.
if ! built zlib; then
zlib_src=$(source_of zlib)
compile_archive libz.a emcc "$cflags -DHAVE_UNISTD_H -I$zlib_src" \
  "$zlib_src"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"
zlib_version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$zlib_src/zlib.h")
write_pc zlib "zlib" "zlib compression library" "$zlib_version" \
  "$prefix/lib/libz.a" "-I$prefix/include"
touch "$prefix/.built/zlib"
fi

cmake_lib libpng "$(source_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF -DZLIB_ROOT="$prefix" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

# PNG support draws the colour emoji glyphs (their bitmaps are PNG images).
cmake_lib freetype "$(source_of freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"

cmake_lib harfbuzz "$(source_of harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
  -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_BUILD_TESTS=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

cmake_lib sdl2 "$(source_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF

cmake_lib sdl2_ttf "$(source_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
  -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

cmake_lib sdl2_image "$(source_of libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# The game's sounds are WAV files: every other decoder stays out.
cmake_lib sdl2_mixer "$(source_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# SQLite: the amalgamation is made on the host (its generators would otherwise be built as
# JavaScript), then compiled for one thread.
if ! built sqlite3; then
sqlite_src=$(source_of sqlite3)
mkdir -p "$work/sqlite3"
(cd "$work/sqlite3" && "$sqlite_src/configure" --disable-tcl >config.log.txt 2>&1 &&
  make -j "$jobs" sqlite3.c >make.log 2>&1) || { tail -20 "$work/sqlite3/make.log"; exit 1; }
compile_archive libsqlite3.a emcc "$cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0" "$work/sqlite3/sqlite3.c"
cp "$work/sqlite3/sqlite3.h" "$work/sqlite3/sqlite3ext.h" "$prefix/include/"
sqlite_version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$work/sqlite3/sqlite3.h")
write_pc sqlite3 "SQLite" "SQL database engine" "$sqlite_version" \
  "$prefix/lib/libsqlite3.a" "-I$prefix/include"
touch "$prefix/.built/sqlite3"
fi

# FriBidi: its configure does not know the wasm host, and its sources need only one generated
# header, so they are compiled directly.
if ! built fribidi; then
fribidi_src=$(source_of fribidi)
mkdir -p "$work/fribidi/inc"
fv=$(sed -n 's/^m4_define(fribidi_\(major\|minor\|micro\)_version, *\([0-9]*\)).*/\2/p' \
  "$fribidi_src/configure.ac" | paste -sd.)
IFS=. read -r fmaj fmin fmic <<<"$fv"
sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//" \
  -e "s/@FRIBIDI_VERSION@/$fv/; s/@FRIBIDI_MAJOR_VERSION@/$fmaj/" \
  -e "s/@FRIBIDI_MINOR_VERSION@/$fmin/; s/@FRIBIDI_MICRO_VERSION@/$fmic/" \
  -e "s/@FRIBIDI_INTERFACE_VERSION@/4/g; s/@SIZEOF_INT@/4/; s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
  "$fribidi_src/lib/fribidi-config.h.in" >"$work/fribidi/inc/fribidi-config.h"
printf '#define HAVE_STDLIB_H 1\n#define HAVE_STRING_H 1\n#define HAVE_MEMORY_H 1\n#define STDC_HEADERS 1\n#define HAVE_STRINGIZE 1\n' \
  >"$work/fribidi/inc/config.h"
compile_archive libfribidi.a emcc "$cflags -DHAVE_CONFIG_H -DFRIBIDI_LIB_STATIC -I$work/fribidi/inc \
  -I$fribidi_src/lib" "$fribidi_src"/lib/*.c
mkdir -p "$prefix/include/fribidi"
cp "$fribidi_src"/lib/fribidi*.h "$work/fribidi/inc/fribidi-config.h" "$prefix/include/fribidi/"
write_pc fribidi "GNU FriBidi" "Unicode Bidirectional Algorithm Library" "$fv" \
  "$prefix/lib/libfribidi.a" "-I$prefix/include/fribidi -DFRIBIDI_LIB_STATIC"
touch "$prefix/.built/fribidi"
fi

# ICU: only the common library, compiled directly, with the stub data library; the data the
# game needs (line breaking) is cut from the full data file by the host's icupkg of the same
# version and registered at start with udata_setCommonData.
if ! built icu; then
icu_src=$(source_of icu)/source
compile_archive libicuuc.a em++ "$cflags -std=c++17 -DU_COMMON_IMPLEMENTATION -DU_STATIC_IMPLEMENTATION \
  -DU_ENABLE_DYLOAD=0 -DU_HAVE_MMAP=0 -DUCONFIG_NO_FILE_IO=0 -I$icu_src/common" \
  "$icu_src"/common/*.cpp
compile_archive libicudata-stub.a em++ "$cflags -std=c++17 -DU_STATIC_IMPLEMENTATION -I$icu_src/common" \
  "$icu_src"/stubdata/stubdata.cpp
mkdir -p "$prefix/include/unicode" "$prefix/share/icu"
cp "$icu_src"/common/unicode/*.h "$prefix/include/unicode/"
icu_dat=$(ls "$icu_src"/data/in/icudt*l.dat)
icu_name=$(basename "$icu_dat" .dat)
# The break iterators' rules, dictionaries and resource bundles (the root bundle names every
# dictionary, so icupkg wants them all), and the root bundles they hang from.
icupkg -l "$icu_dat" | grep -E '^(brkitr/.*|root\.res|pool\.res|res_index\.res)$' \
  >"$work/icu-items.txt"
mkdir -p "$work/icu-out"
rm -f "$prefix/share/icu/$icu_name.dat"
(cd "$work" && icupkg -tl -x "$work/icu-items.txt" -d "$work/icu-out" "$icu_dat" &&
  icupkg -tl -s "$work/icu-out" -a "$work/icu-items.txt" new "$prefix/share/icu/$icu_name.dat") \
  >"$work/icu-data.log" 2>&1 || { cat "$work/icu-data.log"; exit 1; }
icu_version=$(sed -n 's/^#define U_ICU_VERSION "\(.*\)"/\1/p' "$icu_src/common/unicode/uvernum.h")
write_pc icu-uc "icu-uc" "International Components for Unicode: Common library" "$icu_version" \
  "$prefix/lib/libicuuc.a $prefix/lib/libicudata-stub.a" "-I$prefix/include"
touch "$prefix/.built/icu"
fi

rm -rf "$work"
echo "-- done: $prefix"
