#!/bin/sh
# Installs what is missing, builds Gardelmoran 3D for Windows and starts it (under Wine off Windows).
set -e
cd "$(dirname "$0")"
./tools/deps.sh
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
cmake --build build/win -j "$(nproc)" --target Gardelmoran3D
case "$(uname -s)" in
    MINGW*|MSYS*|CYGWIN*) exec build/win/Gardelmoran3D.exe "$@" ;;
    *) exec ./tools/wine.sh build/win/Gardelmoran3D.exe "$@" ;;
esac
