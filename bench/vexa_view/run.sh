#!/usr/bin/env bash
# Runs the painted VEXA diagram benchmarks and prints each figure as a share of librsvg's work.
source "$(dirname "$0")/../run_bench.sh" "$1"
run_bench vexa_view_bench
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
render = runs["BM_Rsvg_Render"]
print(f"librsvg render of 100 000 samples at 1000 x 1200: {render:.0f} ms")
for name, label in (("BM_Painted_Redraw", "painted redraw after a change"),
                    ("BM_Refresh_And_Redraw", "table read, document built, redrawn"),
                    ("BM_Save_Png_Painted", "Save Graphic PNG, painted")):
    print(f"{label}: {runs[name]:.1f} ms = {100 * runs[name] / render:.1f} % of the librsvg render")
print(f"Save Graphic PNG through librsvg: {runs['BM_Save_Png_Rsvg']:.0f} ms; painted = "
      f"{100 * runs['BM_Save_Png_Painted'] / runs['BM_Save_Png_Rsvg']:.1f} % of it")
print(f"every row switched off or on, refreshed and redrawn: {runs['BM_Toggle_All_And_Redraw']:.0f} ms")
PY
