#!/usr/bin/env bash
# Runs the report benchmark and prints the report of case 5 against rendering its Ig(X) diagram.
set -euo pipefail
build_dir=$(realpath "$1")
bench="$build_dir/bin/report_bench"
if [ ! -x "$bench" ]; then
  echo "report_bench is not built in $build_dir"
  exit 0
fi
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_out="$json" --benchmark_out_format=json
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
peer = runs["BM_Igx_Render_Peer"]["cpu_time"]
for name in ("BM_Report_Pdf_Case5", "BM_Report_Pages_300dpi_Case5"):
    t = runs[name]["cpu_time"]
    print(f"{name}: {t:.1f} ms CPU, {t / peer:.2f} x rendering the Ig(X) diagram at 500 x 1400 ({peer:.1f} ms)")
PY
