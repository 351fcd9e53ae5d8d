#!/usr/bin/env bash
# Configures and builds the headless tree with the display, GL, audio and font packages hidden from
# CMake and pkg-config, as on a machine that has none of them, then plays two waves with it.
#   headless_build.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
out=$2
hidden='^(sdl2|SDL2_ttf|SDL2_image|SDL2_mixer|glesv1_cm|glesv2|egl|gl|opengl|glx|openal|sndfile|fontconfig|freetype2)\.pc$'

# pkg-config sees every module of this machine but the hidden ones.
pc="$out/pkgconfig"
rm -rf "$pc"
mkdir -p "$pc"
IFS=: read -ra dirs <<<"$(pkg-config --variable pc_path pkg-config)"
for d in "${dirs[@]}"; do
  [ -d "$d" ] || continue
  for f in "$d"/*.pc; do
    [ -e "$f" ] || continue
    name=$(basename "$f")
    [[ $name =~ $hidden ]] && continue
    [ -e "$pc/$name" ] || ln -s "$f" "$pc/$name"
  done
done
export PKG_CONFIG_LIBDIR="$pc"
export PKG_CONFIG_PATH=
for m in sdl2 SDL2_ttf glesv2 openal sndfile fontconfig; do
  if pkg-config --exists "$m"; then
    echo "headless_build: $m is still visible" >&2
    exit 1
  fi
done

tree="$out/tree"
rm -rf "$tree"
disabled=""
for p in SDL2 SDL2_ttf OpenGL OpenAL SndFile SndFile Fontconfig Freetype EGL; do
  disabled="$disabled -DCMAKE_DISABLE_FIND_PACKAGE_$p=ON"
done
# shellcheck disable=SC2086
cmake -S "$src" -B "$tree" -DELD_HEADLESS=ON -DCMAKE_BUILD_TYPE=Debug -DELD_SANITIZE=OFF $disabled >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
# Nothing of the display side was found or even asked for.
if grep -E '^(SDL2|SDL2_TTF|OPENAL|SNDFILE|FONTCONFIG|GLES|GLESV2|WEBP)_FOUND' "$tree/CMakeCache.txt"; then
  echo "headless_build: a display package was looked for" >&2
  exit 1
fi
cmake --build "$tree" --target game_logic simulate -j 4 >"$out/build.log" 2>&1 || { tail -40 "$out/build.log" >&2; exit 1; }
cd "$src"
ELD_CONTENT_DIR="$src" "$tree/tools/simulate" data/levels/map_01_sonnental --seed 7 --waves 2
