#!/usr/bin/env python3
"""Fails when a source file includes a layer above its own, or SDL outside the desktop.

The layers, lowest first, are written down in docs/architecture.md. The build already refuses an
include that goes up a library (each library sees only its own folders and those below); this
check says the same from the sources alone, without a build (the KNOWN list below would hold a
file still reaching up while it is being inverted: each entry a file and the part it reaches).

Usage: check_layers.py [SOURCE_ROOT]   (default: the folder above this script)
"""
import pathlib
import re
import sys

# Lowest first. A part is a path prefix under src/ (the longest matching prefix wins); parts that
# share a number are one layer and may include each other.
PARTS = [
    # What knows nothing of the view tree: bytes, log, math, notifications, the random source.
    ("base/", -1, "base"),
    ("engine/", 0, "engine"),
    ("platform/", 1, "platform"),
    ("data/", 2, "data"),
    # The board's model: its state and rules, without a view.
    ("model/", 3, "model"),
    # The game's libraries, lowest first: what the board shows and plays (tweens, cell
    # animations, pool, motion, pictures' ids, colours, sound cues), the board, the flow, the
    # buttons, the services, the screens.
    ("looks/", 4, "game: looks"),
    ("board/", 5, "game: board"),
    ("flow/", 6, "game: flow"),
    ("widgets/", 7, "game: widgets"),
    ("services/", 8, "game: services"),
    ("screens/", 9, "game: screens"),
    # What is drawn, read from the view tree without a window (pictures, draw list, hit test).
    ("render/", 10, "render"),
    ("scene/", 11, "scene"),
    ("headless/", 12, "headless"),
    ("desktop/", 13, "desktop"),
]
APP_RANK = 14

# Above the engine in the list, but they may use only the base of it: never the view tree.
WITHOUT_VIEW_TREE = ("data/", "model/")

# Upward includes that are still to be inverted: (file, part reached).
# None are left: the board and the flow raise notifications to what is above them.
KNOWN = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def part_of(path):
    best = None
    for prefix, rank, name in PARTS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, rank, name)
    return best


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    failures = []
    seen_known = set()
    files = [(p, "src") for p in sorted((root / "src").rglob("*")) if p.suffix in (".h", ".cpp")]
    files += [(p, "app") for p in sorted((root / "app").rglob("*")) if p.suffix in (".h", ".cpp")]
    if not files:
        print(f"check_layers: no sources under {root}", file=sys.stderr)
        return 2
    for path, top in files:
        rel = path.relative_to(root / top).as_posix()
        if top == "src":
            own = part_of(rel)
            if own is None:
                failures.append(f"src/{rel}: in no layer (add its folder to tools/check_layers.py)")
                continue
            own_rank, own_name = own[1], own[2]
        else:
            own_rank, own_name = APP_RANK, "app"
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, target = match.groups()
            where = f"{top}/{rel}:{number}"
            if kind == "<":
                if target.startswith("SDL") and not (top == "src" and rel.startswith("desktop/") and rel.endswith(".cpp")):
                    failures.append(f"{where}: <{target}> outside a desktop .cpp file")
                continue
            if (top == "src" and rel.startswith(WITHOUT_VIEW_TREE) and target.startswith("engine/")):
                failures.append(f'{where}: {own_name} includes "{target}" (the engine\'s view tree)')
                continue
            reached = part_of(target)
            if reached is None or reached[1] <= own_rank:
                continue
            if (rel, reached[2]) in KNOWN:
                seen_known.add((rel, reached[2]))
                continue
            failures.append(f'{where}: {own_name} includes "{target}" ({reached[2]}, a layer above)')
    for rel, name in sorted(KNOWN - seen_known):
        if not (root / "src" / rel).exists():
            continue
        failures.append(f"src/{rel} no longer reaches {name}: take it off the KNOWN lists of tools/check_layers.py")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print(f"check_layers: {len(failures)} problem(s); the layers are in docs/architecture.md", file=sys.stderr)
        return 1
    print(f"check_layers: {len(files)} files, every include goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
