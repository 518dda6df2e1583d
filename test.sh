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
# One private Xvfb for the Windows tests that open windows or measure fonts: it takes a free
# display itself and writes its number once it accepts clients; the tests start after that.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
deadline=$(($(date +%s) + 60))
while [ ! -s "$display_file" ] && kill -0 "$xvfb" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
    sleep 0.1
done
if [ -s "$display_file" ]; then
    # The prefix's wineserver is up before the Wine tests start side by side and goes after them.
    ./tools/wine.sh --server-start || true
    DISPLAY=":$(head -n1 "$display_file")" ctest --test-dir build/win -j "$jobs" --output-on-failure --timeout 600 ||
        status=1
    ./tools/wine.sh --server-stop
else
    echo "test: Xvfb took no display within 60 s"; status=1
fi
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
rm -f "$display_file"
exit $status
