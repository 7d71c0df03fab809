#!/usr/bin/env bash
# Runs the suites that read the window's parts at the screen's DPI (DpiLayout, and any
# other suite named by $1, a ctest pattern) once in a prefix of each DPI: 96, 120, 144
# and 192 (LogPixels, which Wine applies to the whole prefix). The prefixes sit beside the
# project's one (its path with -120, -144, -192) and are made on first use.
# Usage: scripts/dpi-check.sh [ctest-regex]   (after scripts/build.sh windows)
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
pattern=${1:-DpiLayout}
base=${QEL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/qel-explorer/wineprefix}
status=0
for dpi in 96 120 144 192; do
  if [ "$dpi" = 96 ]; then prefix=$base; else prefix="$(dirname "$base")-$dpi/$(basename "$base")"; fi
  (
    export QEL_WINEPREFIX=$prefix
    . "$top/scripts/wine-env.sh"
    qel_make_prefix
    current=$("$WINE" reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null | tr -d '\r' | awk '/LogPixels/ {print $3}')
    if [ "$dpi" != 96 ] && [ "$current" != "$(printf '0x%x' "$dpi")" ]; then
      "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
      wineserver -w
    fi
    wineserver -p </dev/null >/dev/null 2>&1
    "$WINE" cmd /c exit </dev/null >/dev/null 2>&1
    echo "== $dpi DPI ($prefix)"
    ctest --test-dir "$top/build/windows" --output-on-failure -R "$pattern"
  ) || status=1
done
exit $status
