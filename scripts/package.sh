#!/usr/bin/env bash
# Builds the Windows program and packs it with its companion files into
# build/package/QelExplorer-<version>-x64.zip, the version being the project's.
# Usage: scripts/package.sh [--no-build] [--out FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=yes
out="$top/build/package"
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=no ;;
    --out) out=$2; shift ;;
    *) echo "usage: $0 [--no-build] [--out FOLDER]" >&2; exit 2 ;;
  esac
  shift
done
[ "$build" = yes ] && "$top/scripts/build.sh" windows
bin="$top/build/windows/bin"
header="$top/build/windows/generated/QelVersion.h"
version=$(sed -n 's/^#define QEL_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' "$header" | paste -sd.)
[ -n "$version" ] || { echo "no version in $header" >&2; exit 1; }
name="QelExplorer-$version-x64"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
for file in QelExplorer.exe qelctl.exe Morvane.exe Quandri.exe Orlimb.dll Vantrel.chm; do
  cp "$bin/$file" "$stage/$name/"
done
# Windows' Notepad of old reads CR LF line ends only.
sed 's/$/\r/' "$top/resources/PackageReadMe.txt" >"$stage/$name/ReadMe.txt"
mkdir -p "$out"
rm -f "$out/$name.zip"
(cd "$stage" && zip -qX -r "$out/$name.zip" "$name")
echo "$out/$name.zip"
