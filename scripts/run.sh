#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it under Wine. Without a display
# it runs on a virtual one, writes a screenshot and closes the window again.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" windows
. "$top/scripts/wine-env.sh"
qel_make_prefix
exe="$top/build/windows/bin/QelExplorer.exe"
if [ -n "${DISPLAY:-}" ]; then
  exec "$WINE" "$exe" "$@"
fi
qel_ensure_display
trap 'wineserver -k 2>/dev/null || true; qel_stop_display' EXIT
"$WINE" "$exe" "$@" &
shot="$top/build/screenshot.png"
# Wait for the window and its first folder view, then a little for painting.
for _ in $(seq 60); do
  xwininfo -root -tree 2>/dev/null | grep -q '"[^"]* - Qel Explorer"' && break
  sleep 0.5
done
sleep "${QEL_SCREENSHOT_DELAY:-2}"
xwd -root -silent | convert xwd:- "$shot"
echo "Qel Explorer ran on the virtual display $DISPLAY; screenshot: $shot"
