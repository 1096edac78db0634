#!/usr/bin/env bash
# An include that goes up a layer does not build: the probes of tests/CMakeLists.txt, built here
# in the build tree of the program under test.
set -u
build="$(cd "$(dirname "$1")" && pwd)"
fail() { echo "FAIL: $*"; exit 1; }

for probe in board_down:looks/Motion.h model_down:base/Random.h; do
  out=$(cmake --build "$build" --target "hexmire_probe_${probe%%:*}" 2>&1) ||
    fail "hexmire_probe_${probe%%:*}, which includes ${probe#*:} from below, does not build: $out"
done
# Includes that go up a layer, or from the model into the engine's view tree, do not build.
for probe in looks_up:board/GameController.h board_up:flow/GameManager.h flow_up:services/SoundManager.h \
    model_up:looks/cell/Pool.h model_view:engine/ViewObject.h; do
  name=${probe%%:*}
  header=${probe#*:}
  if out=$(cmake --build "$build" --target "hexmire_probe_$name" 2>&1); then
    fail "hexmire_probe_$name built: $header is reachable from the layer below it"
  fi
  printf '%s' "$out" | grep -qF "$header: No such file or directory" ||
    fail "hexmire_probe_$name failed for another reason: $out"
done
echo ok
