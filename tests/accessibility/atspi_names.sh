#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs atspi_names.py in a D-Bus session of its own, which brings up its own accessibility bus. The
# bus's socket goes into a runtime folder of this run, so that runs side by side do not meet.
# Exits 77 (skipped) when the bus tools are missing. Usage: atspi_names.sh BIN_DIR
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3 Xvfb; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is missing"
    exit 77
  fi
done
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_names.py" "$@"
