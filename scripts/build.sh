#!/usr/bin/env bash
# Builds the native core (with its tests) and the Windows program (with its tests).
# Usage: scripts/build.sh [native|windows|all]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
jobs=$(nproc)
if [ "$what" = native ] || [ "$what" = all ]; then
  cmake -S "$top" -B "$top/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  ninja -C "$top/build/native" -j "$jobs" | grep -v '^\[' || true
fi
if [ "$what" = windows ] || [ "$what" = all ]; then
  cmake -S "$top" -B "$top/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64-posix.cmake" >/dev/null
  ninja -C "$top/build/windows" -j "$jobs" | grep -v '^\[' || true
fi
