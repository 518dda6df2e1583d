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
display=""
for n in $(seq 291 390); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "run.sh: no free X display"; exit 1; }
"$root/tools/wine.sh" --prefix-only
Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$root/tools/wine.sh" "$exe" "$@"
