#!/usr/bin/env bash
# Runs the workbook fuzz targets one after the other (one job each, the machine is shared).
# Usage: fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=${1:?build folder with the fuzz targets}
seconds=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)
for target in workbook_bytes workbook_parts workbook_xls xml_stream inflate; do
    corpus="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    "$build/bin/fuzz_$target" "$corpus" "$here/seeds/${target#workbook_}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$artifacts" -print_final_stats=1 \
        > "$build/fuzz-$target.log" 2>&1 || echo "fuzz_$target stopped with a finding, see $build/fuzz-$target.log"
done
