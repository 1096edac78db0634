#!/usr/bin/env bash
# The window and the world outside it: no display is a clear message that touches nothing;
# SIGHUP and SIGTERM close the window as the player would, with its save.
set -u
bin="$1"
source "$(dirname "$0")/window_setup.inc"
window_setup
fail() { echo "FAIL: $*"; exit 1; }
data="$work/data"
mkdir -p "$data"
echo '{"tutorialProgress": 1, "Policy": 1, "coins": 321}' >"$data/prefs.json"
printf 'choose Square\nframes 60\nfocus 0\n' | "$bin" --headless --data-dir "$data" --script - >/dev/null 2>&1 ||
  fail "setting up a saved game"
cp "$data/jsonData.txt" "$work/saved.json"

# No display at all (for the X11 driver, which a desktop without a display server would use).
err=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 60 "$bin" --data-dir "$data" 2>&1)
code=$?
[ $code -eq 1 ] || fail "without a display the game exited $code"
echo "$err" | grep -q '^error: cannot start the window system' || fail "without a display: $err"
cmp -s "$data/jsonData.txt" "$work/saved.json" || fail "the start without a display changed the saved games"
# And with no driver named: no falling back to one that shows nothing, at once.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$bin" --data-dir "$data" 2>&1)
code=$?
[ $code -eq 1 ] || fail "with no display named the game exited $code (124: it ran unseen)"
echo "$err" | grep -q '^error: cannot start the window system: no display' || fail "with no display named: $err"
cmp -s "$data/jsonData.txt" "$work/saved.json" || fail "the start with no display named changed the saved games"

# (SIGINT too when it reaches the window; a background job of a script has it ignored.)
for sig in HUP TERM; do
  rm -f "$work/err"
  xvfb-run -a -n 200 -s "-screen 0 800x1000x24 -nolisten tcp" bash -c '
    "$1" --data-dir "$2" --verbose 2>"$3" &
    pid=$!
    for _ in $(seq 100); do grep -q "^Mode_\|MAIN_MENU\|0$" "$3" 2>/dev/null && break; sleep 0.1; done
    sleep 1
    kill -'"$sig"' $pid
    wait $pid
  ' _ "$bin" "$data" "$work/err"
  code=$?
  [ $code -eq 0 ] || fail "SIG$sig: the window exited $code: $(tail -5 "$work/err")"
  grep -q "Progress saved to $data/jsonData.txt" "$work/err" || fail "SIG$sig: no save: $(tail -5 "$work/err")"
  grep -q '"coins": 321' "$data/prefs.json" || fail "SIG$sig: the coins changed"
done
echo "ok"
