#!/usr/bin/env bash
# Installs this build into a temporary prefix and plays the installed game headless from a folder
# outside the source tree: it must find its scene data and its font there, the desktop entry and
# metainfo must validate, the icons and the manual page must be in place. Then the prefix moves
# (the game follows it) and loses its scene data (the game says so instead of reading the source).
set -u
bin="$1"
build=$(cd "$(dirname "$bin")" && pwd)
fail() {
  echo "FAIL: $*"
  exit 1
}
[ -f "$build/CMakeCache.txt" ] || fail "$build is not a build tree"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (make deps installs desktop-file-utils and appstream)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }

id=io.hexmire.Hexmire
share="$prefix/share"
for f in bin/hexmire share/hexmire/fields.json share/hexmire/tutorial.json "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg" share/man/man6/hexmire.6.gz \
  share/man/man6/hexmire-headless.6.gz bin/hexmire-headless share/doc/hexmire/copyright share/doc/hexmire/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
[ -e "$share/hexmire/README.md" ] && fail "the scene data's README is installed"
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# Each icon is a PNG of its size, with an alpha channel (colour type 6).
for size in 16 22 24 32 48 64 128 256 512; do
  png="$share/icons/hicolor/${size}x$size/apps/$id.png"
  [ -s "$png" ] || fail "no $size px icon"
  got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(33); print(*struct.unpack(">II", d[16:24]), d[25])' "$png")
  [ "$got" = "$size $size 6" ] || fail "the $size px icon is $got (width height colour type)"
done
# The scalable and the symbolic icon are drawn in paths, no picture inside; drawn by another
# program, the scalable one is the 256 px icon (both come from one definition of the icon).
svg="$share/icons/hicolor/scalable/apps/$id.svg"
symbolic="$share/icons/hicolor/symbolic/apps/$id-symbolic.svg"
for f in "$svg" "$symbolic"; do
  [ -s "$f" ] || fail "$f is not installed"
  grep -q '<image' "$f" && fail "$f holds a picture"
  grep -q '<path d="M' "$f" || fail "$f has no paths"
done
[ "$(grep -o 'fill="#[0-9a-f]*"' "$symbolic" | sort -u | wc -l)" = 1 ] || fail "the symbolic icon is not of one colour"
command -v rsvg-convert >/dev/null 2>&1 || fail "rsvg-convert is missing (make deps installs librsvg2-bin)"
rsvg-convert -w 256 -h 256 "$svg" -o "$work/svg256.png" || fail "rsvg-convert cannot draw the scalable icon"
python3 - "$work/svg256.png" "$share/icons/hicolor/256x256/apps/$id.png" "$(dirname "$0")" <<'PY' || fail "the scalable icon is not the painted one"
import sys
sys.path.insert(0, sys.argv[3])
from png_pixels import read_png
(w1, h1, c1, a), (w2, h2, c2, b) = read_png(sys.argv[1]), read_png(sys.argv[2])
assert (w1, h1, c1) == (w2, h2, c2) == (256, 256, 4), ((w1, h1, c1), (w2, h2, c2))
# Premultiplied, so a colour where nothing shows does not count.
diff, worst = 0, 0
for ra, rb in zip(a, b):
    for x in range(0, 256 * 4, 4):
        pa, pb = ra[x + 3] / 255, rb[x + 3] / 255
        d = max(abs(ra[x + k] * pa - rb[x + k] * pb) for k in range(3))
        d = max(d, abs(ra[x + 3] - rb[x + 3]))
        diff += d
        worst = max(worst, d)
mean = diff / (256 * 256)
print(f"scalable icon against the painted one: mean difference {mean:.2f}, worst {worst:.0f} (of 255)")
assert mean < 4, mean
PY

# Each manual page tells every option its program's --help tells (hexmire-headless's page leaves out
# the window's --demo-ads), and --help fits a terminal of 80 columns.
installed="$prefix/bin/hexmire"
options=$("$installed" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
[ -n "$options" ] || fail "--help lists no option"
"$installed" --help | awk 'length > 80 { print; bad = 1 } END { exit bad }' || fail "--help has lines longer than 80 columns"
for page in hexmire hexmire-headless; do
  gz="$share/man/man6/$page.6.gz"
  if command -v man >/dev/null 2>&1; then
    text=$(MANWIDTH=200 man -l "$gz" 2>/dev/null)
  else
    text=$(zcat "$gz" | sed 's/\\-/-/g')
  fi
  grep -q "^NAME" <<<"$text" || fail "$page.6 has no NAME section"
  grep -q "$page" <<<"$text" || fail "$page.6 does not name $page"
  for o in $options; do
    [ "$page" = hexmire-headless ] && [ "$o" = --demo-ads ] && continue
    grep -q -- "$o" <<<"$text" || fail "the manual page $page.6 does not tell $o"
  done
done
if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 man -l "$share/man/man6/hexmire.6.gz" 2>/dev/null | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' |
    awk 'length > 80 { print; bad = 1 } END { exit bad }' || fail "the SYNOPSIS runs past 80 columns"
fi
zcat "$share/doc/hexmire/changelog.gz" | head -1 | grep -q "^hexmire ($("$installed" --version | sed 's/^hexmire //'))" ||
  fail "the changelog's newest entry is not this version"

# Play from elsewhere: the tutorial's guided move, a screenshot, quit.
mkdir -p "$work/elsewhere" "$work/scripts" "$work/out"
cat >"$work/scripts/play.txt" <<EOF
wait 0.5
press PolicyAgree
wait 0.5
choose Hexagon
settle
move 1 1 1 4
state
screenshot $work/out/played.png
quit
EOF
run() {
  (cd "$work/elsewhere" && env -u HEXMIRE_ASSET_DIR -u HEXMIRE_FONT -u HEXMIRE_FONT_BOLD "$@")
}
run "$installed" --headless --seed 3 --data-dir "$work/data" --script "$work/scripts/play.txt" \
  >"$work/out/state.json" 2>"$work/out/err.txt" || { cat "$work/out/err.txt"; fail "the installed game failed"; }
grep -q "cannot open the font" "$work/out/err.txt" && { cat "$work/out/err.txt"; fail "the installed game found no font"; }
python3 - "$work/out/state.json" <<'PY' || fail "the tutorial move did not play"
import json, sys
s = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
assert s["gameState"] == "IN_GAME", s["gameState"]
assert [1, 4, 2] in s["cells"], s["cells"]
PY
[ -s "$work/out/played.png" ] || fail "no screenshot"
# Texts are drawn: the same run with a font that does not exist gives another picture.
mkdir -p "$work/nofont"
sed "s#$work/out/played.png#$work/nofont/played.png#" "$work/scripts/play.txt" >"$work/scripts/nofont.txt"
(cd "$work/elsewhere" && env -u HEXMIRE_ASSET_DIR HEXMIRE_FONT="$work/no-such-font.ttf" "$installed" --headless --seed 3 \
  --data-dir "$work/data-nofont" --script "$work/scripts/nofont.txt" >/dev/null 2>"$work/nofont/err.txt")
grep -q "cannot open the font" "$work/nofont/err.txt" || fail "a missing font was not reported"
cmp -s "$work/out/played.png" "$work/nofont/played.png" && fail "the installed game drew no text"

# The prefix moves; the game follows its scene data. Then the lookup order, case by case:
# expected exit code | text the error output must hold | arguments (and environment).
mv "$prefix" "$work/moved"
cp -r "$work/moved/share/hexmire" "$work/copy"
moved="$work/moved/bin/hexmire"
printf 'state\nquit\n' >"$work/scripts/state.txt"
check() {
  local want="$1" text="$2"
  shift 2
  run "$@" >"$work/out/case.txt" 2>&1
  local code=$?
  [ "$code" = "$want" ] || { cat "$work/out/case.txt"; fail "'$*' exited $code, expected $want"; }
  [ -z "$text" ] || grep -q -- "$text" "$work/out/case.txt" || { cat "$work/out/case.txt"; fail "'$*' did not say '$text'"; }
}
s=(--headless --data-dir "$work/data2" --script "$work/scripts/state.txt")
check 0 '"state"' "$moved" "${s[@]}"
rm "$work/moved/share/hexmire/fields.json"
check 1 "no scene data folder found" "$moved" "${s[@]}"
# ... and names the folder it looked in, not a placeholder.
check 1 "in $work/moved/share/hexmire)" "$moved" "${s[@]}"
check 0 '"state"' env HEXMIRE_ASSET_DIR="$work/copy" "$moved" "${s[@]}"
check 0 '"state"' "$moved" --asset-dir "$work/copy" "${s[@]}"
check 1 "$work/nowhere/fields.json" env HEXMIRE_ASSET_DIR="$work/copy" "$moved" --asset-dir "$work/nowhere" "${s[@]}"
check 1 "$work/nowhere/fields.json" env HEXMIRE_ASSET_DIR="$work/nowhere" "$moved" "${s[@]}"
check 2 "--asset-dir needs a folder" "$moved" --asset-dir
echo ok
