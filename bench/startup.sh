#!/usr/bin/env bash
# Times start-up of the real program under Wine: process start to the first populated
# folder view (or, with "window", to the first shown main window), and the working set.
# Usage: bench/startup.sh [runs] [window]
#        bench/startup.sh tabs [count]   (time and working set per tab for count new tabs)
#        bench/startup.sh compare [rounds] [folder] [memory-rounds]
#          the program against its floor, a bare window hosting Explorer Browsers
#          (bare_host.exe): private memory per extra tab against per extra browser on a
#          folder of 30 files, then start-up to the shown window and to the populated
#          view on `folder` (default C:\windows), 9 rounds, medians and ratios.
#          Then a 50-tab exit session restored against the one-tab start and the bare
#          host with 50 browsers (restore-rounds, default 5): bench/startup.sh compare
#          [rounds] [folder] [memory-rounds] [restore-rounds].
#        bench/startup.sh search [rounds] [files-per-folder]
#          the search the program runs itself where the shell cannot run a saved search,
#          against a plain recursive listing of a tree of 1000 x files-per-folder files
#        bench/startup.sh steps [steps] [levels] [rounds]
#          the navigation step (Up, Back) of the program against the bare host's in the
#          same folder 14 levels below the temporary folder, rounds alternating
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" windows
# A program just linked has its pages dirty in the page cache until they are written back,
# and a mapped dirty page counts as the process's own memory: measure the programs as they
# are once installed.
sync
. "$top/scripts/wine-env.sh"
qel_make_prefix
qel_ensure_display
wineserver -p </dev/null >/dev/null 2>&1 || true
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
trap 'wineserver -k 2>/dev/null || true; qel_stop_display' EXIT
if [ "${1:-}" = search ]; then
  shift
  "$WINE" "$top/build/windows/bin/qel_search_bench.exe" "$@"
elif [ "${1:-}" = steps ]; then
  shift
  "$WINE" "$top/build/windows/bin/qel_navigation_step_bench.exe" "$@"
elif [ "${1:-}" = compare ]; then
  shift
  "$WINE" "$top/build/windows/bin/qel_compare_bench.exe" "$@"
else
  "$WINE" "$top/build/windows/bin/qel_startup_bench.exe" "$@"
fi
