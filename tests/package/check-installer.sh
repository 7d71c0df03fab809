#!/usr/bin/env bash
# The per-user installer end to end: builds it for the project's version N and, from the
# same files, for N+1, then runs the installer test program (tests/install) in a clean
# prefix of its own, in which neither an installer nor another test ever ran.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
. "$top/scripts/wine-env.sh"
# A prefix in which the tests never ran, made once and kept; each run installs into a
# fresh copy of it, which is thrown away.
install_root="${WINEPREFIX%/}"
install_root="${install_root%/wineprefix}-install"
template="$install_root/template"
clean="$install_root/wineprefix"
cleanup() {
  WINEPREFIX="$clean" wineserver -k 2>/dev/null || true
  rm -rf "$work" "$clean"
  qel_stop_display
}
trap cleanup EXIT
(export WINEPREFIX="$template"; qel_make_prefix; wineserver -w)
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^#define QEL_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
  "$top/build/windows/generated/QelVersion.h" | paste -sd.)
next="${version%.*}.$(( ${version##*.} + 1 ))"
"$top/scripts/package.sh" --no-build --out "$work/n" >/dev/null
"$top/scripts/package.sh" --no-build --out "$work/next" --version "$next" >/dev/null
msi="$work/n/QelExplorer-$version-x64.msi"
next_msi="$work/next/QelExplorer-$next-x64.msi"
[ -f "$msi" ] && [ -f "$next_msi" ] || fail "the installers were not built"

rm -rf "$clean"
cp -a "$template" "$clean"
export WINEPREFIX="$clean"
qel_ensure_display
mkdir "$work/scratch"
export QEL_TEST_MSI=$("$WINE" winepath -w "$msi" 2>/dev/null | tr -d '\r')
export QEL_TEST_NEXT_MSI=$("$WINE" winepath -w "$next_msi" 2>/dev/null | tr -d '\r')
export QEL_TEST_SCRATCH=$("$WINE" winepath -w "$work/scratch" 2>/dev/null | tr -d '\r')
export QEL_TEST_VERSION="$version" QEL_TEST_NEXT_VERSION="$next"
"$WINE" "$top/build/windows/bin/qel_install_tests.exe" </dev/null
