#!/usr/bin/env bash
# Whole-process cost of "plmusertype paths" over many roots and a long LANGUAGE,
# beside the library's own first alias over the same installation: hyperfine
# medians, and the system calls per root (strace -c), which say where time goes
# when the figures differ.
#
#   bash bench/tool/paths-roots.sh BUILD_DIR [ROOTS] [LANGUAGES] [RUNS]
#                                  (defaults: 10001 roots, 2000 languages, 10 runs)
#
# BUILD_DIR holds bin/plmusertype and bin/alias_fresh_process_scenarios
# (-DZOR_BUILD_BENCH=ON). The installation is the one of
# tests/tools/measure-tool-scaling: every root has a message folder and no
# catalogue folder, one root has the last language's messages. strace and
# hyperfine are used when installed. The figures are read, not asserted: this
# is a measurement, not a test.
set -euo pipefail

bdir="$(cd "${1:?usage: paths-roots.sh BUILD_DIR [ROOTS] [LANGUAGES] [RUNS]}" && pwd)"
roots="${2:-10001}"
languages="${3:-2000}"
runs="${4:-10}"
tool="$bdir/bin/plmusertype"
driver="$bdir/bin/alias_fresh_process_scenarios"
[[ -x $tool ]] || { echo "paths-roots: $tool not built" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - "$roots" "$languages" <<'PY'
import os, sys
roots, languages = int(sys.argv[1]), int(sys.argv[2])
for i in range(roots):
    os.makedirs(f"r{i}/resources/msgcatalog", exist_ok=True)
found = f"r{roots // 2}/resources/msgcatalog/fr"
os.makedirs(found, exist_ok=True)
with open(f"{found}/PLMUserType.msg", "w") as f:
    f.write('Bolt = "Boulon";\n')
with open("install-path", "w") as f:
    f.write(";".join(f"r{i}" for i in range(roots)))
with open("language", "w") as f:
    f.write(":".join([f"l{i}" for i in range(languages - 1)] + ["fr"]))
PY

# One environment value may hold at most 128 KiB: the roots are short and relative.
cat >run <<EOF
#!/usr/bin/env bash
cd "$work"
exec env -u ADL_ODT_IN -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 "ZORInstallPath=\$(cat install-path)" \
  "LANGUAGE=\$(cat language)" "\$@"
EOF
chmod +x run

cases=()
[[ -x $driver ]] && cases+=("library first GetAlias|$driver first-alias")
cases+=("paths|$tool paths" "paths --json|$tool paths --json" "alias|$tool alias Bolt" "messages|$tool messages")

echo "$languages languages x $roots roots"
if command -v strace >/dev/null; then
  echo "system calls (strace -c -f), in all and per root:"
  for entry in "${cases[@]}"; do
    label="${entry%%|*}"
    # shellcheck disable=SC2086  # the command is words
    strace -c -f -o "$work/strace" ./run ${entry#*|} >/dev/null 2>&1 || true
    # The wrapper's own calls (bash, env, cat) are in the total; they are the same for every case.
    awk -v label="$label" -v roots="$roots" '$NF == "total" {printf "  %-24s %9d calls  %6.1f per root\n", label, $4, $4 / roots}' \
      "$work/strace"
  done
fi
if command -v hyperfine >/dev/null; then
  args=()
  for entry in "${cases[@]}"; do args+=(-n "${entry%%|*}" "$work/run ${entry#*|}"); done
  hyperfine -N -w 2 -r "$runs" --export-json "$work/times.json" "${args[@]}" >/dev/null 2>&1
  echo "wall time (hyperfine, $runs runs):"
  python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = next((r["median"] for r in results if r["command"].startswith("library")), None)
for r in results:
    ratio = f"  {r['median'] / base:4.2f}x the library" if base else ""
    print(f"  {r['command']:<24} median {r['median'] * 1e3:7.1f} ms  (user {r['user'] * 1e3:6.1f}, system {r['system'] * 1e3:6.1f}){ratio}")
PY
fi
echo "peak memory (/usr/bin/time -v):"
for entry in "${cases[@]}"; do
  # shellcheck disable=SC2086
  /usr/bin/time -v -o "$work/time" ./run ${entry#*|} >/dev/null 2>&1 || true
  printf '  %-24s %8s KiB\n' "${entry%%|*}" "$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time")"
done
