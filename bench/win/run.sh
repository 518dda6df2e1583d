#!/bin/bash
# Runs a Windows benchmark under Wine on a private Xvfb display and ends what it started.
#   bench/win/run.sh [--screen WIDTHxHEIGHT] build/win/bench_window_input.exe [arguments...]
# The screen is 1600 x 1000 unless --screen names another size.
set -u
screen=1600x1000
if [ "${1:-}" = "--screen" ]; then
    screen="$2"
    shift 2
fi
exe="$1"
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX="${KZ_WINEPREFIX:-$root/build/wineprefix}"
"$root/tools/wine.sh" --prefix-only
# A private Xvfb that takes a free display itself and writes its number once it accepts clients,
# as test.sh starts it: no display number is guessed.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
deadline=$(($(date +%s) + 60))
while [ ! -s "$display_file" ] && kill -0 "$xvfb" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
    sleep 0.1
done
[ -s "$display_file" ] || { echo "run.sh: Xvfb took no display within 60 s"; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
"$root/tools/wine.sh" "$exe" "$@"
