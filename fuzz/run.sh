#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the workbook and laboratory message fuzz targets one after the other (one job each, the
# machine is shared), with the sanitizer options and suppressions of `make check-sanitizers`.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET [TARGET...]]
#   TARGET: workbook_bytes workbook_parts workbook_xls xml_stream inflate csv pasted_rows hl7_results
#   fhir_results (default: all)
set -euo pipefail
build=${1:?build folder with the fuzz targets}
seconds=${2:-600}
shift $(($# < 2 ? $# : 2))
targets=("${@:-workbook_bytes workbook_parts workbook_xls xml_stream inflate csv pasted_rows hl7_results fhir_results}")
here=$(cd "$(dirname "$0")" && pwd)
# Leaks are traced through libraries built without frame pointers (glib, libgsf), so that the
# suppressions can name the library function that keeps its memory.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/../scripts/sanitizers.supp:print_suppressions=0
for target in ${targets[*]}; do
    corpus="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    "$build/bin/fuzz_$target" "$corpus" "$here/seeds/${target#workbook_}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$artifacts" -print_final_stats=1 \
        > "$build/fuzz-$target.log" 2>&1 || echo "fuzz_$target stopped with a finding, see $build/fuzz-$target.log"
done
