#!/usr/bin/env bash
# Builds the fuzz targets (scripts/build.sh asan) and runs each for the given number of
# seconds, then prints a table of executions and findings per target: those of this run
# and those accumulated over every run on this machine.
# Usage: scripts/fuzz.sh [seconds] [target...]     (60 seconds; every target by default)
# QEL_FUZZ_RUNS=N also stops each target after N executions; QEL_FUZZ_UNTIL=N stops each
# once its executions over all runs (the ledger's) reach N, and skips a target already there.
# QEL_FUZZ_JOBS=N runs up to N targets at once (1 by default: the machine is shared).
# Each target starts from its examples in tests/fuzz/corpus/<name>/ and from what earlier
# runs on this machine found (build/asan/fuzz/corpus/<name>/, outside the repository).
# Inputs that fail are kept in build/asan/fuzz/findings/<name>/ and the log of each run in
# build/asan/fuzz/logs/<name>.log. The ledger beside the corpus (build/asan/fuzz/ledger)
# has one line per target: executions, seconds and findings over all runs. A target's
# source may name libFuzzer options of its own on a line "// Fuzz options: ...".
# The exit status is 1 when any target found something.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
"$top/scripts/build.sh" asan
work="$top/build/asan/fuzz"
jobs=${QEL_FUZZ_JOBS:-1}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$top"/tests/fuzz/*Fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%Fuzz}")
  done
fi
# The runs use copies of the programs, so that a rebuild meanwhile changes nothing under them.
bin="$work/bin"
mkdir -p "$bin" "$work/logs"
# Each invocation keeps its outcomes apart: two may run at once (the test command's short one).
outcomes=$(mktemp -d "$work/run.XXXXXX")
trap 'rm -rf "$outcomes"' EXIT
for name in "${targets[@]}"; do cp "$top/build/asan/tests/fuzz/${name}Fuzz" "$bin/${name}Fuzz.new"; done
for name in "${targets[@]}"; do mv -f "$bin/${name}Fuzz.new" "$bin/${name}Fuzz"; done
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# One target, one process, no forks; its outcome: executions, seconds, findings, exit status.
run_one() {
  local name=$1 corpus="$work/corpus/$1" findings="$work/findings/$1/" log="$outcomes/$1.log"
  mkdir -p "$corpus" "$findings"
  local before rc=0 runs=() options=()
  before=$(find "$findings" -type f | wc -l)
  [ -n "${QEL_FUZZ_RUNS:-}" ] && runs=(-runs="$QEL_FUZZ_RUNS")
  if [ -n "${QEL_FUZZ_UNTIL:-}" ]; then
    local counted=0
    counted=$(sed -n "s/^$name \([0-9]*\) .*/\1/p" "$work/ledger" 2>/dev/null | head -1)
    local left=$((QEL_FUZZ_UNTIL - ${counted:-0}))
    if [ "$left" -le 0 ]; then
      echo "0 0 0 0" >"$outcomes/$name"
      : >"$log"
      return
    fi
    runs=(-runs="$left")
  fi
  read -r -a options <<<"$(sed -n 's|^// Fuzz options: ||p' "$top/tests/fuzz/${name}Fuzz.cpp")"
  # An input that takes over 25 s hangs.
  "$bin/${name}Fuzz" -max_total_time="$seconds" "${runs[@]}" "${options[@]}" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$findings" "$corpus" "$top/tests/fuzz/corpus/$name" >"$log" 2>&1 || rc=$?
  local executions time found
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(( $(find "$findings" -type f | wc -l) - before ))
  if [ "$rc" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  echo "${executions:-0} ${time:-$seconds} $found $rc" >"$outcomes/$name"
  cp -f "$log" "$work/logs/$name.log"
  add_to_ledger "$name" "${executions:-0}" "${time:-$seconds}" "$found"
}

# The ledger: "name executions seconds findings", one line per target, rewritten whole
# under a lock as each target ends, so that a run stopped part way still counts what ended.
ledger="$work/ledger"
add_to_ledger() {
  (
    flock 9
    touch "$ledger"
    local total totalTime totalFound
    read -r _ total totalTime totalFound < <(grep "^$1 " "$ledger" || echo "$1 0 0 0")
    total=$((total + $2)) totalTime=$((totalTime + $3)) totalFound=$((totalFound + $4))
    { grep -v "^$1 " "$ledger" || true; echo "$1 $total $totalTime $totalFound"; } | sort >"$ledger.new"
    mv -f "$ledger.new" "$ledger"
  ) 9>"$ledger.lock"
}

running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
wait

status=0
rows=()
for name in "${targets[@]}"; do
  read -r executions time found rc <"$outcomes/$name"
  if [ "$found" -gt 0 ]; then
    status=1
    echo "== $name found something (exit $rc); the end of its log:"
    grep -v '^#\|^INFO\|^MS:\|^base unit' "$outcomes/$name.log" | tail -40
  fi
  read -r _ total totalTime totalFound < <(grep "^$name " "$ledger" || echo "$name 0 0 0")
  rows+=("$(printf '%-22s %12s %9s %14s %10s %9s' "$name" "$executions" "$found" "$total" "$totalTime" "$totalFound")")
done
printf '%-22s %12s %9s %14s %10s %9s\n' target executions findings "all executions" "all seconds" "all found"
printf '%s\n' "${rows[@]}"
exit $status
