#!/bin/bash
# Two savers that share a process id race to save one drawing path, 20 rounds a pair: natively in
# two PID namespaces (each saver is process 1 in its own: needs root and unshare) and the Windows
# build in two Wine prefixes (a program gets the same process id in each). Every round must leave
# one drawing whole and no temporary, and a saver told "Gravado" while the other was not must be
# the one whose drawing is there. Prints one line a round and a summary; exit 1 on any bad round.
#
#   bench/save_race_rounds.sh [native build folder] [Windows build folder]   (build/native build/win)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
native="${1:-$root/build/native}"
win="${2:-$root/build/win}"
rounds="${KZ_SAVE_RACE_ROUNDS:-20}"
checker="$native/save_race_writer"
[ -x "$checker" ] || { echo "save_race_rounds: build $checker first"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bad=0

# Waits until both saver outputs say "pronto" (a minute at most).
both_ready() {
    local deadline=$(($(date +%s) + 60))
    while [ "$(date +%s)" -lt "$deadline" ]; do
        grep -q pronto "$1" 2>/dev/null && grep -q pronto "$2" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# One round: $1 the kind, then the command prefix that starts a saver, the drawing path as the
# saver takes it and the go file as the saver takes it.
round() {
    local kind="$1" n="$2" file="$3" saverFile="$4" saverGo="$5"
    shift 5
    rm -f "$work/go" "$work"/*.tmp "$work/out."*
    "$@" save A "$saverFile" "$saverGo" >"$work/out.A" 2>&1 &
    local a=$!
    "$@" save B "$saverFile" "$saverGo" >"$work/out.B" 2>&1 &
    local b=$!
    if ! both_ready "$work/out.A" "$work/out.B"; then
        echo "$kind round $n: the savers did not start"; kill "$a" "$b" 2>/dev/null; wait; bad=$((bad + 1)); return
    fi
    touch "$work/go"
    wait "$a"; wait "$b"
    local saidA saidB held left verdict=ok
    saidA=$(tail -n1 "$work/out.A" | tr -d '\r'); saidB=$(tail -n1 "$work/out.B" | tr -d '\r')
    held=$("$checker" check "$file")
    left=$(find "$work" -maxdepth 1 -name '*.tmp' | wc -l)
    case "$held" in A|B) ;; *) verdict=bad ;; esac
    [ "$left" -eq 0 ] || verdict=bad
    if [ "$saidA" = Gravado ] && [ "$saidB" != Gravado ] && [ "$held" != A ]; then verdict=bad; fi
    if [ "$saidB" = Gravado ] && [ "$saidA" != Gravado ] && [ "$held" != B ]; then verdict=bad; fi
    if [ "$saidA" != Gravado ] && [ "$saidB" != Gravado ]; then verdict=bad; fi
    echo "$kind round $n: file $held; A: $saidA; B: $saidB; temporaries left $left: $verdict"
    [ "$verdict" = ok ] || bad=$((bad + 1))
    rm -f "$file"
}

if unshare --pid --fork --mount-proc true 2>/dev/null; then
    for n in $(seq "$rounds"); do
        round namespaces "$n" "$work/planta.kzd" "$work/planta.kzd" "$work/go" \
            unshare --pid --fork --mount-proc "$native/save_race_writer"
    done
else
    echo "namespaces: unshare --pid is not allowed here; rounds skipped"
fi

if [ -f "$win/save_race_writer.exe" ]; then
    prefixes="$root/build/save_race_prefixes"
    for p in a b; do KZ_WINEPREFIX="$prefixes/$p" "$root/tools/wine.sh" --prefix-only; done
    winFile="Z:$(printf '%s' "$work/planta.kzd" | tr / '\\')"
    winGo="Z:$(printf '%s' "$work/go" | tr / '\\')"
    # Each saver in a prefix of its own: the prefix is chosen per start by the wrapper below.
    cat >"$work/in_prefix.sh" <<WRAP
#!/bin/sh
# The first saver (A) runs in prefix a, the second (B) in prefix b.
prefix="$prefixes/a"; [ "\$2" = B ] && prefix="$prefixes/b"
KZ_WINEPREFIX="\$prefix" exec "$root/tools/wine.sh" "$win/save_race_writer.exe" "\$@"
WRAP
    chmod +x "$work/in_prefix.sh"
    for n in $(seq "$rounds"); do
        round prefixes "$n" "$work/planta.kzd" "$winFile" "$winGo" "$work/in_prefix.sh"
    done
    for p in a b; do WINEPREFIX="$prefixes/$p" wineserver -k 2>/dev/null; done
else
    echo "prefixes: $win/save_race_writer.exe is not built; rounds skipped"
fi

echo "save races: $bad bad round(s)"
[ "$bad" -eq 0 ]
