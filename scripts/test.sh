#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the native suite,
# then the Windows suites under Wine in the project's private prefix.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" all
"$top/scripts/build.sh" asan
set -o pipefail
. "$top/scripts/wine-env.sh"
qel_make_prefix
qel_ensure_display
# Wine's long-lived helpers (the server, services, the desktop) start here, away from
# ctest's output pipes: started by a test, they would hold its pipe open after it ended.
wineserver -p </dev/null >/dev/null 2>&1 || true
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
cleanup() { wineserver -k 2>/dev/null || true; qel_stop_display; }
trap cleanup EXIT
status=0
echo "== native tests"
ctest --test-dir "$top/build/native" --output-on-failure -j "$(nproc)" || status=1
echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$top/build/asan" --output-on-failure -j "$(nproc)" || status=1
echo "== fuzz targets, a few seconds each"
"$top/scripts/fuzz.sh" 3 || status=1
echo "== Windows tests (Wine)"
ctest --test-dir "$top/build/windows" --output-on-failure || status=1
exit $status
