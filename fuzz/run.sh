#!/bin/sh
# Builds the fuzz targets of fuzz/ (one per reader of outside bytes) with clang's libFuzzer and
# the address and undefined sanitizers into build/fuzz, then runs each from its seeds in
# fuzz/seeds/<target>/ for the given number of seconds (default 5). Fails when any target finds
# a crash, a sanitizer report, a leak or an input that takes over 10 s.
#
#   ./fuzz/run.sh                  every target, 5 s each (what test.sh runs)
#   ./fuzz/run.sh 1800             a longer run: half an hour per target
#   ./fuzz/run.sh 600 image_decode one target only (the name without fuzz_ and .cpp)
#
# What a run learns is kept in build/fuzz/corpus/<target>/, so later runs start from it. A
# failing input is saved as build/fuzz/findings/<target>/crash-* (or leak-, timeout-, oom-);
# replay it with build/fuzz/fuzz_<target> FILE. Each target runs in build/fuzz/work/<target>/,
# where the files that typed commands may write end up.
#
# A new reader of outside bytes adds fuzz/fuzz_<target>.cpp (defining LLVMFuzzerTestOneInput)
# and a few seed files in fuzz/seeds/<target>/; CMake and this script pick both up by name.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-5}
only=${2:-}

# Clang warns about a few things GCC does not; the GCC builds keep warnings as errors.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKZ_FUZZ=ON -DKZ_WERROR=OFF >/dev/null
cmake --build build/fuzz -j "${KZ_FUZZ_JOBS:-4}" >build/fuzz/build.log 2>&1 || {
    tail -n 40 build/fuzz/build.log; echo "fuzz: build failed"; exit 1; }

# Every sanitizer report ends the run except the few fuzz/ubsan.supp explains.
export UBSAN_OPTIONS="suppressions=$root/fuzz/ubsan.supp:print_stacktrace=1:halt_on_error=1"
status=0
ran=0
for src in fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    target=${name#fuzz_}
    [ -n "$only" ] && [ "$only" != "$target" ] && continue
    work="$root/build/fuzz/work/$target"
    corpus="$root/build/fuzz/corpus/$target"
    findings="$root/build/fuzz/findings/$target"
    mkdir -p "$work" "$corpus" "$findings"
    # Images may state large sizes: let them be long enough to fill one within the pixel cap.
    maxlen=4096
    [ "$target" = image_decode ] && maxlen=65536
    log="$root/build/fuzz/$target.log"
    # New inputs go to the build corpus; the seeds in the tree stay as they are.
    if (cd "$work" && "$root/build/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
            -rss_limit_mb=2560 -max_len="$maxlen" -print_final_stats=1 \
            -artifact_prefix="$findings/" "$corpus" "$root/fuzz/seeds/$target") >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz: $target ok (${runs:-?} runs in ${seconds} s)"
    else
        tail -n 60 "$log"
        echo "fuzz: $target FAILED (input saved in build/fuzz/findings/$target/, log $log)"
        status=1
    fi
    ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || { echo "fuzz: no target named $only"; exit 1; }
exit $status
