#!/usr/bin/env python3
"""Runs the benchmarks of bench/ on this tree and on an earlier revision in turns, prints one
table of the figures side by side and writes it into docs/performance.md (between its bench
markers).

    python3 tools/bench.py                 # this tree against the default earlier revision
    python3 tools/bench.py --base REV      # against another revision
    python3 tools/bench.py --rounds 7      # more rounds (at least 5 are run)
    python3 tools/bench.py --no-base       # this tree alone
    python3 tools/bench.py --check-run EXE # every benchmark of EXE once, briefly; fails on an error

The earlier revision is taken out with `git archive` into build/bench-base/REV, given this
tree's bench/ folder (the benchmarks use only operations both revisions have) and built with
the release settings. The machine is shared: the two builds run the whole benchmark file in
turns (A B A B ...), and every figure is the median of its rounds, given with the lowest and
highest; the ratio is the median of the rounds' own ratios (each taken from two runs next to
each other). Figures are CPU time unless their row says "wall".
"""
import argparse
import json
import math
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "docs" / "performance.md"
BEGIN, END = "<!-- bench:begin -->", "<!-- bench:end -->"
# The main line before the work on these figures began.
DEFAULT_BASE = "8109329"
MIN_ROUNDS = 5

CHAIN = "BM_FrameDuringMergeChain"
BOT = "BM_BotMovesPerSecond"
ONE_FIELD = "BM_BotOnOneField"
START = "BM_HeadlessStartToFirstStateLine"
START_WINDOW = "BM_HeadlessStartOfTheWindowedProgram"
FLOOR = "BM_StartOfAProgramThatPrintsOneLine"

# (what, benchmark, figure it reports, unit, target text, test of the target on the figure)
ROWS = [
    ("worst frame of a five-merge chain, data on disk (wall)", CHAIN, "worst_us", "µs",
     "< 83 µs (0.5 % of a frame)", lambda v: v < 83),
    ("worst frame of that chain", CHAIN, "worst_cpu_us", "µs", "", None),
    ("median frame of that chain (wall)", CHAIN, "median_us", "µs", "", None),
    ("mean frame of that chain", CHAIN, "mean_cpu_us", "µs", "", None),
    ("frame at rest, biggest field full", "BM_FrameAtRestBiggestFieldFull", "cpu_us", "µs",
     "< 1.7 µs (0.01 % of a frame)", lambda v: v < 1.7),
    ("frame with a preference change, data on disk (wall)", "BM_FrameWithAPreferenceChangeOnDisk", "time_us", "µs",
     "", None),
    ("frame that loses the focus in the middle of that chain, data on disk (wall)",
     "BM_FrameThatLosesTheFocusDuringAMergeChain", "focus_us", "µs", "", None),
    ("the frame before it (wall)", "BM_FrameThatLosesTheFocusDuringAMergeChain", "before_us", "µs", "", None),
    ("the frame after it (wall)", "BM_FrameThatLosesTheFocusDuringAMergeChain", "after_us", "µs", "", None),
    ("path search, open biggest field", "BM_PathSearchOpenBiggestField", "cpu_us", "µs", "< 1 µs", lambda v: v < 1),
    ("path search, crowded biggest field", "BM_PathSearchCrowdedBiggestField", "cpu_us", "µs", "", None),
    ("save of eleven full records (762 cells), in memory", "BM_SaveElevenFullRecordsInMemory", "cpu_us", "µs",
     "< 300 µs", lambda v: v < 300),
    ("the same save on disk (wall)", "BM_SaveElevenFullRecordsOnDisk", "time_us", "µs", "< 1000 µs",
     lambda v: v < 1000),
    ("decode of those records, in memory", "BM_DecodeElevenFullRecordsInMemory", "cpu_us", "µs", "", None),
    ("the same decode from disk", "BM_DecodeElevenFullRecordsOnDisk", "cpu_us", "µs", "", None),
    ("bot, moves per CPU second (200 games, seed 1)", BOT, "moves_per_cpu_s", "moves/s", "≥ 4000",
     lambda v: v >= 4000),
    ("bot, CPU per move, smallest field (40 places)", f"{ONE_FIELD}/7", "cpu_us_per_move", "µs", "", None),
    ("bot, CPU per move, Square (72 places)", f"{ONE_FIELD}/2", "cpu_us_per_move", "µs", "", None),
    ("bot, CPU per move, biggest field (95 places)", f"{ONE_FIELD}/10", "cpu_us_per_move", "µs", "", None),
    ("bot, slope of CPU per move on places (log-log)", "slope", "slope", "", "≤ 1", lambda v: v <= 1),
    ("headless start to the first state line (wall)", START, "median_ms", "ms", "< 8 ms", lambda v: v < 8),
    ("that start, CPU of the whole run", START, "cpu_ms", "ms", "", None),
    ("the same with the window's libraries (`hexmire --headless`), wall", START_WINDOW, "median_ms", "ms", "", None),
    ("a C++ program that prints one line (wall)", FLOOR, "median_ms", "ms", "", None),
    ("headless start ÷ that program (wall)", "floor_ratio", "floor_ratio", "×", "≤ 2", lambda v: v <= 2),
]


def run(cmd, **kw):
    print("+", " ".join(str(c) for c in cmd), file=sys.stderr, flush=True)
    return subprocess.run(cmd, check=True, **kw)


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
    env = dict(os.environ, HEXMIRE_EXE=str(build_dir / "hexmire"),
               HEXMIRE_FLOOR_EXE=str(build_dir / "bench" / "hexmire_bench_floor"))
    env.pop("HEXMIRE_HEADLESS_EXE", None)
    if (build_dir / "hexmire-headless").exists():
        env["HEXMIRE_HEADLESS_EXE"] = str(build_dir / "hexmire-headless")
    return env


def run_bench(exe: pathlib.Path, out: pathlib.Path, env=None, extra=()) -> dict:
    run([exe, "--benchmark_format=console", f"--benchmark_out={out}", "--benchmark_out_format=json", *extra],
        env=env, cwd=out.parent, stdout=sys.stderr)
    return json.loads(out.read_text())


def figures_of(data: dict) -> dict:
    """One dict of figures per benchmark (its name without the fixed arguments' suffixes)."""
    figures = {}
    for b in data["benchmarks"]:
        # Of repeated benchmarks only the median is read.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(iterations|repeats|min_time|manual_time|real_time)(:[^/]*)?", "", b.get("run_name", b["name"]))
        name = re.sub(r"_(median|mean|stddev|cv)$", "", name)
        scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
        f = {k: v for k, v in b.items() if isinstance(v, (int, float))}
        f["time_us"] = b["real_time"] * scale
        f["cpu_us"] = b["cpu_time"] * scale
        f["error"] = b.get("error_message") if b.get("error_occurred") else None
        f["label"] = b.get("label", "")
        figures[name] = f
    derive(figures)
    return figures


def derive(figures: dict):
    """The figures made of others: the bot's slope, the start against the floor."""
    sizes = [(f.get("places"), f.get("cpu_us_per_move")) for n, f in figures.items() if n.startswith(ONE_FIELD + "/")]
    sizes = sorted((p, c) for p, c in sizes if p and c)
    if len(sizes) >= 2:
        xs = [math.log(p) for p, _ in sizes]
        ys = [math.log(c) for _, c in sizes]
        mx, my = statistics.fmean(xs), statistics.fmean(ys)
        slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
        figures["slope"] = {"slope": slope}
    if figures.get(START, {}).get("median_ms") and figures.get(FLOOR, {}).get("median_ms"):
        figures["floor_ratio"] = {"floor_ratio": figures[START]["median_ms"] / figures[FLOOR]["median_ms"]}


def value(figures: dict, bench: str, reader: str):
    f = figures.get(bench)
    return None if not f or f.get("error") else f.get(reader)


def fmt(v):
    if v is None:
        return "—"
    a = abs(v)
    if a >= 1000:
        return f"{v:,.0f}"
    if a >= 100:
        return f"{v:.0f}"
    if a >= 10:
        return f"{v:.1f}"
    return f"{v:.2f}"


def spread(values):
    """median [lowest–highest] of a figure's rounds."""
    values = [v for v in values if v is not None]
    if not values:
        return None, "—"
    med = statistics.median(values)
    if len(values) == 1:
        return med, fmt(med)
    return med, f"{fmt(med)} [{fmt(min(values))}–{fmt(max(values))}]"


def totals(figures: dict):
    label = figures.get(BOT, {}).get("label", "")
    return label or None


def counts(line: str) -> dict:
    return {k.strip(): v for k, v in re.findall(r"([a-z ]+?) (\d+)(?:,|$| \(|\))", line)}


def table(rounds: dict, names: list, base_rev: str, now_rev: str):
    base = rounds.get("base")
    now = rounds["now"]
    if base:
        lines = [f"| figure | target | before ({base_rev}) | after ({now_rev}) | after ÷ before | target met |",
                 "|---|---|---|---|---|---|"]
    else:
        lines = [f"| figure | target | now ({now_rev}) | target met |", "|---|---|---|---|"]
    for what, bench, reader, unit, target, test in ROWS:
        a_vals = [value(r, bench, reader) for r in now]
        a, a_text = spread(a_vals)
        met = ""
        if test and a is not None:
            if test(a):
                met = "yes"
            else:
                limit = float(re.findall(r"[\d.]+", target.replace(",", ""))[0])
                met = f"no: {limit / a:.1f}× too slow" if reader == "moves_per_cpu_s" else f"no: {a / limit:.1f}× the target"
        u = f" {unit}" if unit and a is not None else ""
        if base:
            b_vals = [value(r, bench, reader) for r in base]
            b, b_text = spread(b_vals)
            ratios = [x / y for x, y in zip(a_vals, b_vals) if x is not None and y]
            _, r_text = spread(ratios) if reader != "slope" else (None, "")
            ub = f" {unit}" if unit and b is not None else ""
            lines.append(f"| {what} | {target} | {b_text}{ub} | {a_text}{u} | {r_text} | {met} |")
        else:
            lines.append(f"| {what} | {target} | {a_text}{u} | {met} |")
    notes = []
    problems = []
    for name in names:
        seen = {totals(r) for r in rounds[name]} - {None}
        if len(seen) > 1:
            problems.append(f"the bot's totals of {name} differ from round to round")
        for t in sorted(seen):
            notes.append(f"{'before' if name == 'base' else 'after'}: total: {t}")
    if base and len(notes) == 2:
        # Counts both revisions report must agree (a later one may report more kinds).
        b, a = counts(notes[0].split(": ", 2)[2]), counts(notes[1].split(": ", 2)[2])
        differ = sorted(k for k in b.keys() & a.keys() if b[k] != a[k])
        if differ:
            problems.append("the bot's totals differ between the revisions (" + ", ".join(differ) + ")")
    for name in names:
        for r in rounds[name]:
            for bench, f in r.items():
                if f.get("error"):
                    problems.append(f"{bench} of {name}: {f['error']}")
    return "\n".join(lines), notes, sorted(set(problems))


def check_run(exe: str) -> int:
    """Every benchmark once, as briefly as it goes: fails on a benchmark that stops with an error
    or on a figure of the table that none reports. Times are not looked at."""
    env = dict(os.environ, HEXMIRE_BENCH_SHORT="1")
    with tempfile.TemporaryDirectory(prefix="hexmire-bench-check-") as tmp:
        out = pathlib.Path(tmp) / "bench.json"
        try:
            data = run_bench(pathlib.Path(exe).resolve(), out, env=env, extra=["--benchmark_min_time=0.01"])
        except subprocess.CalledProcessError as e:
            print(f"FAIL: the benchmarks exited {e.returncode}")
            return 1
    figures = figures_of(data)
    faults = [f"{n}: {f['error']}" for n, f in figures.items() if f.get("error")]
    for what, bench, reader, *_ in ROWS:
        if value(figures, bench, reader) is None and not any(bench in fault for fault in faults):
            faults.append(f"no figure for '{what}' ({bench} {reader})")
    label = totals(figures) or ""
    if not re.search(r"errors 0$", label):
        faults.append(f"the bot's games reported errors: {label or 'no total line'}")
    for fault in faults:
        print("FAIL:", fault)
    if not faults:
        print(f"ok: {len(figures)} figures")
    return 1 if faults else 0


def short_rev(rev: str) -> str:
    return subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", rev], check=True, capture_output=True,
                          text=True).stdout.strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--base", default=DEFAULT_BASE, help="the earlier revision (default %(default)s)")
    ap.add_argument("--no-base", action="store_true", help="measure this tree only")
    ap.add_argument("--rounds", type=int, default=MIN_ROUNDS, help="turns of each build (at least %(default)s)")
    ap.add_argument("--filter", help="only the benchmarks this regular expression matches (the table keeps its rows)")
    ap.add_argument("--no-doc", action="store_true", help="print the table, leave docs/performance.md alone")
    ap.add_argument("--check-run", metavar="EXE", help="run the benchmark executable EXE briefly and check it")
    args = ap.parse_args()
    if args.check_run:
        sys.exit(check_run(args.check_run))
    rounds_n = max(args.rounds, MIN_ROUNDS)

    now_dir = ROOT / "build" / "bench"
    build(ROOT, now_dir)
    dirs = {"now": now_dir}
    if not args.no_base:
        dirs = {"base": prepare_base(args.base), "now": now_dir}
    names = list(dirs)
    extra = [f"--benchmark_filter={args.filter}"] if args.filter else []
    rounds = {name: [] for name in names}
    for k in range(rounds_n):
        for name in names:
            print(f"round {k + 1} of {rounds_n}: {name}", file=sys.stderr, flush=True)
            d = dirs[name]
            data = run_bench(d / "bench" / "hexmire_bench", d / f"bench-{k}.json", env=bench_env(d), extra=extra)
            rounds[name].append(figures_of(data))

    dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no"], capture_output=True,
                           text=True).stdout.strip()
    now_rev = short_rev("HEAD") + (" + changes" if dirty else "")
    base_rev = short_rev(args.base) if not args.no_base else ""
    text, notes, problems = table(rounds, names, base_rev, now_rev)
    command = "python3 tools/bench.py" + ("" if args.no_base else f" --base {base_rev}") + \
        (f" --rounds {rounds_n}" if rounds_n != MIN_ROUNDS else "") + (f" --filter '{args.filter}'" if args.filter else "")
    load = os.getloadavg()[0]
    block = f"Made by `{command}`: {rounds_n} rounds, the builds in turns; load average {load:.0f} on " \
        f"{os.cpu_count()} cores at the end. Each figure is the median of the rounds [lowest–highest].\n\n" + text + \
        "\n\nThe bot's totals (the timings left out), which must be the same before and after:\n\n```\n" + \
        "\n".join(notes) + "\n```\n"
    if problems:
        block += "\n" + "\n".join(f"**{p}**." for p in problems) + "\n"
    print(text)
    for n in notes:
        print(n)
    for p in problems:
        print("problem:", p, file=sys.stderr)
    if not args.no_doc:
        doc = DOC.read_text()
        if BEGIN in doc and END in doc:
            doc = doc[:doc.index(BEGIN) + len(BEGIN)] + "\n" + block + doc[doc.index(END):]
        else:
            doc += f"\n{BEGIN}\n{block}{END}\n"
        DOC.write_text(doc)
        print(f"written to {DOC.relative_to(ROOT)}", file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
