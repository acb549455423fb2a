#!/usr/bin/env bash
# Whole-process cost of "plmusertype check" over many roots, with hyperfine.
#
#   bash bench/tool/check-roots.sh TOOL [ROOTS] [RUNS]     (defaults: 10000 roots, 5 runs)
#
# Writes ROOTS roots, each with a PLMUserType.rsc of one entry, a late type, an
# untranslated and a French message, the last root being the first one again
# through a symbolic link (so that check has a root given twice to find), and
# times "check" over all of them given with --root. The figures are read, not
# asserted: this is a measurement, not a test.
set -euo pipefail

tool="$(realpath "${1:?usage: check-roots.sh TOOL [ROOTS] [RUNS]}")"
roots="${2:-10000}"
runs="${3:-5}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$work"
python3 - "$roots" <<'PY'
import os, sys
n = int(sys.argv[1])
for i in range(n):
    r = f"r{i}/resources"
    os.makedirs(f"{r}/plmusertype")
    os.makedirs(f"{r}/msgcatalog/fr")
    with open(f"{r}/plmusertype/PLMUserType.rsc", "w") as f:
        f.write(f'Part__Mech.Material.M{i}.Type.X = "UT{i}";\n')
    with open(f"{r}/plmusertype/PLMLateTypeToUserType.rsc", "w") as f:
        f.write(f'LATE_{i} = "UT{i}";\n')
    with open(f"{r}/msgcatalog/PLMUserType.msg", "w") as f:
        f.write(f'UT{i} = "User type {i}";\n')
    with open(f"{r}/msgcatalog/fr/PLMUserType.msg", "w") as f:
        f.write(f'UT{i} = "Type {i}";\n')
os.symlink("r0", "again")
with open("args", "w") as f:
    for i in range(n):
        f.write(f"--root\nr{i}\n")
    f.write("--root\nagain\n")
PY
# hyperfine runs the command through no shell, so the arguments go in a file
# read by xargs.
echo "check over $((roots + 1)) roots (one of them given twice):"
hyperfine --warmup 1 --runs "$runs" -N --ignore-failure \
    "xargs -d '\n' -a args $tool check" 2>&1
/usr/bin/time -f 'peak resident set: %M KiB, wall %e s' xargs -d '\n' -a args "$tool" check >/dev/null 2>time.txt || true
tail -1 time.txt
