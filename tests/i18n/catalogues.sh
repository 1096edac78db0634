#!/usr/bin/env bash
# The catalogues of po/: hexmire.pot holds every text the sources and the desktop files show
# (po/update.sh writes it anew: any difference is a text added or changed without `make po`),
# and each language's .po holds every one of them, translated, not fuzzy, msgfmt --check clean,
# with the same placeholders ("%d", "{0}"), line breaks and markup as the English text: the
# underline, and the privacy policy's bold marks and `names` (a file name or an option stays as
# it is in every language).
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in xgettext msgfmt msgcmp msgcat; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (make deps installs gettext)"
done
cd "$root"

sh po/update.sh "$work/now.pot" || fail "po/update.sh could not collect the texts"
msgcat --no-location --sort-output po/hexmire.pot -o "$work/kept.pot"
msgcat --no-location --sort-output "$work/now.pot" -o "$work/now-sorted.pot"
diff -u "$work/kept.pot" "$work/now-sorted.pot" >"$work/diff" ||
  fail "po/hexmire.pot is not up to date with the sources (run make po): $(grep '^[-+]msgid' "$work/diff" | head -20)"

for lang in $(grep -v '^#' po/LINGUAS); do
  po="po/$lang.po"
  [ -f "$po" ] || fail "po/LINGUAS names $lang, and $po is missing"
  msgcmp "$po" po/hexmire.pot 2>"$work/cmp" || fail "$po lacks texts of hexmire.pot: $(head -20 "$work/cmp")"
  stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "msgfmt --check $po: $stats"
  case "$stats" in
    *untranslated* | *fuzzy*) fail "$po: $stats" ;;
  esac
  [ -z "$(msgattrib --only-obsolete "$po")" ] || fail "$po keeps obsolete texts (msgattrib --no-obsolete)"
done

python3 - po/hexmire.pot $(grep -v '^#' po/LINGUAS | sed 's|.*|po/&.po|') <<'PY' || exit 1
import re, sys

def entries(path):
    out, msgid, msgstr, field = {}, None, None, None
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        if line.startswith("#~"):
            continue
        if line.startswith("msgid "):
            msgid, field = line[7:-1], "id"
        elif line.startswith("msgstr "):
            msgstr, field = line[8:-1], "str"
        elif line.startswith('"'):
            if field == "id": msgid += line[1:-1]
            elif field == "str": msgstr += line[1:-1]
        elif not line.strip() and msgid:
            out[msgid] = msgstr
            msgid = field = None
    return out

def marks(text):
    return sorted(re.findall(r"%d|\{\d+\}|\\n|</?u>|\*\*|`[^`]*`", text))

english = entries(sys.argv[1])
bad = []
for po in sys.argv[2:]:
    for msgid, msgstr in entries(po).items():
        if msgid in english and marks(msgid) != marks(msgstr):
            bad.append(f"{po}: {msgid!r} has {marks(msgid)}, its translation {marks(msgstr)}")
if bad:
    print("FAIL: placeholders differ:\n" + "\n".join(bad))
    sys.exit(1)
PY
echo "catalogues: $(grep -vc '^#' po/LINGUAS) languages, every text translated"
