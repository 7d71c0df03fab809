#!/usr/bin/env bash
# The package holds exactly the program, its companion files and the read-me, in one
# folder named after the version, and the program starts from the unzipped folder: its
# window answers the command-line client beside it, then closes on request with code 0.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
. "$top/scripts/wine-env.sh"
qel_make_prefix
qel_ensure_display
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  rm -rf "$work"
  qel_stop_display
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The script names what it made, one path a line: the zip, the installer, the manifests.
zip=$("$top/scripts/package.sh" --no-build --out "$work" | sed -n '/\.zip$/p')
version=$(sed -n 's/^#define QEL_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  "$top/build/windows/generated/QelVersion.h" | paste -sd.)
name="QelExplorer-$version-x64"
[ "$(basename "$zip")" = "$name.zip" ] || fail "package named $(basename "$zip"), not $name.zip"

expected=$(printf '%s\n' "$name/" "$name/Morvane.exe" "$name/Orlimb.dll" "$name/QelExplorer.exe" \
  "$name/Quandri.exe" "$name/ReadMe.txt" "$name/Vantrel.chm" "$name/qelctl.exe" | LC_ALL=C sort)
actual=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the package holds:"$'\n'"$actual"$'\n'"instead of:"$'\n'"$expected"
echo "ok: the package holds exactly the six files and the read-me"

unzip -q "$zip" -d "$work/unzipped"
folder="$work/unzipped/$name"
target=$("$WINE" winepath -w "$folder" 2>/dev/null | tr -d '\r')
"$WINE" "$folder/QelExplorer.exe" "$target" </dev/null >/dev/null 2>&1 &
program_pid=$!
# The window is up once the client beside it reads the folder of its active tab.
shown=
for _ in $(seq 1 60); do
  path=$("$WINE" "$folder/qelctl.exe" path </dev/null 2>/dev/null | tr -d '\r' || true)
  if [ "${path,,}" = "${target,,}" ]; then shown=yes; break; fi
  sleep 0.5
done
[ -n "$shown" ] || fail "no window of the unzipped program showed $target"
echo "ok: the unzipped program shows its window"
# Closing as a user would: the window is asked to close and the program ends with code 0.
"$WINE" taskkill /im QelExplorer.exe </dev/null >/dev/null 2>&1 || true
rc=0
wait "$program_pid" || rc=$?
program_pid=
[ "$rc" = 0 ] || fail "the program ended with code $rc"
echo "ok: the program closed with code 0"
