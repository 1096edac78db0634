#!/usr/bin/env python3
"""Runs the benchmarks of bench/ on this tree and on an earlier revision, prints one table of
the figures side by side and writes it into docs/performance.md (between its bench markers).

    python3 tools/bench.py                 # this tree against the default earlier revision
    python3 tools/bench.py --base REV      # against another revision
    python3 tools/bench.py --no-base       # this tree alone

The earlier revision is taken out with `git archive` into build/bench-base/REV, given this
tree's bench/ folder (the benchmarks use only operations both revisions have) and built with
the release settings. Both builds run the same benchmark file, one after the other.
"""
import argparse
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "docs" / "performance.md"
BEGIN, END = "<!-- bench:begin -->", "<!-- bench:end -->"
# The main line before the work on these figures began.
DEFAULT_BASE = "8109329"
FRAME_BUDGET_US = 1e6 / 60

# (key, what, benchmark, how to read it, target text, test of the target on the figure)
ROWS = [
    ("chain_worst", "worst frame of a five-merge chain, data on disk", "BM_FrameDuringMergeChain", "worst_us",
     "< 83 µs (0.5 % of a frame)", lambda v: v < 83),
    ("chain_median", "median frame of that chain", "BM_FrameDuringMergeChain", "median_us", "", None),
    ("chain_slowest", "the single slowest frame measured in its nine runs", "BM_FrameDuringMergeChain", "slowest_us", "",
     None),
    ("rest", "frame at rest, biggest field full", "BM_FrameAtRestBiggestFieldFull", "time_us",
     "< 1.7 µs (0.01 % of a frame)", lambda v: v < 1.7),
    ("pref", "frame with a preference change, data on disk", "BM_FrameWithAPreferenceChangeOnDisk", "time_us", "", None),
    ("path_open", "path search, open biggest field", "BM_PathSearchOpenBiggestField", "time_us", "< 1 µs",
     lambda v: v < 1),
    ("path_crowded", "path search, crowded biggest field", "BM_PathSearchCrowdedBiggestField", "time_us", "", None),
    ("save_mem", "save of eleven full records (762 cells), in memory", "BM_SaveElevenFullRecordsInMemory", "cpu_us",
     "< 300 µs CPU", lambda v: v < 300),
    ("save_disk", "the same save on disk", "BM_SaveElevenFullRecordsOnDisk", "time_us", "< 1000 µs",
     lambda v: v < 1000),
    ("decode_mem", "decode of those records, in memory", "BM_DecodeElevenFullRecordsInMemory", "time_us", "", None),
    ("decode_disk", "the same decode from disk", "BM_DecodeElevenFullRecordsOnDisk", "time_us", "", None),
    ("bot", "bot, moves per second (200 games, seed 1)", "BM_BotMovesPerSecond", "moves_per_s", "≥ 4000",
     lambda v: v >= 4000),
    ("start", "headless start to the first state line", "BM_HeadlessStartToFirstStateLine", "median_ms", "< 8 ms",
     lambda v: v < 8),
    ("start_window", "the same with the window's libraries (`hexmire --headless`)", "BM_HeadlessStartOfTheWindowedProgram",
     "median_ms", "", None),
]


def run(cmd, **kw):
    print("+", " ".join(str(c) for c in cmd), file=sys.stderr, flush=True)
    subprocess.run(cmd, check=True, **kw)


def build(src: pathlib.Path, out: pathlib.Path):
    run(["cmake", "-S", src, "-B", out, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
         "-DHEXMIRE_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", out, "--target", "hexmire_bench", "-j", str(min(6, os.cpu_count() or 2))],
        stdout=subprocess.DEVNULL)


def prepare_base(rev: str) -> pathlib.Path:
    full = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", rev], check=True, capture_output=True,
                          text=True).stdout.strip()
    base = ROOT / "build" / "bench-base" / full
    src = base / "src"
    if not src.exists():
        src.mkdir(parents=True)
        archive = subprocess.run(["git", "-C", ROOT, "archive", full], check=True, capture_output=True).stdout
        subprocess.run(["tar", "-x", "-C", src], input=archive, check=True)
    # This tree's benchmarks, so that both revisions run the same file.
    shutil.rmtree(src / "bench", ignore_errors=True)
    shutil.copytree(ROOT / "bench", src / "bench")
    build(src, base / "build")
    return base / "build"


def bench_env(build_dir: pathlib.Path) -> dict:
    env = dict(os.environ, HEXMIRE_EXE=str(build_dir / "hexmire"))
    env.pop("HEXMIRE_HEADLESS_EXE", None)
    if (build_dir / "hexmire-headless").exists():
        env["HEXMIRE_HEADLESS_EXE"] = str(build_dir / "hexmire-headless")
    return env


def run_bench(build_dir: pathlib.Path, out: pathlib.Path, *extra) -> dict:
    run([build_dir / "bench" / "hexmire_bench", "--benchmark_format=console", f"--benchmark_out={out}",
         "--benchmark_out_format=json", *extra], env=bench_env(build_dir), cwd=build_dir, stdout=sys.stderr)
    return json.loads(out.read_text())


# Start-up times follow what else the machine does from one second to the next: the starts
# are measured again in turns, both revisions alternating, and the median of the turns is kept.
START_TURNS = 5


def start_turns(dirs: list) -> list:
    turns = [[] for _ in dirs]
    for _ in range(START_TURNS):
        for k, d in enumerate(dirs):
            data = run_bench(d, d / "start.json", "--benchmark_filter=HeadlessStart")
            turns[k].append({b["name"].split("/")[0]: b.get("median_ms") for b in data["benchmarks"]})
    return turns


def measure(build_dir: pathlib.Path) -> dict:
    data = run_bench(build_dir, build_dir / "bench.json")
    figures, labels = {}, {}
    for b in data["benchmarks"]:
        # Of repeated benchmarks only the median is read.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b["name"].split("/")[0]
        scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
        f = dict(b)
        f["time_us"] = b["real_time"] * scale
        f["cpu_us"] = b["cpu_time"] * scale
        f["time_ms"] = f["time_us"] / 1e3
        figures[name] = f
        if b.get("label"):
            labels[name] = b["label"]
    return {"figures": figures, "labels": labels}


def fmt(v):
    if v is None:
        return "—"
    if v >= 1000:
        return f"{v:,.0f}"
    if v >= 100:
        return f"{v:.0f}"
    if v >= 10:
        return f"{v:.1f}"
    return f"{v:.2f}"


def unit(reader):
    return {"worst_us": "µs", "slowest_us": "µs", "median_us": "µs", "time_us": "µs", "cpu_us": "µs", "moves_per_s": "moves/s",
            "time_ms": "ms", "median_ms": "ms"}[reader]


def table(base, now, base_rev):
    head = f"| figure | target | before ({base_rev}) | after | target met |" if base else \
        "| figure | target | now | target met |"
    lines = [head, "|---|---|---|---|---|" if base else "|---|---|---|---|"]
    for key, what, bench, reader, target, test in ROWS:
        def get(m):
            if not m or bench not in m["figures"]:
                return None
            return m["figures"][bench].get(reader)
        b, a = get(base), get(now)
        u = unit(reader)
        met = ""
        if test and a is not None:
            if test(a):
                met = "yes"
            else:
                limit = float(re.findall(r"[\d.]+", target.replace(",", ""))[0])
                met = f"no: {a / limit:.1f}× the target" if reader != "moves_per_s" else f"no: {limit / a:.1f}× too slow"
        cells = [what, target or "", f"{fmt(b)} {u}" if b is not None else "—", f"{fmt(a)} {u}" if a is not None else "—", met]
        if not base:
            cells.pop(2)
        lines.append("| " + " | ".join(cells) + " |")
    notes = []
    for name, m in (("before", base), ("after", now)):
        if m and "BM_BotMovesPerSecond" in m["labels"]:
            notes.append(f"{name}: total: {m['labels']['BM_BotMovesPerSecond']}")
    return "\n".join(lines), notes


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--base", default=DEFAULT_BASE, help="the earlier revision (default %(default)s)")
    ap.add_argument("--no-base", action="store_true", help="measure this tree only")
    ap.add_argument("--no-doc", action="store_true", help="print the table, leave docs/performance.md alone")
    args = ap.parse_args()

    now_dir = ROOT / "build" / "bench"
    build(ROOT, now_dir)
    base = None
    base_rev = args.base
    dirs = [now_dir]
    if not args.no_base:
        base_dir = prepare_base(args.base)
        base = measure(base_dir)
        dirs.insert(0, base_dir)
    now = measure(now_dir)
    measured = [m for m in (base, now) if m]
    for m, turns in zip(measured, start_turns(dirs)):
        for name in turns[0]:
            values = sorted(t[name] for t in turns if t.get(name) is not None)
            if values and name in m["figures"]:
                m["figures"][name]["median_ms"] = values[len(values) // 2]
    text, notes = table(base, now, base_rev)
    block = text + "\n\nThe bot's totals (the timings left out), which must be the same before and after:\n\n```\n" + \
        "\n".join(notes) + "\n```\n"
    if base and len(notes) == 2:
        # Counts both revisions report must agree (a later one may report more kinds).
        def counts(line):
            return {k.strip(): v for k, v in re.findall(r"([a-z ]+?) (\d+)(?:,|$| \(|\))", line.split(": ", 2)[2])}
        b, a = counts(notes[0]), counts(notes[1])
        differ = {k for k in b.keys() & a.keys() if b[k] != a[k]}
        if differ:
            block += "\n**The totals differ** (" + ", ".join(sorted(differ)) + ").\n"
            print("the bot's totals differ:", ", ".join(sorted(differ)), file=sys.stderr)
    print(text)
    for n in notes:
        print(n)
    if not args.no_doc:
        doc = DOC.read_text()
        if BEGIN in doc and END in doc:
            doc = doc[:doc.index(BEGIN) + len(BEGIN)] + "\n" + block + doc[doc.index(END):]
        else:
            doc += f"\n{BEGIN}\n{block}{END}\n"
        DOC.write_text(doc)
        print(f"written to {DOC.relative_to(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
