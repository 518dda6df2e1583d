#!/bin/sh
# Compares what the point-file, DXF and native readers make of the test fixtures, the fuzz seeds
# and a few large files between an earlier commit and the working tree: the reader_dump of both
# must be the same, line for line. Used while making a reader faster, which must change nothing
# it reads.
#
#   bench/compare/same_output.sh BASE_COMMIT [EXTRA_FILE...]
#
# The earlier commit is unpacked in build/compare/base-src and its core library built in its own
# build/native (the same relative layout as the tree's, so the shared compiler cache serves it);
# the working tree's core library is built in build/native. Large files made from the fixtures (each repeated until it is
# several megabytes) go to build/compare/files, as does each dump.
set -e
cd "$(dirname "$0")/../.."
root=$(pwd)
base=${1:?base commit}
shift
out="$root/build/compare"
mkdir -p "$out/base-src" "$out/files" "$out/scratch"
find "$out/base-src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
git archive "$base" | tar -x -C "$out/base-src"

build() { # source folder, build folder
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$2" --target kzcore -j "${KZ_JOBS:-6}" >"$2.log" 2>&1 || { tail -n 30 "$2.log"; exit 1; }
    c++ -std=c++20 -O2 -I"$1" "$root/bench/compare/reader_dump.cpp" "$2/libkzcore.a" -lpthread -o "$2/reader_dump"
}
build "$out/base-src" "$out/base-src/build/native"
build "$root" "$root/build/native"

# Large inputs: a fixture repeated to a few megabytes reads past any sample a detector takes.
for f in tests/data/pointfiles/* tests/data/dxf/good/*.dxf; do
    [ -f "$f" ] || continue
    big="$out/files/big_$(basename "$f")"
    cp "$f" "$big"
    [ -s "$big" ] || continue
    # Doubled until it passes 9 MB.
    while [ "$(wc -c <"$big")" -lt 9000000 ]; do cat "$big" "$big" >"$big.2" && mv "$big.2" "$big"; done
done

find tests/data fuzz/seeds/point_file fuzz/seeds/dxf_read fuzz/seeds/native_read "$out/files" -type f |
    sort >"$out/list.txt"
for extra in "$@"; do echo "$extra" >>"$out/list.txt"; done
n=$(wc -l <"$out/list.txt")
tr "\n" "\0" <"$out/list.txt" |
    xargs -0 "$out/base-src/build/native/reader_dump" "$out/scratch" >"$out/base.dump" 2>/dev/null
tr "\n" "\0" <"$out/list.txt" | xargs -0 "$root/build/native/reader_dump" "$out/scratch" >"$out/new.dump" 2>/dev/null
if cmp -s "$out/base.dump" "$out/new.dump"; then
    echo "same_output: $n files read alike ($(wc -l <"$out/new.dump") reads)"
else
    diff "$out/base.dump" "$out/new.dump" | head -n 40
    echo "same_output: DIFFERENT (build/compare/base.dump, build/compare/new.dump)"
    exit 1
fi
