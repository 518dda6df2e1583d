#!/bin/sh
# Installs what is missing, builds the native and the Windows targets, runs every test natively
# and under Wine, a short run of every fuzz target, and the window smoke test.
set -e
cd "$(dirname "$0")"
./tools/deps.sh
jobs=$(nproc)
# Paths under the clone enter the compiler cache relative to it, so a fresh clone elsewhere reuses it.
export CCACHE_BASEDIR="$(pwd)"

cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j "$jobs"
# Includes and, on the native objects just built, calls at link level.
./tools/check_layers.sh build/native/CMakeFiles/kzcore.dir
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
cmake --build build/win -j "$jobs"

# The program must need no MinGW DLL beside it.
if x86_64-w64-mingw32-objdump -p build/win/Gardelmoran3D.exe | grep -i 'DLL Name' |
    grep -Ei 'libstdc|libgcc|libwinpthread'; then
    echo "Gardelmoran3D.exe depends on a MinGW DLL"; exit 1
fi

./tools/wine.sh --prefix-only
status=0
ctest --test-dir build/native -j "$jobs" --output-on-failure --timeout 300 || status=1
# Every reader of outside bytes under libFuzzer and sanitizers, briefly (fuzz/run.sh for longer).
KZ_FUZZ_JOBS="$jobs" ./fuzz/run.sh 5 || status=1
# One private Xvfb for the Windows tests that open windows or measure fonts.
display=""
for n in $(seq 191 290); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
DISPLAY="$display" ctest --test-dir build/win -j "$jobs" --output-on-failure --timeout 600 || status=1
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
exit $status
