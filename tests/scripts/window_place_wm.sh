#!/usr/bin/env bash
# Under a window manager (openbox: a frame with a title bar round the window) the window comes
# back exactly where the player left it, run after run: the frame is put where the last frame
# was, not where the inside of the window was. Moved with xdotool, measured with xwininfo.
set -u
bin="$1"
. "$(dirname "$0")/window_setup.inc"
window_setup xdotool xwininfo openbox
mkdir -p "$work/data"
echo '{"tutorialProgress": 1}' >"$work/data/prefs.json"
printf 'frames 5\n' >"$work/open.txt"
unset HEXMIRE_WINDOW
declare -f find_window >"$work/drive.sh"  # the script runs in a shell of its own
cat >>"$work/drive.sh" <<'EOF2'
set -u
bin="$1" work="$2"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
fail() { echo "FAIL: $*"; kill -TERM "$pid" 2>/dev/null; kill "$wm" 2>/dev/null; exit 1; }
# The inside of the window on the screen, and the frame's corner (the window's parent).
inside() { xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'; }
framed() {
  for _ in $(seq 50); do
    xwininfo -children -id "$wid" 2>/dev/null | grep -q 'Parent window id: 0x[0-9a-f]* (has no name)' && return 0
    sleep 0.1
  done
  return 1
}
# start [VAR=VALUE...]: the game, with the environment given, once its window is framed.
start() {
  env "$@" "$bin" --data-dir "$work/data" --script "$work/open.txt" 2>>"$work/err.txt" &
  pid=$!
  find_window || fail "no window"
  framed || fail "openbox did not frame the window"
  sleep 0.5
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "the game exited $? ($(cat "$work/err.txt"))"
}

# The first run, small enough that no edge of the screen pulls the window back (only the
# frame's offset could move it); the player moves it.
start HEXMIRE_WINDOW=360x640
xdotool windowmove --sync "$wid" 200 150
sleep 0.5
left=$(inside)
stop
case "$left" in "200 150 "*) fail "no frame round the window (inside at $left): the test needs the title bar" ;; esac

for run in 1 2 3; do
  start
  got=$(inside)
  stop
  [ "$got" = "$left" ] || fail "run $run opened at '$got', left at '$left'"
done
kill "$wm" 2>/dev/null
echo ok
EOF2
xvfb-run -a -n 190 -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/drive.sh" "$bin" "$work"
