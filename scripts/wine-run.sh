#!/usr/bin/env bash
# Runs one Windows program inside the project's private Wine prefix, on a virtual
# display when there is none. Used by ctest as the cross-compiling emulator.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
qel_make_prefix
qel_ensure_display
"$WINE" "$@"
rc=$?
qel_stop_display
exit $rc
