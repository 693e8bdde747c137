#!/usr/bin/env bash
# Runs the diagram benchmarks and prints each document build as a share of rendering that document.
set -euo pipefail
build_dir=$(realpath "$1")
bench="$build_dir/bin/diagrams_bench"
if [ ! -x "$bench" ]; then
  echo "diagrams_bench is not built in $build_dir"
  exit 0
fi
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_out="$json" --benchmark_out_format=json
/usr/bin/python3 - "$json" <<'PY'
import json, sys
# Names may carry a suffix such as "/iterations:3"; CPU time is steadier on a shared machine.
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for doc in ("Igx", "Vexa"):
    build, render = runs[f"BM_{doc}_Build"], runs[f"BM_{doc}_Render"]
    ratio = build["cpu_time"] / render["cpu_time"]
    print(f"{doc}: build {build['cpu_time']:.2f} ms CPU ({int(build['chars'])} chars), "
          f"render at 500 x 1400 {render['cpu_time']:.2f} ms CPU, build/render = {ratio:.3f}")
PY
