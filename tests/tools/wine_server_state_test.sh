#!/bin/sh
# tools/wine.sh tells a running wineserver from none: a process named as the 64-bit build names
# its server (wineserver64), and one named as the 32-bit build does (wineserver), both count.
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
status=0
for name in wineserver64 wineserver; do
    # A copy of the shell under the server's name says when it runs under that name, through a
    # pipe of this test's own folder, and then waits on another until it is ended.
    cp "$(command -v sh)" "$scratch/$name"
    rm -f "$scratch/up" "$scratch/hold"
    mkfifo "$scratch/up" "$scratch/hold"
    "$scratch/$name" -c 'echo up >"$1"; read line <"$2"' "$name" "$scratch/up" "$scratch/hold" &
    pid=$!
    # The event, with a deadline: the copy's word on the pipe.
    if [ "$(timeout 60 sh -c 'read line <"$1"; echo "$line"' sh "$scratch/up")" != up ]; then
        echo "FAIL: the process named $name did not start within 60 s"
        exit 1
    fi
    state=$("$root/tools/wine.sh" --server-state)
    if [ "$state" != "running" ]; then
        echo "FAIL: a process named $name: wine.sh says the server is '$state'"
        status=1
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
done
[ "$status" -eq 0 ] && echo "ok"
exit "$status"
