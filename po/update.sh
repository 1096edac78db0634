#!/bin/sh
# Collects every text the game shows into po/hexmire.pot and brings each language's catalogue
# up to date with it (new texts come in untranslated, gone ones are kept as obsolete).
# Run after adding or changing a text: `make po`; then translate what msgfmt reports.
#
# Locations name files only, so that moving a line changes no catalogue.
#
# The texts: the C++ sources' N_(...), Tr(...) and TrFormat(...) calls, the layouts' names of
# assets/fields.json (shown on the mode cards), the privacy policy of docs/privacy.md a block at a
# time (its title, headings, paragraphs and list items, as src/screens/PrivacyText.cpp reads
# them), the desktop entry and the metainfo.
set -eu
cd "$(dirname "$0")/.."
out=${1:-po/hexmire.pot}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The layouts' names, as C calls xgettext reads (it has no JSON reader).
python3 - assets/fields.json >"$work/fields.json.c" <<'PY'
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    names = [field["name"] for field in json.load(f)["fields"]]
for name in dict.fromkeys(names):
    print('N_(%s);' % json.dumps(name, ensure_ascii=False))
PY

# The privacy policy's blocks: lines joined by spaces, Markdown marks kept for the translator.
python3 - docs/privacy.md >"$work/privacy.md.c" <<'PY'
import json, sys
blocks, cur = [], None
def flush():
    global cur
    if cur:
        blocks.append(cur)
    cur = None
for raw in open(sys.argv[1], encoding="utf-8").read().split("\n"):
    line = raw.rstrip("\r").lstrip(" ")
    if not line:
        flush()
    elif line.startswith("#"):
        flush()
        blocks.append(line.lstrip("#").lstrip(" "))
    elif line.startswith("- ") or line.startswith("* "):
        flush()
        cur = line[2:]
    elif cur is None:
        cur = line
    else:
        cur += " " + line
flush()
for text in dict.fromkeys(b for b in blocks if b):
    print("/* TRANSLATORS: a block of the privacy policy (its title, a heading, a paragraph or a list")
    print("   item), in Markdown: keep the **bold** marks and the `names` between backticks as they are. */")
    print("N_(%s);" % json.dumps(text, ensure_ascii=False))
PY

common="--from-code=UTF-8 --add-location=file --add-comments=TRANSLATORS: --package-name=hexmire --msgid-bugs-address=developers@hexmire.io"
git ls-files 'src/*.cpp' 'src/*.h' 'app/*.cpp' 'app/*.h' >"$work/sources"
xgettext $common --language=C++ --keyword=N_ --keyword=Tr --keyword=TrFormat:1 --flag=TrFormat:1:c-format \
  --files-from="$work/sources" -o "$work/code.pot"
(cd "$work" && xgettext $common --language=C --keyword=N_ fields.json.c -o fields.pot)
sed -i 's|^#: fields.json.c$|#: assets/fields.json|' "$work/fields.pot"
(cd "$work" && xgettext $common --language=C --keyword=N_ privacy.md.c -o privacy.pot)
sed -i 's|^#: privacy.md.c$|#: docs/privacy.md|' "$work/privacy.pot"
xgettext $common dist/io.hexmire.Hexmire.desktop.in dist/io.hexmire.Hexmire.metainfo.xml.in -o "$work/dist.pot"
msgcat --use-first "$work/code.pot" "$work/fields.pot" "$work/privacy.pot" "$work/dist.pot" -o "$work/all.pot"
# No creation date: the file changes only when a text does.
{
  printf '# The texts Hexmire shows, in English: written by po/update.sh (make po), not by hand.\n#\n'
  sed -e '1,/^#, fuzzy/d' -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' "$work/all.pot"
} >"$out"

if [ "$out" = po/hexmire.pot ]; then
  for lang in $(grep -v '^#' po/LINGUAS); do
    if [ -f "po/$lang.po" ]; then
      msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file "po/$lang.po" po/hexmire.pot
    else
      msginit --no-translator --locale="$lang.UTF-8" -i po/hexmire.pot -o "po/$lang.po"
    fi
  done
fi
