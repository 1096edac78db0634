#!/usr/bin/env bash
# hexmire-headless, built beside hexmire: the same game without the window, started without
# loading any SDL library; the same state line as `hexmire --headless` for the same run.
set -u
bin="$1"
headless="$(dirname "$bin")/hexmire-headless"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ -x "$headless" ] || fail "no hexmire-headless beside $bin"
if command -v ldd >/dev/null; then
  ! ldd "$headless" | grep -qi 'libSDL' || fail "hexmire-headless links SDL: $(ldd "$headless" | grep -i sdl)"
fi
script='choose Hexagon\nmove 1 1 1 4\nstate\n'
mkdir -p "$data/a" "$data/b"
for d in a b; do echo '{"Policy": 1}' > "$data/$d/prefs.json"; done
a=$(printf "$script" | "$headless" --headless --data-dir "$data/a" --seed 3 --script - 2>/dev/null) || fail "hexmire-headless exited $?"
b=$(printf "$script" | "$bin" --headless --data-dir "$data/b" --seed 3 --script - 2>/dev/null) || fail "hexmire exited $?"
[ -n "$a" ] && [ "$a" = "$b" ] || fail "the two programs differ: $a / $b"
# A press reaches only what a tap would: the privacy notice of a first start covers the modes,
# in both programs alike; its own button closes it, and then the mode is there.
for prog in "$headless" "$bin"; do
  fresh=$(mktemp -d "$data/fresh.XXXXXX")
  out=$(printf 'wait 1\npress Mode_Hexagon\nstate\npress PolicyAgree\nwait 1\npress Mode_Hexagon\nstate\n' |
    "$prog" --headless --data-dir "$fresh" --script - 2>"$data/err") || fail "$(basename "$prog") exited $?"
  grep -q 'warning: line 2: press Mode_Hexagon: refused, .*covered by .*Policy' "$data/err" ||
    fail "$(basename "$prog"): no clear line for the covered press: $(cat "$data/err")"
  [ "$(grep -c 'warning:' "$data/err")" = 1 ] || fail "$(basename "$prog"): $(cat "$data/err")"
  first=$(echo "$out" | sed -n 1p); second=$(echo "$out" | sed -n 2p)
  case "$first" in *'"state":"MAIN_MENU"'*) ;; *) fail "$(basename "$prog"): the covered press went through: $first" ;; esac
  case "$second" in *'"state":"TUTORIAL"'*) ;; *) fail "$(basename "$prog"): no tutorial after the notice: $second" ;; esac
done
# It has no window, so it is headless without being told: a script, a bot and a bare start all
# run (the bot's totals the same as with --headless), and --headless is still taken.
told=$("$headless" --headless --bot 1 --seed 2 --shape Square 2>&1 | tail -1) || fail "--headless --bot exited $?"
untold=$("$headless" --bot 1 --seed 2 --shape Square 2>&1 | tail -1) || fail "--bot without --headless exited $? ($untold)"
[ "${told%, wall*}" = "${untold%, wall*}" ] || fail "the bot without --headless: '$untold', with it: '$told'"
mkdir -p "$data/c"
c=$(printf 'state\n' | "$headless" --data-dir "$data/c" --script - 2>&1) || fail "a script without --headless: $c"
case "$c" in *'"state":"MAIN_MENU"'*) ;; *) fail "a script without --headless printed: $c" ;; esac
"$headless" --data-dir "$data/c" >"$data/out" 2>&1 || fail "a bare start exited $?: $(cat "$data/out")"
# What it lacks is said as any unknown command is.
printf 'screenshot %s\n' "$data/x.png" | "$headless" --headless --data-dir "$data/a" --script - >/dev/null 2>&1
[ $? -eq 2 ] || fail "screenshot must be an unknown command of hexmire-headless"
echo ok
