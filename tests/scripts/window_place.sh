#!/usr/bin/env bash
# The window comes back where the player left it: a kept place off the display is pulled onto it;
# moving and resizing are kept for the next run; a full-screen run keeps the place. Under Xvfb
# (no window manager), moved and resized with xdotool.
set -u
bin="$1"
. "$(dirname "$0")/window_setup.inc"
window_setup xdotool
mkdir -p "$work/data"
# A place on a display that is gone (x 2000 on a 1280 px screen).
echo '{"tutorialProgress": 1, "windowX": 2000, "windowY": 50, "windowWidth": 400, "windowHeight": 700}' >"$work/data/prefs.json"
printf 'frames 5\n' >"$work/open.txt"
unset HEXMIRE_WINDOW
cat >"$work/drive.sh" <<'EOF2'
set -u
bin="$1" work="$2"
fail() { echo "FAIL: $*"; kill -TERM "$pid" 2>/dev/null; exit 1; }
start() {
  "$bin" --data-dir "$work/data" --script "$work/open.txt" &
  pid=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --name '^Hexmire$' 2>/dev/null | head -1)
    [ -n "$wid" ] && xdotool getwindowgeometry "$wid" >/dev/null 2>&1 && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window"
  sleep 0.5
}
geometry() { xdotool getwindowgeometry "$wid" | tr -s ' ' | sed -n 's/.*Position: \([-0-9]*\),\([-0-9]*\).*/\1 \2/p; s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' | tr '\n' ' ' | sed 's/ $//'; }
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "the game exited $?"
}
pref() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))' "$work/data/prefs.json" "$1"; }

start
got=$(geometry)
[ "$got" = "440 162 400 700" ] || fail "the lost place came back as '$got', expected centred: 440 162 400 700"
xdotool windowmove --sync "$wid" 30 40
xdotool windowsize --sync "$wid" 450 800
sleep 0.3
stop
for kv in windowX=30 windowY=40 windowWidth=450 windowHeight=800 windowFullScreen=0; do
  [ "$(pref "${kv%=*}")" = "${kv#*=}" ] || fail "kept ${kv%=*} is $(pref "${kv%=*}"), expected ${kv#*=}"
done

start
got=$(geometry)
[ "$got" = "30 40 450 800" ] || fail "the second run opened at '$got', expected the kept 30 40 450 800"
stop

# Kept full screen: the run asks for full screen (which only a window manager grants) and keeps
# the windowed place to go back to.
python3 -c 'import json,sys; p=sys.argv[1]; d=json.load(open(p)); d["windowFullScreen"]=1; json.dump(d,open(p,"w"))' "$work/data/prefs.json"
start
stop
for kv in windowX=30 windowY=40 windowWidth=450 windowHeight=800 windowFullScreen=1; do
  [ "$(pref "${kv%=*}")" = "${kv#*=}" ] || fail "after a full-screen run ${kv%=*} is $(pref "${kv%=*}"), expected ${kv#*=}"
done
echo ok
EOF2
xvfb-run -a -n 180 -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/drive.sh" "$bin" "$work"
