#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts one of the built programs; when it is not built, says what can be run instead; without a
# display, says so in one line instead of Qt's abort.
set -euo pipefail
build_dir=$1
program=$2
exe="$build_dir/bin/$program"
if [ -x "$exe" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "$program is built ($exe) but needs a graphical desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    exit 1
  fi
  exec "$exe"
fi
echo "$program is not built yet. The command-line tools in $build_dir/bin can be run:" >&2
ls "$build_dir/bin" >&2 || true
exit 1
