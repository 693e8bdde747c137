#!/usr/bin/env bash
# Runs the archive list benchmarks (100 000 records); the goal is under 100 ms for opening the
# list and for each keystroke of a search.
set -euo pipefail
build_dir=$(realpath "$1")
bench="$build_dir/bin/archive_bench"
if [ ! -x "$bench" ]; then
  echo "archive_bench is not built in $build_dir"
  exit 0
fi
"$bench"
