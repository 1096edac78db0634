#!/usr/bin/env bash
# F11 on a display without a window manager: nobody makes the window full screen, so the picture
# must stay the window's real size. The game is driven through a pipe; after F11 (an X key event
# from xdotool) the picture the game draws (`screenshot`) has the window's size as the X server
# tells it (xwininfo), and the bonus buttons under the board lie inside the window. F11 again
# leaves it as it was. Where openbox is installed the same runs under it, where F11 does fill
# the screen.
set -u
bin="$1"
. "$(dirname "$0")/window_setup.inc"
window_setup xdotool xwininfo
export HEXMIRE_WINDOW=540x960
declare -f find_window >"$work/drive.sh"  # the script runs in a shell of its own
cat >>"$work/drive.sh" <<'EOF2'
set -u
bin="$1" work="$2" wm="$3"
rm -rf "$work/data" "$work/script" "$work"/*.png
mkdir -p "$work/data"
echo '{"tutorialProgress": 1, "Policy": 1}' >"$work/data/prefs.json"
if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wmpid=$!
  trap 'kill $wmpid 2>/dev/null' EXIT
  sleep 0.5
fi
mkfifo "$work/script"
"$bin" --data-dir "$work/data" --script "$work/script" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
exec 3>"$work/script"
fail() { echo "FAIL: $*"; kill -TERM "$pid" 2>/dev/null; exit 1; }
say() { printf '%s\n' "$@" >&3; }
# Waits until the game has answered N lines of output.
answers() {
  for _ in $(seq 200); do
    [ "$(wc -l <"$work/out.txt")" -ge "$1" ] && return 0
    sleep 0.05
  done
  fail "the game gave $(wc -l <"$work/out.txt") answers, not $1 ($(cat "$work/err.txt"))"
}
size() { xwininfo -id "$wid" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}'; }
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$1"; }
# The picture drawn and the buttons below the board, checked against the window's real size.
check() {
  local n=$1 what=$2
  say "frames 5" "screenshot $work/$n.png" "locate Hammer" "locate Undo" "state"
  answers $((n * 3))
  local real drawn
  real=$(size)
  drawn=$(png_size "$work/$n.png")
  [ "$drawn" = "$real" ] || fail "$what: the game draws $drawn for a window of $real"
  tail -3 "$work/out.txt" | head -2 | python3 -c '
import json, sys
w, h = map(int, sys.argv[1].split())
for line in sys.stdin:
    b = json.loads(line)
    if not (0 <= b["x"] - b["w"] / 2 and b["x"] + b["w"] / 2 <= w and 0 <= b["y"] - b["h"] / 2 and b["y"] + b["h"] / 2 <= h):
        sys.exit(f"a bonus button at {b} is outside the window of {w} x {h}")
' "$real" || fail "$what: the board's buttons are cut off"
}

say "new Hexagon" "settle"
find_window || fail "no window"
check 1 "before F11"
before=$(size)
xdotool key F11
sleep 0.5
check 2 "after F11"
if [ "$wm" = openbox ]; then
  [ "$(size)" = "1280 1024" ] || fail "under openbox F11 left the window at $(size)"
fi
xdotool key F11
sleep 0.5
check 3 "after F11 twice"
[ "$(size)" = "$before" ] || fail "F11 twice left the window at $(size), not $before"
say "quit"
exec 3>&-
wait "$pid" || fail "the game exited $? ($(cat "$work/err.txt"))"
echo "ok ($wm)"
EOF2
xvfb-run -a -n 140 -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/drive.sh" "$bin" "$work" none || exit 1
if command -v openbox >/dev/null 2>&1; then
  xvfb-run -a -n 140 -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$work/drive.sh" "$bin" "$work" openbox || exit 1
fi
