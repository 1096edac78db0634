#!/usr/bin/env bash
# The layers' order: the source tree keeps it, and the checker refuses each way of breaking it.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
check="$root/tools/check_layers.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

python3 "$check" "$root" || fail "the source tree breaks its layers"

# A tiny tree per case: FILE, the line it holds, the exit wanted, a word the message must hold.
cases=(
  'src/engine/A.h|#include "board/B.h"|1|a layer above'
  'src/data/A.cpp|#include "flow/GameManager.h"|1|a layer above'
  'src/board/A.cpp|#include "screens/Hud.h"|1|game: screens'
  'src/scene/A.cpp|#include "desktop/SceneRenderer.h"|1|a layer above'
  'src/screens/A.cpp|#include "board/B.h"|0|'
  'src/headless/A.cpp|#include "engine/Engine.h"|0|'
  'src/desktop/A.cpp|#include <SDL.h>|0|'
  'src/desktop/A.h|#include <SDL.h>|1|outside a desktop .cpp'
  'src/desktop/SceneRenderer.h|#include <SDL_ttf.h>|1|outside a desktop .cpp'
  'src/render/A.cpp|#include <SDL.h>|1|outside a desktop .cpp'
  'src/render/A.cpp|#include "looks/Images.h"|0|'
  'src/render/A.cpp|#include "scene/Game.h"|1|a layer above'
  'src/screens/A.cpp|#include "render/DrawList.h"|1|a layer above'
  'src/scene/A.cpp|#include "render/DrawList.h"|0|'
  'src/looks/A.cpp|#include <SDL_ttf.h>|1|outside a desktop .cpp'
  'src/oddments/A.cpp|#include "engine/Engine.h"|1|in no layer'
  'app/main.cpp|#include "desktop/DesktopApp.h"|0|'
  'src/model/A.cpp|#include "engine/ViewObject.h"|1|view tree'
  'src/data/A.h|#include "engine/Component.h"|1|view tree'
  'src/model/A.cpp|#include "base/Random.h"|0|'
  'src/model/A.cpp|#include "data/GameConfig.h"|0|'
  'src/model/A.cpp|#include "looks/Motion.h"|1|a layer above'
  'src/looks/A.cpp|#include "model/BoardModel.h"|0|'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line want word <<<"$entry"
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/src/engine" "$tree/app" "$(dirname "$tree/$file")"
  echo '#pragma once' > "$tree/src/engine/Engine.h"
  echo "$line" > "$tree/$file"
  out=$(python3 "$check" "$tree" 2>&1)
  got=$?
  if [ "$got" -ne "$want" ]; then
    fail "$file with '$line': exit $got, wanted $want: $out"
  fi
  if [ -n "$word" ]; then
    printf '%s' "$out" | grep -qF "$word" || fail "$file with '$line': no '$word' in: $out"
  fi
done
echo ok
