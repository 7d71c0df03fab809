#!/usr/bin/env bash
# Soaks of the real program under Wine, run by hand (they are no part of the test command).
#
#   scripts/soak.sh kill [rounds]   (100 rounds by default) The program does seeded random
#       actions (tabs opened, closed and switched, folders entered, up and back, favourites
#       added, a tabset saved, the options dialog, filters) driven by build/windows/bin/
#       qel_soak.exe, and is killed from outside (kill -9 of its Linux process) after a
#       random 1.5 to 6 s. After each restart the window's tabs must be what it showed at
#       least 1.5 s before the kill (read back from the live record), and the favourites,
#       the history, the saved tabset and the records a restart reads must be whole.
#       Prints each round, every mismatch and the totals; exit 1 on any mismatch.
#       QEL_SOAK_SEED picks another sequence of actions and kill moments (1 by default).
#   scripts/soak.sh leaks   500 tab open/close cycles, 500 navigations, 100 options
#       dialogs, 100 menu and crumb drop-downs and 100 searches, after a first round that
#       fills what the program keeps by design; prints the process's handles, GDI and USER
#       objects and private memory before and after; exit 1 on more than 1 MB or 50 objects.
#       QEL_SOAK_SCALE=N does N/100 of that (for a quick look).
#
# Runs in the project's private prefix (QEL_WINEPREFIX) on a virtual display of its own,
# with the program's settings cleared first; the folders it visits are in build/soak/.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
rounds=${2:-100}
if [ "$mode" != kill ] && [ "$mode" != leaks ]; then
  echo "usage: scripts/soak.sh kill [rounds] | leaks" >&2
  exit 2
fi
"$top/scripts/build.sh" windows || exit 1
. "$top/scripts/wine-env.sh"
qel_make_prefix
unset DISPLAY
qel_ensure_display
wineserver -p </dev/null >/dev/null 2>&1 || true
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
bin="$top/build/windows/bin"
work="$top/build/soak"
rm -rf "$work"
mkdir -p "$work/tree"
tree=$(winepath -w "$work/tree" 2>/dev/null)
log=$(winepath -w "$work/shown.log" 2>/dev/null)
program=""
cleanup() {
  if [ -n "$program" ]; then kill -9 "$program" 2>/dev/null; wait "$program" 2>/dev/null; fi
  wineserver -k 2>/dev/null || true
  qel_stop_display
}
trap cleanup EXIT
"$WINE" reg delete 'HKCU\Software\Qel\Vantrel' /f </dev/null >/dev/null 2>&1 || true

if [ "$mode" = leaks ]; then
  # Wine reports no handle, object or memory counts of another process: the driver asks
  # here (build/soak/measure.request) and gets what Linux knows of the program's process:
  # its private memory (RssAnon, KB), its open files and its threads.
  answer_measures() {
    while :; do
      if [ -e "$work/measure.request" ]; then
        rm -f "$work/measure.request"
        # The program's process in this prefix: of the processes of that name, the one
        # with the most threads (the loader's stubs have few).
        local pid="" most=0 p count
        for p in $(pgrep -f 'QelExplorer.exe'); do
          tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
          count=$(sed -n 's/^Threads:[[:space:]]*//p' 2>/dev/null <"/proc/$p/status")
          if [ "${count:-0}" -gt "$most" ]; then most=$count pid=$p; fi
        done
        if [ -n "$pid" ]; then
          local rss files threads
          rss=$(sed -n 's/^RssAnon:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status")
          files=$(ls "/proc/$pid/fd" | wc -l)
          threads=$(sed -n 's/^Threads:[[:space:]]*//p' "/proc/$pid/status")
          echo "$rss $files $threads" >"$work/measure.answer.new" && mv "$work/measure.answer.new" "$work/measure.answer"
        fi
      fi
      sleep 0.2
    done
  }
  answer_measures &
  answerer=$!
  "$WINE" "$bin/qel_soak.exe" leaks "$tree" ${QEL_SOAK_SCALE:-100} </dev/null 2>&1 | tr -d '\r' | grep -v '^wine:\|fixme:\|err:'
  status=${PIPESTATUS[0]}
  kill "$answerer" 2>/dev/null
  exit "$status"
fi

RANDOM=${QEL_SOAK_SEED:-1}
start_program() {
  "$WINE" "$bin/QelExplorer.exe" "$@" </dev/null >/dev/null 2>&1 &
  program=$!
}
start_program "$tree"
mismatches=0
failed_rounds=0
for round in $(seq 1 "$rounds"); do
  : >"$work/shown.log"
  "$WINE" "$bin/qel_soak.exe" act "$RANDOM" "$log" "$tree" </dev/null >/dev/null 2>&1 &
  driver=$!
  # The kill comes at a random moment: 1.5 to 6 s into the round's actions.
  sleep "$(( 1 + RANDOM % 5 )).$(( RANDOM % 10 ))"
  killed=$(date +%s%3N)
  kill -9 "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  wait "$driver" 2>/dev/null
  # A plain start brings the killed window back from its live record.
  start_program
  out=$("$WINE" "$bin/qel_soak.exe" check "$log" "$killed" "$tree" </dev/null 2>&1 | tr -d '\r' | grep '^mismatch')
  if [ -n "$out" ]; then
    count=$(printf '%s\n' "$out" | grep -c '^mismatch')
    mismatches=$((mismatches + count))
    failed_rounds=$((failed_rounds + 1))
    echo "round $round: $count mismatch(es)"
    printf '%s\n' "$out" | sed 's/^/  /'
  else
    echo "round $round: ok"
  fi
done
echo "kill soak: $rounds rounds, $failed_rounds with mismatches, $mismatches mismatches"
[ "$mismatches" -eq 0 ]
