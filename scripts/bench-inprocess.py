#!/usr/bin/env python3
"""The in-process benchmarks: run them, print one table (scripts/bench builds them first).

Usage: scripts/bench-inprocess.py [--build DIR] [--brief] [--filter REGEX] [--min-time SECONDS]

Every benchmark program compares the library with a peer on the same data in
one process; this script runs the programs that the build lists in
<build>/bench/benchmarks.txt, reads their JSON output and prints the figures,
the ratios against the peers and whether each goal of this machine is met.
--brief runs each program briefly (ZOR_BENCH_BRIEF=1, no 100,000-entry cases),
as CI does; its figures are noisy. The raw JSON files stay in <build>/results.
"""

import argparse
import json
import os
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Goals: (label, ratio name, limit). A ratio is library time over peer time,
# except memory, which is bytes held over file bytes.
GOALS = [
    ("reader <= 1.0 x inih", "reader", 1.0),
    ("whole load <= 2.0 x inih", "load", 2.0),
    ("late type lookup <= 1.5 x hash map", "late_type", 1.5),
    ("alias lookup <= 1.0 x dgettext", "alias", 1.0),
    ("bytes held <= 1.5 per byte of catalogue file (64-bit)", "memory", 1.5),
]


def programs(build):
    """The benchmark programs the build declares, one path a line."""
    listing = build / "bench" / "benchmarks.txt"
    if not listing.exists():
        sys.exit(f"bench-inprocess: {listing} missing: configure with -DZOR_BUILD_BENCH=ON and build")
    return [Path(line) for line in listing.read_text().splitlines() if line.strip()]


def run(path, args):
    binary = path.name
    results = args.build / "results"
    results.mkdir(exist_ok=True)
    out = results / (binary + ".json")
    if not path.exists():
        sys.exit(f"{binary}: listed by the build but missing: build again")
    env = dict(os.environ)
    if args.brief:
        env["ZOR_BENCH_BRIEF"] = "1"
    command = [str(path), f"--benchmark_out={out}", "--benchmark_out_format=json"]
    if args.min_time is not None:
        command.append(f"--benchmark_min_time={args.min_time}")
    if args.filter:
        command.append(f"--benchmark_filter={args.filter}")
    print(f"running {binary}", file=sys.stderr, flush=True)
    log = results / (binary + ".log")
    with open(log, "w") as output:
        if subprocess.run(command, env=env, stdout=output, stderr=subprocess.STDOUT).returncode != 0:
            sys.exit(f"{binary} failed, see {log}")
    text = out.read_text()  # empty when the filter left nothing of this program
    return json.loads(text).get("benchmarks", []) if text.strip() else []


def ns(bench):
    """Real time per iteration in nanoseconds."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[bench.get("time_unit", "ns")]
    return bench["real_time"] * scale


def fmt_time(value):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if value >= scale:
            return f"{value / scale:.2f} {unit}"
    return f"{value:.1f} ns"


class Table:
    def __init__(self):
        self.rows = []

    def section(self, title):
        self.rows.append(("#", title))

    def row(self, *cells):
        self.rows.append(tuple(str(c) for c in cells))

    def print(self):
        sections = []
        for r in self.rows:
            if r[0] == "#":
                sections.append((r[1], []))
            else:
                sections[-1][1].append(r)
        for title, rows in sections:
            print(f"\n{title}")
            widths = [max(len(r[i]) for r in rows if i < len(r)) for i in range(max(map(len, rows)))]
            for r in rows:
                print("  " + "  ".join(c.ljust(widths[i]) if i == 0 else c.rjust(widths[i])
                                       for i, c in enumerate(r)))


def saved_benchmarks(path):
    """The results of a Google Benchmark JSON file, by name; empty when there is none."""
    if not path.exists():
        return {}
    benches = json.loads(path.read_text()).get("benchmarks", [])
    return {b["name"].split("/iterations:")[0]: b for b in benches
            if not b.get("error_occurred") and b.get("run_type", "iteration") == "iteration"}


def memory_report(path):
    """(layout, results by name) from the JSON document of a memory_report run, or None without one."""
    if not path or not Path(path).exists():
        return None
    doc = json.loads(Path(path).read_text())
    layout = f"{doc['layout']['pointer_bits']}-bit {doc['layout']['system']}"
    return layout, {doc["name"]: doc["counters"]}


def memory_table(table, layouts):
    """Adds the memory section, one row per layout and size, from (layout, results by name) pairs."""
    table.section("Memory held after a user type catalogue load (bytes per entry: records, their attribute "
                  "storage, entry lists, other)")
    table.row("layout", "entries", "file bytes/entry", "held/entry", "per file byte", "heap per file byte",
              "record object", "records", "attributes", "entry lists", "other", "allocs/entry")
    for layout, results in layouts:
        for name, bench in sorted(results.items()):
            if not name.startswith("memory/user_type_catalogue/"):
                continue
            n = name.rsplit("/", 1)[1]
            per = float(n)
            made = bench.get("allocations_per_entry", 0.0)
            table.row(layout, n, f"{bench['file_bytes'] / per:.1f}", f"{bench['bytes_per_entry']:.0f}",
                      f"{bench['bytes_per_file_byte']:.2f}", f"{bench['heap_per_file_byte']:.2f}",
                      f"{bench.get('record_object_size', 0):.0f} B",
                      f"{bench['record_bytes_per_entry']:.0f}", f"{bench['attribute_storage_per_entry']:.0f}",
                      f"{bench['entry_list_bytes_per_entry']:.0f}", f"{bench['other_bytes_per_entry']:.0f}",
                      f"{made:.1f}" if made > 0 else "-")


def memory_rows(results):
    """The memory results among a run's results."""
    return [b for name, b in results.items() if name.startswith("memory/user_type_catalogue/")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--brief", action="store_true", help="brief run, as CI does (noisy figures)")
    parser.add_argument("--build", default=str(ROOT / "build" / "bench"), help="build folder (default build/bench)")
    parser.add_argument("--filter", help="--benchmark_filter for every binary")
    parser.add_argument("--min-time", help="--benchmark_min_time for every binary")
    parser.add_argument("--windows-report",
                        default=str(ROOT / "build" / "windows" / "bench" / "results" / "memory_report.json"),
                        help="memory_report's JSON from the Windows leg: the 32-bit memory figures")
    parser.add_argument("--native-report",
                        help="with --memory-table: memory_report's JSON of this machine, in place of the figures "
                             "of the last run in <build>/results")
    parser.add_argument("--memory-table", action="store_true",
                        help="run nothing: print the memory figures of this machine (--native-report, or the last "
                             "run in <build>/results) beside those of the Windows leg")
    args = parser.parse_args()
    windows = memory_report(args.windows_report)
    if args.memory_table:
        native = memory_report(args.native_report) or \
            ("64-bit Linux", saved_benchmarks(Path(args.build) / "results" / "bench_memory.json"))
        table = Table()
        memory_table(table, [native] + ([windows] if windows else []))
        table.print()
        return
    if args.brief and args.min_time is None:
        args.min_time = "0.01"

    args.build = Path(args.build).resolve()
    results = {}
    errors = []
    for path in programs(args.build):
        for bench in run(path, args):
            if bench.get("error_occurred"):
                errors.append(f"{bench['name']}: {bench.get('error_message', '')}")
                continue
            if bench.get("run_type", "iteration") == "iteration":
                results[bench["name"].split("/iterations:")[0]] = bench

    ratios = {}  # goal name -> worst ratio over the sizes and cases

    def worst(goal, value):
        ratios[goal] = max(ratios.get(goal, 0.0), value)

    def sizes(pattern):
        """Sizes n for which some benchmark name matches pattern (a regex with {n})."""
        found = set()
        for name in list(results) + [e.split(":")[0] for e in errors]:
            m = re.fullmatch(pattern.replace("{n}", r"(\d+)"), name.split("/iterations:")[0])
            if m:
                found.add(int(m.group(1)))
        return sorted(found)

    def cell_time(bench, per=1):
        return fmt_time(ns(bench) / per) if bench else "-"

    def cell_ratio(a, b, digits=2):
        return f"{ns(a) / ns(b):.{digits}f}" if a and b else "-"

    def cell_mbs(bench):
        return f"{bench['bytes_per_second'] / 1e6:.1f}" if bench else "-"

    def cell_per(bench, n):
        return f"{ns(bench) / n:.0f}" if bench else "-"

    table = Table()

    table.section("Catalogue load, end to end (library: search path, reader, key parser, registration)")
    table.row("entries", "library", "ns/entry", "MB/s", "inih", "ns/entry", "MB/s", "plain read", "lib/inih",
              "lib/read")
    for n in sizes(r"load/\w+/{n}"):
        lib, ini, raw = (results.get(f"load/{s}/{n}") for s in ("library", "inih", "plain_read"))
        table.row(n, cell_time(lib), cell_per(lib, n), cell_mbs(lib), cell_time(ini), cell_per(ini, n),
                  cell_mbs(ini), cell_time(raw), cell_ratio(lib, ini), cell_ratio(lib, raw, 1))
        if lib and ini:
            worst("load", ns(lib) / ns(ini))

    table.section("Reader alone (LoadRscCatalog, GetCatalogKeys, GetCatalogRsc per key)")
    table.row("entries", "library", "ns/entry", "MB/s", "inih", "ns/entry", "MB/s", "lib/inih")
    for n in sizes(r"reader/\w+/{n}"):
        lib, ini = results.get(f"reader/library/{n}"), results.get(f"reader/inih/{n}")
        table.row(n, cell_time(lib), cell_per(lib, n), cell_mbs(lib), cell_time(ini), cell_per(ini, n),
                  cell_mbs(ini), cell_ratio(lib, ini))
        if lib and ini:
            worst("reader", ns(lib) / ns(ini))

    table.section("Late type lookup after load (per call; hash map = find and copy of the text)")
    table.row("entries", "case", "library", "hash map", "find only", "lib/map", "lib/find")
    for n in sizes(r"late_type/\w+/\w+/{n}"):
        for case in ("hit", "miss"):
            lib = results.get(f"late_type/library/{case}/{n}")
            peer = results.get(f"late_type/hash_map/{case}/{n}")
            find = results.get(f"late_type/hash_map_find_only/{case}/{n}")
            table.row(n, case, cell_time(lib), cell_time(peer), cell_time(find), cell_ratio(lib, peer),
                      cell_ratio(lib, find))
            if lib and peer:
                worst("late_type", ns(lib) / ns(peer))

    table.section("getUserTypeKbeInstance per call (a scan over the records)")
    table.row("entries", "first", "middle", "last", "miss", "ns/record (miss)")
    for n in sizes(r"kbe_instance/\w+/{n}"):
        places = [results.get(f"kbe_instance/{p}/{n}") for p in ("first", "middle", "last", "miss")]
        miss = places[-1]
        table.row(n, *(cell_time(b) for b in places), f"{ns(miss) / n:.2f}" if miss else "-")

    table.section("Alias through the message catalogue (per call)")
    table.row("case", "library", "dgettext", "lib/dgettext")
    for case in ("hit", "miss"):
        lib, peer = results.get(f"alias/library/{case}"), results.get(f"alias/dgettext/{case}")
        table.row(case, cell_time(lib), cell_time(peer), cell_ratio(lib, peer))
        if lib and peer:
            worst("alias", ns(lib) / ns(peer))

    memory_table(table, [("64-bit Linux", results)] + ([windows] if windows else []))
    for bench in memory_rows(results):
        worst("memory", bench["bytes_per_file_byte"])

    table.section("Goals (worst case over sizes and cases)")
    table.row("goal", "measured", "verdict")
    for label, key, limit in GOALS:
        if key in ratios:
            table.row(label, f"{ratios[key]:.2f}", "met" if ratios[key] <= limit else "NOT MET")
        else:
            table.row(label, "-", "not measured")
    table.print()
    if errors:
        print("\nBenchmarks that could not run:")
        for e in errors:
            print("  " + e)
    if args.brief:
        print("\n(brief run: figures are indicative only)")


if __name__ == "__main__":
    main()
