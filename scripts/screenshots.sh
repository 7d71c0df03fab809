#!/usr/bin/env bash
# Makes the README's pictures under Wine on a virtual display, each cropped to the program's
# window: several tabs with the breadcrumb, the breadcrumb bar alone, a tab filtered by a
# mask and, once the Tabs menu has its Options item, the options dialog. Uses the project's
# private prefix (its Qel Explorer settings are cleared first) and a demo folder in it.
# Usage: scripts/screenshots.sh [DPI]   (after scripts/build.sh windows; needs python3 and
# libxtst6 besides what scripts/install-deps.sh installs, to type into the window). With a
# DPI other than 96 (120, 144, 192...) the pictures are taken in a prefix of that DPI beside
# the project's one (as scripts/dpi-check.sh makes them) and their names end in "-DPI".
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/windows/bin"
docs="$top/docs"
dpi=${1:-96}
suffix=
if [ "$dpi" != 96 ]; then
  base=${QEL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/qel-explorer/wineprefix}
  export QEL_WINEPREFIX="$(dirname "$base")-$dpi/$(basename "$base")"
  suffix=-$dpi
fi
. "$top/scripts/wine-env.sh"
qel_make_prefix
if [ "$dpi" != 96 ]; then
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
fi
# A display of our own, so that nothing else is on the pictures.
saved_display=${DISPLAY:-}
unset DISPLAY
qel_ensure_display
program_pid=
cleanup() {
  [ -n "$program_pid" ] && "$WINE" taskkill /im QelExplorer.exe >/dev/null 2>&1 || true
  wineserver -k 2>/dev/null || true
  qel_stop_display
  [ -n "$saved_display" ] && export DISPLAY=$saved_display || true
}
trap cleanup EXIT

# The window on the black screen, trimmed of the black around it.
shoot() { xwd -root -silent | convert xwd:- -trim +repage "$1"; echo "$1"; }
ctl() { "$WINE" "$bin/qelctl.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# Waits until the active tab shows $1; the view then gets a moment to paint.
wait_for() {
  for _ in $(seq 1 60); do
    [ "$(ctl path | tr 'A-Z' 'a-z')" = "$(echo "$1" | tr 'A-Z' 'a-z')" ] && { sleep 2; return 0; }
    sleep 0.5
  done
  echo "the window did not show $1" >&2
  return 1
}

drive_c="$WINEPREFIX/drive_c"
demo="$drive_c/Demo"
rm -rf "$demo"
mkdir -p "$demo/Projects/Qel Explorer/src" "$demo/Projects/Qel Explorer/docs" "$demo/Photos/2024 Summer" \
  "$demo/Documents/Letters"
for f in "Projects/Qel Explorer/README.md" "Projects/Qel Explorer/CMakeLists.txt" "Projects/notes.txt" \
  "Projects/Qel Explorer/src/main.cpp" "Projects/Qel Explorer/src/window.cpp" "Projects/Qel Explorer/src/window.h" \
  Photos/beach.jpg Photos/harbour.jpg Photos/lighthouse.jpg Photos/map.png Photos/list.txt Photos/raw.cr2 \
  Documents/report.docx Documents/budget.xlsx Documents/todo.txt; do
  head -c 2048 /dev/urandom >"$demo/$f"
done
"$WINE" reg delete 'HKCU\Software\Qel\Vantrel' /f >/dev/null 2>&1 || true

# The demo window: four tabs, the last one selected.
open_demo() {
  "$WINE" "$bin/QelExplorer.exe" 'C:\Demo\Projects\Qel Explorer' </dev/null >/dev/null 2>&1 &
  program_pid=$!
  wait_for 'C:\Demo\Projects\Qel Explorer'
  ctl tab 'C:\Demo\Documents' >/dev/null
  wait_for 'C:\Demo\Documents'
  ctl tab 'C:\Demo\Photos' >/dev/null
  wait_for 'C:\Demo\Photos'
  ctl tab 'C:\Demo\Projects\Qel Explorer\src' >/dev/null
  wait_for 'C:\Demo\Projects\Qel Explorer\src'
}
open_demo
shoot "$docs/screenshot-tabs$suffix.png"
# The navigation panel alone: tabs, buttons and the breadcrumb (88 pixels high at 96 DPI).
convert "$docs/screenshot-tabs$suffix.png" -crop "x$((88 * dpi / 96))+0+0" +repage "$docs/screenshot-breadcrumb$suffix.png"
echo "$docs/screenshot-breadcrumb$suffix.png"

ctl filter 'C:\Demo\Photos' '*.jpg;*.png' >/dev/null
wait_for 'C:\Demo\Photos'
shoot "$docs/screenshot-filter$suffix.png"

# The options dialog, opened from the keyboard as a user would: Alt+T opens the Tabs menu,
# three times Up goes round to Options (above Exit and Exit and Save Session), Enter opens it.
keys() {
  python3 - "$@" <<'PY'
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6"); xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
x11.XStringToKeysym.restype = ctypes.c_ulong
def code(name):
    return x11.XKeysymToKeycode(display, ctypes.c_ulong(x11.XStringToKeysym(name.encode())))
def press(names):
    codes = [code(n) for n in names.split("+")]
    for c in codes: xtst.XTestFakeKeyEvent(display, c, True, 0)
    for c in reversed(codes): xtst.XTestFakeKeyEvent(display, c, False, 0)
    x11.XFlush(display); time.sleep(0.4)
for keys in sys.argv[1:]: press(keys)
x11.XCloseDisplay(display)
PY
}
keys Alt_L+t
sleep 1
keys Up Up Up Return
sleep 3
# The dialog is a window of its own: taken by itself (on the whole screen it shows black).
dialog=$(xwininfo -root -tree | awk '/"Options"/ {print $1; exit}')
xwd -id "$dialog" -silent | convert xwd:- "$docs/screenshot-options$suffix.png"
echo "$docs/screenshot-options$suffix.png"
# At another DPI the light look is enough.
[ "$dpi" = 96 ] || exit 0

# The dark look (the Theme setting on "Dark"): the window with a filtered tab beside the
# plain ones, a menu of the button bar open, and the options dialog.
keys Escape
sleep 1
"$WINE" taskkill /im QelExplorer.exe >/dev/null 2>&1 || true
for _ in $(seq 1 40); do "$WINE" tasklist 2>/dev/null | grep -qi QelExplorer.exe || break; sleep 0.5; done
"$WINE" reg add 'HKCU\Software\Qel\Vantrel\QelExplorer' /v Theme /t REG_DWORD /d 2 /f >/dev/null 2>&1
open_demo
ctl filter 'C:\Demo\Photos' '*.jpg;*.png' >/dev/null
ctl tab 'C:\Demo\Projects\Qel Explorer\src' >/dev/null
wait_for 'C:\Demo\Projects\Qel Explorer\src'
shoot "$docs/screenshot-dark.png"
keys Alt_L+v
sleep 1
shoot "$docs/screenshot-dark-menu.png"
keys Escape Escape Alt_L+t
sleep 1
keys Up Up Up Return
sleep 3
dialog=$(xwininfo -root -tree | awk '/"Options"/ {print $1; exit}')
xwd -id "$dialog" -silent | convert xwd:- "$docs/screenshot-dark-options.png"
echo "$docs/screenshot-dark-options.png"
