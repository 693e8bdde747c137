#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of reading XLS workbooks, 64 MB and 252 MB, against the file size: MULRK records (256
# cells a record, and 2 a record, the most record overhead), short strings in the shared string
# table, and empty CONTINUE records inside texts. Target: at most 3x the file.
# Usage: bench/xls_memory/run.sh BUILD_DIR [MEGABYTES...]
set -euo pipefail
build_dir=$(realpath "$1")
shift
sizes=("${@:-64 252}")
bench="$build_dir/bin/xls_memory_bench"
if [ ! -x "$bench" ]; then
  echo "xls_memory_bench is not built (cmake --build $build_dir --target xls_memory_bench)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
describe() {
  case $1 in
  sst) echo "shared strings" ;;
  continue) echo "empty CONTINUEs" ;;
  *) echo "$1 cells/record" ;;
  esac
}
printf '%-26s%10s%10s%8s%8s\n' "workbook" "file MB" "peak MB" "ratio" "wall s"
for mb in ${sizes[*]}; do
  for kind in 256 2 sst continue; do
    file="$work/$kind-$mb.xls"
    "$bench" generate "$file" "$mb" "$kind"
    /usr/bin/time -f "%M %e" -o "$work/time.txt" "$bench" read "$file" >/dev/null
    read -r peak wall <"$work/time.txt"
    size=$(stat -c %s "$file")
    python3 -c "import sys; s, p = int(sys.argv[1]), int(sys.argv[2]) * 1024; print(f'{sys.argv[3]:<26}{s / 2**20:>10.1f}{p / 2**20:>10.1f}{p / s:>8.2f}{float(sys.argv[4]):>8.1f}')" \
      "$size" "$peak" "$mb MB, $(describe "$kind")" "$wall"
    rm -f "$file"
  done
done
