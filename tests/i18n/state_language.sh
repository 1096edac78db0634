#!/usr/bin/env bash
# The language comes from the environment, in gettext's order, with no locale generated for it:
# `state` reports the texts in that language (LANGUAGE=de: German) while the script names stay
# English, an unknown language falls to the next one asked for, and "C" or nothing is English.
# The picture of the same screen differs from the English one.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A player with no coins, past the tutorial: the hammer is refused and the shop says why.
script='new Hexagon\nsettle\npress Hammer\nwait 0.5\npress BuyHammer\nwait 0.5\nstate\n'
run() {  # run NAME ENV...: the state line of the script in that environment
  local name=$1
  shift
  mkdir -p "$data/$name"
  echo '{"Policy": 1, "coins": 0, "tutorialProgress": 1}' >"$data/$name/prefs.json"
  printf "$script" | env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" \
    "$bin" --headless --data-dir "$data/$name" --seed 1 --script - 2>"$data/$name.err" ||
    fail "$name: exited $?: $(cat "$data/$name.err")"
}
said() {  # said STATE: the shop's line
  python3 -c 'import json,sys; print(json.loads(sys.argv[1])["texts"].get("NotEnoughCoins", ""))' "$1"
}
check() {  # check NAME WANT ENV...
  local name=$1 want=$2
  shift 2
  local got
  got=$(said "$(run "$name" "$@")")
  [ "$got" = "$want" ] || fail "$name ($*): the shop says \"$got\", not \"$want\""
}
check english "Not enough coins: the hammer costs 100"
check c-locale "Not enough coins: the hammer costs 100" LANG=C
check german "Zu wenig Münzen: Der Hammer kostet 100" LANGUAGE=de LANG=C
check german-lang "Zu wenig Münzen: Der Hammer kostet 100" LANG=de_DE.UTF-8
check russian-lc-all "Мало монет: молот стоит 100" LC_ALL=ru_RU.UTF-8 LANG=de_DE.UTF-8
check language-first "Pas assez de pièces : le marteau coûte 100" LANGUAGE=fr:de LC_ALL=ru_RU.UTF-8
check unknown-then-polish "Za mało monet: młotek kosztuje 100" LANGUAGE=xx_YY:pl
check brazil "Faltam moedas: o martelo custa 100" LANGUAGE=pt_BR
check english-asked "Not enough coins: the hammer costs 100" LANGUAGE=en_GB:de

# The script names stay: the press above reached BuyHammer and the screens keep their names.
state=$(run names LANGUAGE=de)
python3 - "$state" <<'PY' || fail "names in German: $state"
import json, sys
s = json.loads(sys.argv[1])
assert s["state"] == "SHOP" and "shop" in s["screens"], s
PY

# The same screen's picture, English and German (the window's build, which has `screenshot`).
for lang in en de; do
  mkdir -p "$data/shot-$lang"
  echo '{"Policy": 1}' >"$data/shot-$lang/prefs.json"
  printf 'wait 1\nscreenshot %s\n' "$data/$lang.png" |
    env -u LC_ALL -u LC_MESSAGES LANG=C LANGUAGE=$lang "$bin" --headless --data-dir "$data/shot-$lang" --script - \
    >/dev/null 2>"$data/shot-$lang.err"
done
if [ -s "$data/en.png" ] && [ -s "$data/de.png" ]; then
  cmp -s "$data/en.png" "$data/de.png" && fail "the German main screen looks like the English one"
elif ! grep -q 'unknown command' "$data/shot-en.err"; then
  fail "no screenshot: $(cat "$data/shot-en.err")"
fi
echo "state and pictures follow the environment's language"
