#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Statistics of 100 000 rows: the median CPU time of several runs of each step (on a shared machine the
# wall time waits for the processor), and the whole recomputation as a share of the 100 ms a change may
# take and as a multiple of sorting the four measures once.
set -euo pipefail
build_dir=$(realpath "$1")
bench="$build_dir/bin/statistics_bench"
if [ ! -x "$bench" ]; then
  echo "statistics_bench is not built (cmake --build $build_dir --target statistics_bench)"
  exit 0
fi
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_repetitions="${RUNS:-7}" --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json >/dev/null
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = {b["run_name"]: b["cpu_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
labels = {"BM_ReadRows": "table read into statistics rows", "BM_Figures": "every figure, ROC and intervals",
          "BM_TableToStatistics": "both, as the page after a change", "BM_SortFourMeasures": "peer: sorting four measures",
          "BM_PairedTestAndGroups": "paired DeLong test and Kruskal-Wallis", "BM_YoudenBootstrap": "Youden bootstrap, 2000 x 1000 values"}
print("statistics of 100 000 rows in four groups, median CPU time:")
for name, label in labels.items():
    print(f"  {label:<36}{runs[name]:8.1f} ms")
whole = runs["BM_TableToStatistics"]
print(f"recomputation: {whole:.1f} ms = {whole:.0f} % of the 100 ms target, "
      f"{whole / runs['BM_SortFourMeasures']:.1f}x sorting the four measures")
boot = runs["BM_YoudenBootstrap"]
print(f"bootstrap: {boot:.0f} ms = {boot / 10:.0f} % of the 1 s target")
PY
