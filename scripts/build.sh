#!/usr/bin/env bash
# Builds the native core (with its tests) and the Windows program (with its tests).
# Usage: scripts/build.sh [native|windows|asan|all]
# asan: the native core and its tests built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzz targets of its parsers (build/asan).
# A failed configure, compile or link ends the script with a non-zero status, so that
# nothing goes on to run binaries left over from an earlier build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
jobs=$(nproc)
# Work trees at other paths share one compiler cache.
export CCACHE_BASEDIR="$top"
# ninja's progress lines are noise in a log; its errors and warnings are kept.
quiet_progress() { grep -v '^\[' || true; }
if [ "$what" = native ] || [ "$what" = all ]; then
  cmake -S "$top" -B "$top/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  ninja -C "$top/build/native" -j "$jobs" | quiet_progress
fi
if [ "$what" = windows ] || [ "$what" = all ]; then
  cmake -S "$top" -B "$top/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64-posix.cmake" >/dev/null
  ninja -C "$top/build/windows" -j "$jobs" | quiet_progress
fi
if [ "$what" = asan ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$top/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQEL_SANITIZE=ON -DQEL_FUZZ=ON -DQEL_BENCH=OFF -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
  ninja -C "$top/build/asan" -j "$jobs" | quiet_progress
fi
