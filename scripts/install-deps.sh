#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, as root. Quiet when all is there.
set -eu
need=()
want() { dpkg -s "$1" >/dev/null 2>&1 || need+=("$1"); }
for p in cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev \
         g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
         libz-mingw-w64-dev zlib1g-dev wine wine64 xvfb x11-apps x11-utils imagemagick xauth procps ccache \
           fp-utils zip unzip clang libfuzzer-14-dev msitools wixl; do
  want "$p"
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
