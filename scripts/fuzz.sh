#!/usr/bin/env bash
# Builds the fuzz targets (scripts/build.sh asan) and runs each for the given number of
# seconds, one after the other, then prints a table of executions and findings per target.
# Usage: scripts/fuzz.sh [seconds] [target...]     (60 seconds; every target by default)
# QEL_FUZZ_RUNS=N also stops each target after N executions.
# Each target starts from its examples in tests/fuzz/corpus/<name>/ and from what earlier
# runs on this machine found (build/asan/fuzz/corpus/<name>/, outside the repository).
# Inputs that fail are kept in build/asan/fuzz/findings/<name>/ and the log of each run in
# build/asan/fuzz/logs/<name>.log. The exit status is 1 when any target found something.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
"$top/scripts/build.sh" asan
bin="$top/build/asan/tests/fuzz"
work="$top/build/asan/fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$top"/tests/fuzz/*Fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%Fuzz}")
  done
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
rows=()
for name in "${targets[@]}"; do
  corpus="$work/corpus/$name" findings="$work/findings/$name/" log="$work/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$work/logs"
  before=$(find "$findings" -type f | wc -l)
  runs=()
  [ -n "${QEL_FUZZ_RUNS:-}" ] && runs=(-runs="$QEL_FUZZ_RUNS")
  # One process, no forks: the machine is shared. An input that takes over 25 s hangs.
  rc=0
  "$bin/${name}Fuzz" -max_total_time="$seconds" "${runs[@]}" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$findings" "$corpus" "$top/tests/fuzz/corpus/$name" >"$log" 2>&1 || rc=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(( $(find "$findings" -type f | wc -l) - before ))
  if [ "$rc" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  if [ "$found" -gt 0 ]; then
    status=1
    echo "== $name found something (exit $rc); the end of its log:"
    grep -v '^#\|^INFO\|^MS:\|^base unit' "$log" | tail -40
  fi
  rows+=("$(printf '%-16s %12s %9s' "$name" "${executions:-?}" "$found")")
done
printf '%-16s %12s %9s\n' target executions findings
printf '%s\n' "${rows[@]}"
exit $status
