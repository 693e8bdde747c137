#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the report benchmark and prints the report of case 5 against rendering its Ig(X) diagram.
source "$(dirname "$0")/../run_bench.sh" "$1"
run_bench report_bench
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
peer = runs["BM_Igx_Render_Peer"]["cpu_time"]
for name in ("BM_Report_Pdf_Case5", "BM_Report_Letter_Case5"):
    t = runs[name]["cpu_time"]
    print(f"{name}: {t:.1f} ms CPU, {t / peer:.2f} x rendering the Ig(X) diagram at 500 x 1400 ({peer:.1f} ms)")
PY
