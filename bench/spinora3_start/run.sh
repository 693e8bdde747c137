#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start time and peak memory of Spinora3 on archives of 100 000 records (and fewer, to show that
# neither grows with the archive). Goal: the window shown in under 1 s and under 150 MB.
# Usage: bench/spinora3_start/run.sh BUILD_DIR [RECORDS...]
set -euo pipefail
build_dir=$(realpath "$1")
shift
counts=("${@:-1000 100000}")
bench="$build_dir/bin/spinora3_start_bench"
if [ ! -x "$bench" ]; then
  echo "spinora3_start_bench is not built (cmake --build $build_dir --target spinora3_start_bench)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
for count in ${counts[*]}; do
  "$bench" generate "$work/ITEM-$count.DB" "$count"
  size=$(stat -c %s "$work/ITEM-$count.DB")
  # A first start warms the page cache, as the file is after any earlier use; the second counts.
  "$bench" start "$work/ITEM-$count.DB" >/dev/null 2>&1
  times=$(/usr/bin/time -f "%M" -o "$work/peak.txt" "$bench" start "$work/ITEM-$count.DB" 2>/dev/null)
  peak=$(cat "$work/peak.txt")
  awk -v n="$count" -v s="$size" -v t="$times" -v p="$peak" \
    'BEGIN { printf "%8d records, %6.1f MB file: %s, peak %.1f MB\n", n, s / 1048576, t, p / 1024 }'
done
