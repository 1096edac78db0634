#!/usr/bin/env bash
# What the browser build needs, installed and built once:
#  - Debian packages: the wasm compiler, Chromium and Node (for the tests), the font subsetter;
#  - SDL2, FreeType, SDL2_ttf and SDL2_mixer built for wasm from Debian's own source packages
#    (a deb-src entry is added next to the existing Debian entries when there is none);
#  - GoogleTest for wasm from the sources libgtest-dev installs;
#  - the two DejaVu fonts cut down to the characters the game shows;
#  - the sounds as Ogg Vorbis (a tenth of the download of the WAV files).
# Everything lands in build/web-deps (kept between runs; a second run only checks).
#
# usage: tools/web-deps.sh DEPS_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${1:-$root/build/web-deps}"
mkdir -p "$deps"
deps="$(cd "$deps" && pwd)"
jobs="${WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo -n "$@"
  else
    echo "error: cannot run as root (not root, no sudo): $*" >&2
    exit 1
  fi
}

# --- Debian packages -------------------------------------------------------------------------
packages=(emscripten chromium nodejs dpkg-dev fonttools vorbis-tools libgtest-dev fonts-dejavu-core nlohmann-json3-dev libstb-dev
          ninja-build cmake python3)
# npm comes with some builds of nodejs (which then conflict with Debian's npm package).
command -v npm >/dev/null 2>&1 || packages+=(npm)
bash "$root/tools/deps.sh" "${packages[@]}"

# --- Debian's source packages ------------------------------------------------------------------
have_deb_src() {
  grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}
sources="$deps/sources"
sources_ok() {
  for p in libsdl2 libsdl2-ttf libsdl2-mixer freetype; do
    compgen -G "$sources/$p-[0-9]*/" >/dev/null || return 1
  done
}
if ! sources_ok; then
  if ! have_deb_src; then
    # The same Debian archives the machine installs from, for sources.
    entries=""
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      grep -q 'debian' "$f" || continue
      entries+="$(awk 'BEGIN{RS=""; ORS="\n\n"} /debian/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f")"$'\n'
    done
    lines=""
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      lines+="$(sed -nE 's/^[[:space:]]*deb[[:space:]]+(.*debian.*)$/deb-src \1/p' "$f")"$'\n'
    done
    [ -n "${entries//[[:space:]]/}" ] && printf '%s' "$entries" | as_root tee /etc/apt/sources.list.d/hexmire-src.sources >/dev/null
    [ -n "${lines//[[:space:]]/}" ] && printf '%s' "$lines" | as_root tee /etc/apt/sources.list.d/hexmire-src.list >/dev/null
    if ! have_deb_src; then
      echo "error: no Debian archive found in the apt sources to add a deb-src entry for" >&2
      exit 1
    fi
    bash "$root/tools/apt.sh" update -q
  fi
  rm -rf "$sources.part"
  mkdir -p "$sources.part"
  # The source lists may be older than the entry (a machine whose lists were cleared): once more
  # after an update.
  (cd "$sources.part" && apt-get source -q libsdl2 libsdl2-ttf libsdl2-mixer freetype) ||
    { bash "$root/tools/apt.sh" update -q && (cd "$sources.part" && apt-get source -q libsdl2 libsdl2-ttf libsdl2-mixer freetype); }
  rm -rf "$sources"
  mv "$sources.part" "$sources"
fi
src_of() { compgen -G "$sources/$1-[0-9]*/" | head -n1; }

# --- the libraries for wasm --------------------------------------------------------------------
prefix="$deps/prefix"
mkdir -p "$prefix/include" "$prefix/lib"
# The libraries are compiled for size: the page is downloaded at every first visit.
size_flags="-Oz -DNDEBUG"
build_one() {  # NAME SOURCE_DIR CMAKE_ARGS...
  local name="$1" src="$2"
  shift 2
  # The stamp holds the settings it was built with: changed settings build it anew.
  local settings="$src $size_flags ${*:-}"
  [ -f "$deps/stamps/$name" ] && [ "$(cat "$deps/stamps/$name")" = "$settings" ] && return 0
  echo "== building $name for wasm"
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$size_flags" -DCMAKE_CXX_FLAGS_RELEASE="$size_flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log" 2>&1 ||
    { tail -n 40 "$deps/build-$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j"$jobs" >>"$deps/build-$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 ||
    { tail -n 40 "$deps/build-$name.log"; exit 1; }
  mkdir -p "$deps/stamps"
  printf '%s' "$settings" >"$deps/stamps/$name"
}

# SDL without what the page never uses: YUV pictures, run-length coded surfaces, the desktop's
# OpenGL, and the subsystems no browser has or the game does not ask for (force feedback,
# sensors, battery, locale); the drivers that only stand in for others (dummy, disk, offscreen).
build_one sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DCMAKE_C_FLAGS="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0" -DSDL_OPENGL=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_HIDAPI=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYVIDEO=OFF \
  -DSDL_OFFSCREEN=OFF
# FreeType with the TrueType driver, its hinting and the renderers alone (the game's fonts are
# TrueType; the other formats' drivers, font variations, embedded bitmaps, glyph names and SVG
# glyphs would only be downloaded): its module list and options are replaced by way of the two
# headers its own configuration names.
ftconfig="$deps/ftconfig"
mkdir -p "$ftconfig"
cat >"$ftconfig/hexmire_ftmodule.h.new" <<'H'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
H
cat >"$ftconfig/hexmire_ftoption.h.new" <<'H'
#include <freetype/config/ftoption.h>
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
#undef TT_CONFIG_OPTION_EMBEDDED_BITMAPS
#undef TT_CONFIG_OPTION_BDF
#undef TT_CONFIG_OPTION_POSTSCRIPT_NAMES
#undef FT_CONFIG_OPTION_POSTSCRIPT_NAMES
#undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
#undef FT_CONFIG_OPTION_MAC_FONTS
#undef FT_CONFIG_OPTION_INCREMENTAL
#undef FT_CONFIG_OPTION_SVG
#undef FT_CONFIG_OPTION_USE_LZW
#undef FT_CONFIG_OPTION_USE_ZLIB
H
cat >"$ftconfig/hexmire_ftconfig.h.new" <<'H'
#define FT_CONFIG_MODULES_H <hexmire_ftmodule.h>
#define FT_CONFIG_OPTIONS_H <hexmire_ftoption.h>
H
for h in hexmire_ftmodule.h hexmire_ftoption.h hexmire_ftconfig.h; do
  cmp -s "$ftconfig/$h.new" "$ftconfig/$h" && rm "$ftconfig/$h.new" || mv "$ftconfig/$h.new" "$ftconfig/$h"
done
build_one freetype "$(src_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DCMAKE_C_FLAGS="-include $ftconfig/hexmire_ftconfig.h -I$ftconfig" "-Dhexmire_ftconfig=$(cat "$ftconfig"/*.h | cksum)"
build_one sdl2_ttf "$(src_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON
build_one sdl2_mixer "$(src_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_INSTALL=ON -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
build_one gtest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON

# Header-only libraries the game uses, copied so the wasm compiler never sees the host's headers.
if [ ! -f "$deps/stamps/headers" ]; then
  rm -rf "$prefix/include/nlohmann" "$prefix/include/stb" "$prefix/share/cmake/nlohmann_json"
  cp -r /usr/include/nlohmann "$prefix/include/"
  mkdir -p "$prefix/include/stb" "$prefix/share/cmake"
  cp /usr/include/stb/stb_image_write.h /usr/include/stb/stb_image.h "$prefix/include/stb/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  mkdir -p "$deps/stamps"
  touch "$deps/stamps/headers"
fi

# --- fonts: only the characters the game shows -------------------------------------------------
# Printable ASCII, Latin-1, Latin Extended-A and the Cyrillic of today's languages (U+0400 to
# U+045F and Ukrainian's Ґ; the block's historic letters would be downloaded for nothing): the
# letters of the languages the game is being translated into (German, French, Spanish, Italian,
# Portuguese, Polish, Russian), their quotation marks and common punctuation, and every other
# character the game's texts use.
fonts="$deps/fonts"
mkdir -p "$fonts"
python3 - "$root" "$fonts/characters.new" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
chars = {chr(c) for c in range(0x20, 0x7f)} | {chr(c) for c in range(0xa0, 0x180)}
chars |= {chr(c) for c in range(0x400, 0x460)} | {"\u0490", "\u0491"}
chars |= set("\u2013\u2014\u2018\u2019\u201a\u201c\u201d\u201e\u2022\u2026\u2039\u203a\u2116\u2212\u2190\u2191\u2192\u2193")
for folder, pattern in (("src", "*.cpp"), ("src", "*.h"), ("assets", "*.json"), ("web", "*.cpp")):
    for f in (root / folder).rglob(pattern):
        chars |= {c for c in f.read_text(encoding="utf-8") if ord(c) > 0x7e and c.isprintable()}
pathlib.Path(sys.argv[2]).write_text("".join(sorted(chars)), encoding="utf-8")
PY
if ! cmp -s "$fonts/characters.new" "$fonts/characters.txt" || [ ! -f "$fonts/DejaVuSans-Bold.ttf" ]; then
  for face in DejaVuSans DejaVuSans-Bold; do
    pyftsubset "/usr/share/fonts/truetype/dejavu/$face.ttf" --text-file="$fonts/characters.new" \
      --layout-features='kern,liga' --no-hinting --desubroutinize --output-file="$fonts/$face.ttf"
  done
  mv "$fonts/characters.new" "$fonts/characters.txt"
else
  rm -f "$fonts/characters.new"
fi
# --- sounds: Ogg Vorbis for the page (the game takes NAME.ogg where there is no NAME.wav) -------
# The WAV files are synthesised by tools/make_sounds.cpp, as the native build does.
synth="$deps/make_sounds"
if [ ! -x "$synth" ] || [ "$root/tools/make_sounds.cpp" -nt "$synth" ]; then
  c++ -std=c++20 -O2 -o "$synth.part" "$root/tools/make_sounds.cpp" && mv "$synth.part" "$synth"
fi
if [ ! -f "$root/assets/sounds/music.wav" ] || [ "$synth" -nt "$root/assets/sounds/music.wav" ]; then
  "$synth" "$root/assets/sounds"
fi
sounds="$deps/sounds"
mkdir -p "$sounds"
for wav in "$root"/assets/sounds/*.wav; do
  [ -f "$wav" ] || continue
  ogg="$sounds/$(basename "${wav%.wav}").ogg"
  if [ ! -f "$ogg" ] || [ "$wav" -nt "$ogg" ]; then
    oggenc -Q -q 3 -o "$ogg.part" "$wav" && mv "$ogg.part" "$ogg"
  fi
done
for ogg in "$sounds"/*.ogg; do  # sounds the game no longer has
  [ -f "$ogg" ] || continue
  [ -f "$root/assets/sounds/$(basename "${ogg%.ogg}").wav" ] || rm -f "$ogg"
done
echo "web dependencies ready in $deps"
