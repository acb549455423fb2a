#!/usr/bin/env python3
"""The whole-process comparison: what a host pays for the first call, against inih.

Usage: scripts/bench-process.py [--build DIR] [--sizes N,N,...] [--runs N] [--cpu N] [--brief]
                               [--shapes S,S,...] [--variant LABEL=LIBDIR ...]

For each catalogue size, process_catalogue (bench/process/) writes an
installation with a generated user type catalogue and the same entries as an
INI file. Then every side runs as a fresh process, one after the other, on one
core (this script pins itself, and its children inherit it), for --runs rounds
after one warm-up round; the order of the sides rotates from round to round:

  library     process_library: starts, calls getUserTypeKbeInstance once on the
              last user type of the scan (the first call loads the catalogue),
              exits normally, so the library's unload is part of the run;
  quick-exit  the same, but _exit(0) right after the call (no unload);
  no-call     the library's process without the call (start and exit only);
  inih        process_inih: inih parses the INI file and keeps a copy of every
              key and value;
  read/mmap   process_floor: reads (or maps) the catalogue file and counts ';'.

A run is timed from spawn to reap on CLOCK_MONOTONIC; each driver also prints
when its work ended and its peak resident size (VmHWM). Reported per size:
medians of the wall times, the median of the per-round ratios library / inih,
the peak RSS of each, the load (spawn to the end of the call), what follows the
call, and the library's unload (what follows the call in a normal run minus in
a quick-exit run, i.e. the destructors, not the kernel's release of the pages).
Goals: library / inih <= 1.0, peak RSS <= 1.5 x inih, unload <= 5 % of the load.
The figures also go to <build>/results/process.json.

With --shapes, each named shape is measured instead, library against its peer
only (alternating, pinned, median of the per-round ratios):

  standard  the entries above;
  long      texts of about 500 bytes, 12 attribute pairs (peer: process_lines,
            a line reader without inih's 200-byte line limit);
  keys      every entry its own index key;
  late      a late type catalogue, asked once by getUserType;
  roots     five roots of entries/5 each, 40 % of all entries overridden (the
            peer parses the five INI files and keeps every pair);
  twice     the standard entries, getUserTypeKbeInstance asked twice: reported
            as what the second lookup adds to the once-asked process.

--variant LABEL=LIBDIR adds a library side that runs the same driver against
the shared libraries in LIBDIR (LD_LIBRARY_PATH), e.g. a build of another
branch; the library of --build is the side "branch". Figures go to
<build>/results/process-shapes.json.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SIZES = [10_000, 100_000, 1_000_000]
SIDES = ["library", "quick-exit", "no-call", "inih", "read", "mmap"]

GOAL_TIME = 1.0      # library process / inih process
GOAL_RSS = 1.5       # library peak RSS / inih peak RSS
GOAL_TEARDOWN = 0.05  # library unload / load


def drivers(build):
    listing = build / "bench" / "process" / "drivers.txt"
    if not listing.exists():
        sys.exit(f"bench-process: {listing} missing: build with -DZOR_BUILD_BENCH=ON and inih installed")
    found = dict(line.split("=", 1) for line in listing.read_text().splitlines() if "=" in line)
    for name in ("process_library", "process_inih", "process_lines", "process_floor", "process_catalogue"):
        if not Path(found.get(name, "")).exists():
            sys.exit(f"bench-process: {name} is not built (listed in {listing})")
    return found


def prepare(found, folder, entries):
    """Writes the data for one size unless the generator is older than it."""
    last = folder / "last-user-type.txt"
    generator = Path(found["process_catalogue"])
    if not last.exists() or last.stat().st_mtime < generator.stat().st_mtime:
        print(f"bench-process: generating {entries} entries in {folder}", file=sys.stderr, flush=True)
        subprocess.run([str(generator), str(entries), str(folder)], check=True)
    return last.read_text()


def command(found, side, folder, user_type):
    rsc = str(folder / "root" / "resources" / "plmusertype" / "PLMUserType.rsc")
    library = [found["process_library"], user_type]
    return {
        "library": library,
        "quick-exit": library + ["--quick-exit"],
        "no-call": library + ["--no-call"],
        "inih": [found["process_inih"], str(folder / "entries.ini")],
        "read": [found["process_floor"], rsc],
        "mmap": [found["process_floor"], rsc, "--mmap"],
    }[side]


def run_once(argv, env):
    """One fresh process: wall ns, ns after its work ended, peak RSS KiB, minor faults."""
    with tempfile.TemporaryFile() as out:
        start = time.monotonic_ns()
        pid = os.posix_spawn(argv[0], argv, env,
                             file_actions=[(os.POSIX_SPAWN_DUP2, out.fileno(), 1)])
        _, status, usage = os.wait4(pid, 0)
        end = time.monotonic_ns()
        out.seek(0)
        report = out.read().decode(errors="replace")
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench-process: {' '.join(argv)} failed (status {os.waitstatus_to_exitcode(status)}): {report}")
    fields = dict(item.split("=", 1) for item in report.split() if "=" in item)
    done = int(fields["done_ns"])
    return {"wall": end - start, "work": done - start, "after": end - done,
            "peak_kib": int(fields["peak_rss_kib"]), "faults": usage.ru_minflt}


def measure(found, folder, entries, runs):
    user_type = prepare(found, folder, entries)
    env = {k: v for k, v in os.environ.items() if k not in ("ADL_ODT_IN", "ZORInstallPath")}
    env["ZORInstallPath"] = str(folder / "root")
    samples = {side: [] for side in SIDES}
    for round_ in range(runs + 1):  # round 0 warms the page cache and is dropped
        order = SIDES[round_ % len(SIDES):] + SIDES[:round_ % len(SIDES)]
        for side in order:
            sample = run_once(command(found, side, folder, user_type), env)
            if round_ > 0:
                samples[side].append(sample)
    med = {side: {key: statistics.median(s[key] for s in samples[side]) for key in samples[side][0]}
           for side in SIDES}
    ratios = [lib["wall"] / ini["wall"] for lib, ini in zip(samples["library"], samples["inih"])]
    unload = med["library"]["after"] - med["quick-exit"]["after"]
    return {
        "entries": entries,
        "file_bytes": (folder / "root" / "resources" / "plmusertype" / "PLMUserType.rsc").stat().st_size,
        "runs": runs,
        "medians": med,
        "library_over_inih": statistics.median(ratios),
        "read_over_inih": med["read"]["wall"] / med["inih"]["wall"],
        "mmap_over_inih": med["mmap"]["wall"] / med["inih"]["wall"],
        "rss_over_inih": med["library"]["peak_kib"] / med["inih"]["peak_kib"],
        "load_ns": med["library"]["work"],
        "after_call_ns": med["library"]["after"],
        "unload_ns": unload,
        "unload_share": unload / med["library"]["work"],
    }


def ms(ns):
    return f"{ns / 1e6:.1f}" if ns >= 1e6 else f"{ns / 1e6:.2f}"


def mib(kib):
    return f"{kib / 1024:.1f}"


def verdict(ok):
    return "met" if ok else "NOT MET"


def print_table(results, cpu):
    rows = [("entries", "library ms", "inih ms", "lib/inih", "read/inih", "mmap/inih",
             "peak RSS lib/inih MiB", "faults lib/inih", "no-call ms", "load ms", "after call ms",
             "unload ms", "unload/load")]
    for r in results:
        m = r["medians"]
        rows.append((f"{r['entries']:,}", ms(m["library"]["wall"]), ms(m["inih"]["wall"]),
                     f"{r['library_over_inih']:.2f}", f"{r['read_over_inih']:.2f}", f"{r['mmap_over_inih']:.2f}",
                     f"{mib(m['library']['peak_kib'])} / {mib(m['inih']['peak_kib'])} ({r['rss_over_inih']:.1f}x)",
                     f"{m['library']['faults']:.0f} / {m['inih']['faults']:.0f}", ms(m["no-call"]["wall"]),
                     ms(r["load_ns"]), ms(r["after_call_ns"]), ms(r["unload_ns"]),
                     f"{100 * r['unload_share']:.1f} %"))
    runs = results[0]["runs"] if results else 0
    print(f"\nWhole process, a fresh process per run on CPU {cpu} (median of {runs} alternating runs; "
          "lib/inih is the median of the per-round ratios)")
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for row in rows:
        print("  " + "  ".join(c.ljust(widths[i]) if i == 0 else c.rjust(widths[i]) for i, c in enumerate(row)))

    goals = [
        (f"whole process <= {GOAL_TIME:.1f} x inih process", "library_over_inih", GOAL_TIME, "{:.2f}"),
        (f"peak RSS <= {GOAL_RSS:.1f} x inih", "rss_over_inih", GOAL_RSS, "{:.2f}"),
        (f"library unload <= {100 * GOAL_TEARDOWN:.0f} % of the load", "unload_share", GOAL_TEARDOWN, "{:.1%}"),
    ]
    print("\nWhole-process goals (every size)")
    glines = [("goal", "worst", "at", "verdict")]
    for label, key, limit, form in goals:
        if not results:
            glines.append((label, "-", "-", "not measured"))
            continue
        worst = max(results, key=lambda r: r[key])
        glines.append((label, form.format(worst[key]), f"{worst['entries']:,}", verdict(worst[key] <= limit)))
    widths = [max(len(row[i]) for row in glines) for i in range(4)]
    for row in glines:
        print("  " + "  ".join(c.ljust(widths[i]) if i == 0 else c.rjust(widths[i]) for i, c in enumerate(row)))


SHAPES = ["standard", "long", "keys", "late", "roots", "twice"]


def prepare_shape(found, folder, entries, shape):
    """Writes the data of one shape and size unless the generator is newer; returns run.txt's fields."""
    run = folder / "run.txt"
    generator = Path(found["process_catalogue"])
    if not run.exists() or run.stat().st_mtime < generator.stat().st_mtime:
        print(f"bench-process: generating {shape} with {entries} entries in {folder}", file=sys.stderr, flush=True)
        subprocess.run([str(generator), str(entries), str(folder), shape], check=True)
    return dict(line.split("=", 1) for line in run.read_text().splitlines() if "=" in line)


def measure_shape(found, build, shape, entries, runs, variants):
    data_shape = "standard" if shape == "twice" else shape
    folder = build / "process-data" / data_shape / str(entries)
    info = prepare_shape(found, folder, entries, data_shape)
    base_env = {k: v for k, v in os.environ.items() if k not in ("ADL_ODT_IN", "ZORInstallPath", "LD_LIBRARY_PATH")}
    base_env["ZORInstallPath"] = info["install_path"]
    library = [found["process_library"], info["ask"]] + (["--late"] if info["call"] == "late" else [])
    sides = {}
    for label, libdir in variants:
        env = dict(base_env)
        if libdir:
            env["LD_LIBRARY_PATH"] = libdir
        sides[label] = (library, env)
        if shape == "twice":
            sides[label + " twice"] = (library + ["--twice"], env)
    peer = found["process_lines"] if info["peer"] == "lines" else found["process_inih"]
    sides["peer"] = ([peer] + info["ini"].split(";"), base_env)
    names = list(sides)
    samples = {name: [] for name in names}
    for round_ in range(runs + 1):
        order = names[round_ % len(names):] + names[:round_ % len(names)]
        for name in order:
            argv, env = sides[name]
            sample = run_once(argv, env)
            if round_ > 0:
                samples[name].append(sample)
    med = {name: {key: statistics.median(s[key] for s in samples[name]) for key in samples[name][0]} for name in names}
    ratios = {name: statistics.median(a["wall"] / b["wall"] for a, b in zip(samples[name], samples["peer"]))
              for name in names if name != "peer"}
    result = {"shape": shape, "entries": entries, "runs": runs, "peer": info["peer"], "medians": med,
              "over_peer": ratios,
              "rss_over_peer": {name: med[name]["peak_kib"] / med["peer"]["peak_kib"] for name in names}}
    if shape == "twice":
        result["second_lookup_adds"] = {
            label: statistics.median(t["wall"] / o["wall"] - 1 for t, o in zip(samples[label + " twice"], samples[label]))
            for label, _ in variants}
    return result


def print_shapes(results, cpu):
    rows = [("shape", "entries", "side", "ms", "side/peer", "peak MiB", "RSS/peer", "2nd lookup adds")]
    for r in results:
        m = r["medians"]
        for name in m:
            adds = r.get("second_lookup_adds", {}).get(name)
            rows.append((r["shape"], f"{r['entries']:,}", name if name != "peer" else f"peer ({r['peer']})",
                         ms(m[name]["wall"]), f"{r['over_peer'][name]:.2f}" if name in r["over_peer"] else "-",
                         mib(m[name]["peak_kib"]), f"{r['rss_over_peer'][name]:.2f}",
                         f"{100 * adds:+.1f} %" if adds is not None else ""))
    runs = results[0]["runs"] if results else 0
    print(f"\nWhole process by shape, a fresh process per run on CPU {cpu} (median of {runs} alternating runs; "
          "side/peer is the median of the per-round ratios)")
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for row in rows:
        print("  " + "  ".join(c.ljust(widths[i]) if i < 3 else c.rjust(widths[i]) for i, c in enumerate(row)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "bench"), help="build folder (default build/bench)")
    parser.add_argument("--sizes", help="comma-separated entry counts (default 10000,100000,1000000)")
    parser.add_argument("--runs", type=int, help="measured rounds per size (default 12, at least 1)")
    parser.add_argument("--cpu", type=int, help="core to run on (default: the last one this process may use)")
    parser.add_argument("--brief", action="store_true", help="10,000 entries, 3 rounds: only shows that it runs")
    parser.add_argument("--shapes", help=f"comma-separated shapes to compare with their peers ({','.join(SHAPES)})")
    parser.add_argument("--variant", action="append", default=[],
                        help="LABEL=LIBDIR: a further library side using the shared libraries in LIBDIR")
    args = parser.parse_args()
    sizes = [int(s.replace("_", "")) for s in args.sizes.split(",")] if args.sizes else (
        [10_000] if args.brief else SIZES)
    runs = args.runs if args.runs is not None else (3 if args.brief else 12)
    if runs < 1 or any(n < 1 for n in sizes):
        sys.exit("bench-process: --runs and --sizes must be positive")

    build = Path(args.build).resolve()
    found = drivers(build)
    cpu = args.cpu if args.cpu is not None else max(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {cpu})

    if args.shapes:
        shapes = args.shapes.split(",")
        if any(shape not in SHAPES for shape in shapes):
            sys.exit(f"bench-process: --shapes takes {','.join(SHAPES)}")
        variants = [("branch", "")] + [tuple(v.split("=", 1)) for v in args.variant]
        results = []
        for shape in shapes:
            for entries in sizes:
                print(f"bench-process: {shape}, {entries} entries, {runs} rounds", file=sys.stderr, flush=True)
                results.append(measure_shape(found, build, shape, entries, runs, variants))
                print_shapes(results[-1:], cpu)
        out = build / "results"
        out.mkdir(parents=True, exist_ok=True)
        (out / "process-shapes.json").write_text(json.dumps({"cpu": cpu, "results": results}, indent=1))
        print_shapes(results, cpu)
        return

    results = []
    for entries in sizes:
        print(f"bench-process: {entries} entries, {runs} rounds", file=sys.stderr, flush=True)
        results.append(measure(found, build / "process-data" / str(entries), entries, runs))
    out = build / "results"
    out.mkdir(parents=True, exist_ok=True)
    (out / "process.json").write_text(json.dumps({"cpu": cpu, "results": results}, indent=1))
    print_table(results, cpu)
    if args.brief:
        print("\n(brief run: figures are indicative only)")


if __name__ == "__main__":
    main()
