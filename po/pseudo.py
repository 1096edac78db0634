#!/usr/bin/env python3
"""Writes the pseudo-language en@pseudo from the English catalogue: every text accented, 40 %
longer and in brackets, its placeholders ("%d", "{0}"), markup ("<u>", "</u>") and line breaks
kept. The tests show the game in it: a text that overflows its box shows where a longer language
would break, and a shown text without the brackets never passed through the catalogue.

    pseudo.py hexmire.pot en@pseudo.po
"""
import math
import re
import sys

ACCENTS = str.maketrans("aceinosuyzACEINOSUYZ", "áçéîñöšüýžÁÇÉÎÑÖŠÜÝŽ")
KEEP = re.compile(r"(%d|\{\d+\}|</?u>|\n)")


def unquote(s):
    out, k = [], 0
    while k < len(s):
        if s[k] == "\\" and k + 1 < len(s):
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(s[k + 1], s[k + 1]))
            k += 2
        else:
            out.append(s[k])
            k += 1
    return "".join(out)


def quote(s):
    return s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")


def pseudo(text):
    parts = [p if KEEP.fullmatch(p) else p.translate(ACCENTS) for p in KEEP.split(text) if p]
    body = "".join(parts)
    # 40 % longer in all, the brackets counted, as words of their own so that lines still break.
    extra = max(0, math.ceil(len(text) * 0.4) - 2)
    words = []
    while extra > 0:
        n = min(extra, 6)
        words.append("~" * n)
        extra -= n + 1
    tail = (" " + " ".join(words)) if words else ""
    return "[" + body + tail + "]"


def entries(pot):
    msgid, field = None, None
    for line in pot.splitlines():
        if line.startswith("msgid "):
            msgid, field = unquote(line[7:-1]), "id"
        elif line.startswith("msgstr "):
            field = "str"
            if msgid:
                yield msgid
        elif line.startswith('"') and field == "id":
            msgid += unquote(line[1:-1])


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        pot = f.read()
    out = [
        'msgid ""',
        'msgstr ""',
        '"Language: en@pseudo\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    # msgstr is read from the lines after msgid: walk the file once more for the texts.
    seen = set()
    for msgid in entries(pot):
        if msgid in seen:
            continue
        seen.add(msgid)
        out += ['msgid "%s"' % quote(msgid), 'msgstr "%s"' % quote(pseudo(msgid)), ""]
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
