#!/usr/bin/env bash
# The first window (no place kept) is sized for the display's density: 540 x 960 at 96 dpi, twice
# that on a 3840 x 2160 screen of 192 dpi, and shrunk to a small screen. Xvfb's fake RandR output
# tells no size in millimetres, so SDL is asked to read the screen's own (which -dpi sets).
set -u
bin="$1"
. "$(dirname "$0")/window_setup.inc"
window_setup xdotool
unset HEXMIRE_WINDOW
export SDL_VIDEO_X11_XRANDR=0
fail() {
  echo "FAIL: $*"
  exit 1
}
# screen | dpi | the window's size
cases=("3840x2160 192 1080x1920" "3840x2160 96 540x960" "3840x2160 144 810x1440" "1366x768 96 398x708")
n=0
for c in "${cases[@]}"; do
  read -r screen dpi want <<<"$c"
  n=$((n + 1))
  got=$(xvfb-run -a -n 130 -s "-screen 0 ${screen}x24 -dpi $dpi -nolisten tcp" bash -c '
    exec 3> >("$1" --data-dir "$2" --script - >/dev/null)
    echo "frames 3" >&3
    for _ in $(seq 600); do
      id=$(xdotool search --name "^Hexmire$" 2>/dev/null | head -1)
      [ -n "$id" ] && break
      sleep 0.1
    done
    sleep 1
    [ -n "$id" ] && xdotool getwindowgeometry "$id" | sed -n "s/.*Geometry: //p"
    echo quit >&3
    exec 3>&-
    wait' _ "$bin" "$work/data$n")
  [ "$got" = "$want" ] || fail "on a $screen screen at $dpi dpi the first window is '$got', expected $want"
  echo "$screen at $dpi dpi: $got"
done
echo ok
