#!/bin/bash
# Pictures of the real main window for looking at by eye: bench_window_shots.exe opens each
# drawing with both screen painters, frames its tables, section cells and sheets, and asks for a
# picture of each by a file; this script takes it from its own Xvfb and writes OUT/NAME.png.
#   bench/win/window_shots.sh [--screen WIDTHxHEIGHT] OUT DRAWING.kzd...
#   bench/win/window_shots.sh [--screen WIDTHxHEIGHT] OUT picker
# The screen is 1600 x 1000 unless --screen names another size.
set -u
screen=1600x1000
if [ "${1:-}" = "--screen" ]; then
    screen="$2"
    shift 2
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX="${KZ_WINEPREFIX:-$root/build/wineprefix}"
"$root/tools/wine.sh" --prefix-only
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 600); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "window_shots.sh: Xvfb took no display within 60 s"; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
args=()
for a in "$@"; do
    if [ -f "$a" ]; then args+=("Z:$(cd "$(dirname "$a")" && pwd)/$(basename "$a")"); else args+=("$a"); fi
done
"$root/tools/wine.sh" "$root/build/win/bench_window_shots.exe" "Z:$out" "${args[@]}" &
app=$!
while kill -0 "$app" 2>/dev/null; do
    if [ -f "$out/pending.txt" ]; then
        name=$(cat "$out/pending.txt")
        import -display "$DISPLAY" -window root "$out/$name.png" 2>/dev/null || echo "no picture of $name"
        rm -f "$out/pending.txt"
    fi
    sleep 0.1
done
wait "$app"
