#!/usr/bin/env bash
# The include check passes on a copy of the tree and fails on each planted wrong include.
# Usage: planted_include.sh SOURCE_DIR
set -uo pipefail
SRC=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
# file to plant into | include planted | what the check must say
cases=(
  "src/enemies/enemy_logic.h|src/towers/tower_logic.h|src/enemies may not include src/towers"
  "src/core/economy.h|src/map/map_grid.h|src/core may not include src/map"
  "src/towers/tower_logic.cpp|src/towers/presentation/tower_view.h|a logic file includes a presentation file"
  "src/map/presentation/map_view.cpp|src/level/presentation/level_screen.h|the presentation of src/map may not include that of src/level"
  "src/waves/wave_runner.cpp|src/ui/level_hud.h|a logic file includes a presentation file"
  "engine/core/random.h|src/core/damage.h|the engine knows nothing of the game"
)

copy() {
  rm -rf "$work/tree" && mkdir -p "$work/tree" && cp -r "$SRC/src" "$SRC/engine" "$SRC/app" "$work/tree/"
}

copy
if ! out=$("$SRC/scripts/check_includes" "$work/tree"); then
  echo "the untouched tree fails the check:"; echo "$out"; exit 1
fi
for c in "${cases[@]}"; do
  IFS='|' read -r file inc says <<<"$c"
  copy
  printf '#include "%s"\n' "$inc" >>"$work/tree/$file"
  out=$("$SRC/scripts/check_includes" "$work/tree")
  rc=$?
  if [ $rc -ne 1 ] || ! grep -qF "$file: includes \"$inc\": $says" <<<"$out"; then
    echo "planted $inc in $file: exit $rc, said: $out"; fail=1
  fi
done
exit $fail
