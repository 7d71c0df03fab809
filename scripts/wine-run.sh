#!/usr/bin/env bash
# Runs one Windows program inside the project's private Wine prefix, on a virtual
# display when there is none. Used by ctest as the cross-compiling emulator.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
qel_make_prefix
qel_ensure_display
# The output goes through a file: a Wine process started on demand while the program runs
# (the desktop process, which outlives it) inherits the program's output, and would keep
# a caller's pipe open long after the program ended.
out=$(mktemp)
"$WINE" "$@" </dev/null >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
qel_stop_display
exit $rc
