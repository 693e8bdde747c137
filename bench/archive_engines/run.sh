#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The archive's store on SQLite and on PostgreSQL (a private server on a Unix socket) with 100 000
# records: saving one record, the keys of every record, one record read. Goal: a save under 50 ms
# and the keys under 300 ms on both.
source "$(dirname "$0")/../run_bench.sh" "$1"
run_bench archive_engines_bench
