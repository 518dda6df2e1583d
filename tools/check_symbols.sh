#!/bin/sh
# Fails when an external symbol is defined in more than one member of the core library: the
# linker then takes whichever member the archive order offers first, and the program's behaviour
# depends on it. Weak and common definitions (inline functions, templates) may repeat.
#
#   tools/check_symbols.sh build/native/libkzcore.a [nm]
set -e
lib="$1"
nm_tool="${2:-nm}"
[ -f "$lib" ] || { echo "symbols: no library at $lib"; exit 1; }
# "nm -A" names the member on every line: "lib.a:member.o: address type symbol".
twice=$("$nm_tool" -A -g --defined-only "$lib" 2>/dev/null |
    awk '$(NF-1) ~ /^[TDBRGS]$/ { split($1, at, ":"); members[$NF] = members[$NF] " " at[2]; n[$NF]++ }
         END { for (s in n) if (n[s] > 1) print s ":" members[s] }' | sort)
if [ -n "$twice" ]; then
    echo "$twice" | while IFS= read -r row; do
        symbol=${row%%:*}
        echo "symbols: $(echo "$symbol" | c++filt) defined in more than one member:${row#*:}"
    done
    exit 1
fi
echo "symbols: every external symbol of $(basename "$lib") is defined once"
