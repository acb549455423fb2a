#!/usr/bin/env python3
"""Whole-process cost of plmusertype snapshot and diff on large installations.

Usage: bench/tool/snapshot-diff.py [--tool PATH] [--entries N] [--languages N] [--runs N] [--keep DIR]

Writes two installations ("old" and "new") of N user type entries, N late
types and, for the untranslated messages and each of the languages, N
messages (the new one differs in 1 % of each). Then, every run a fresh
process under /usr/bin/time -v:

  snapshot old    plmusertype snapshot --root old > old.json
  snapshot new    the same for new
  diff files      plmusertype diff old.json new.json
  diff roots      plmusertype diff --old-root old --new-root new

and reports the median wall time and the largest peak resident size (maximum
resident set size) of each, next to the catalogue bytes of one side and of
both. Goals: a snapshot under 2 s and 3x the bytes of its side; a diff (which
holds both sides) under 2 x 2 s and 3x the bytes of both sides.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

LANGUAGES = ["fr", "de", "it", "es", "ja", "pt", "nl", "sv"]


def write_side(root, entries, languages, changed):
    """changed: whether this is the new side (1 % of every catalogue differs)."""
    catalogue = root / "resources" / "plmusertype"
    messages = root / "resources" / "msgcatalog"
    catalogue.mkdir(parents=True)
    size = 0

    def differs(i):
        return changed and i % 100 == 7

    lines = []
    for i in range(entries):
        finish = "Matt" if differs(i) else "Gloss"
        lines.append(f"Part__Mech{i % 97}.Material.M{i}.Finish.{finish}.Type.X = \"UT{i}\";\n")
    text = "".join(lines).encode()
    (catalogue / "PLMUserType.rsc").write_bytes(text)
    size += len(text)
    lines = [f"LATE_{i} = \"UT{(i + 1) % entries if differs(i) else i}\";\n" for i in range(entries)]
    text = "".join(lines).encode()
    (catalogue / "PLMLateTypeToUserType.rsc").write_bytes(text)
    size += len(text)
    for language in [""] + languages:
        folder = messages / language if language else messages
        folder.mkdir(parents=True, exist_ok=True)
        word = language or "plain"
        lines = [f"UT{i} = \"{word} text {'changed ' if differs(i) else ''}{i}\";\n"
                 for i in range(entries) if not (changed and language and i % 100 == 13)]
        text = "".join(lines).encode()
        (folder / "PLMUserType.msg").write_bytes(text)
        size += len(text)
    return size


def run(command, stdout, cwd):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, cwd=cwd, stdout=stdout,
                            stderr=subprocess.PIPE, text=True)
    wall = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", result.stderr)
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
    if wall is None or rss is None:
        sys.exit("cannot read /usr/bin/time's report:\n" + result.stderr)
    seconds = int(wall.group(1) or 0) * 3600 + int(wall.group(2)) * 60 + float(wall.group(3))
    return result.returncode, seconds, int(rss.group(1)) * 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default="build/gcc/bin/plmusertype")
    parser.add_argument("--entries", type=int, default=100_000)
    parser.add_argument("--languages", type=int, default=5)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keep", help="write the installations here and keep them")
    args = parser.parse_args()
    tool = str(Path(args.tool).resolve())
    work = Path(args.keep) if args.keep else Path(tempfile.mkdtemp(prefix="zor-bench-tool-"))
    try:
        languages = LANGUAGES[: args.languages]
        if not (work / "old").exists():
            old_bytes = write_side(work / "old", args.entries, languages, False)
            new_bytes = write_side(work / "new", args.entries, languages, True)
        else:
            old_bytes = sum(p.stat().st_size for p in (work / "old").rglob("*") if p.is_file())
            new_bytes = sum(p.stat().st_size for p in (work / "new").rglob("*") if p.is_file())
        cases = [
            ("snapshot old", [tool, "snapshot", "--root", "old"], "old.json", old_bytes, (0,)),
            ("snapshot new", [tool, "snapshot", "--root", "new"], "new.json", new_bytes, (0,)),
            ("diff files", [tool, "diff", "old.json", "new.json"], None, old_bytes + new_bytes, (1,)),
            ("diff roots", [tool, "diff", "--old-root", "old", "--new-root", "new"], None, old_bytes + new_bytes,
             (1,)),
        ]
        print(f"{args.entries} entries, {args.languages} languages; catalogue bytes: old {old_bytes}, "
              f"new {new_bytes}")
        print(f"{'case':<14} {'wall s':>8} {'peak MiB':>9} {'peak / bytes':>13}")
        for name, command, output, size, statuses in cases:
            walls = []
            peak = 0
            for _ in range(args.runs):
                with open(work / output, "w") if output else open(os.devnull, "w") as out:
                    status, wall, rss = run(command, out, work)
                if status not in statuses:
                    sys.exit(f"{name}: exit status {status}")
                walls.append(wall)
                peak = max(peak, rss)
            print(f"{name:<14} {statistics.median(walls):>8.2f} {peak / 2**20:>9.1f} {peak / size:>13.2f}")
        if output := work / "old.json":
            print(f"snapshot size: {output.stat().st_size} bytes")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
