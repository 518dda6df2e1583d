#!/bin/sh
# Fails on an include that runs upward or sideways in core's layering. Each folder of core sits
# in one layer; a file may include its own folder and folders of lower layers only. A folder not
# listed takes the layer of its nearest listed parent. platform/ may include any of core; core
# never includes platform/.
#
# The layers, lowest first (a folder's layer number, then the folder under core/):
layers='
0 geometry/base
0 host
1 geometry/tin
1 document/text
2 geometry/alignment
3 document/model
3 document/records
3 paint
4 geometry/edit
4 io
4 exchange
4 pdf
5 commands/api
6 document/editor
7 document/view
8 document/input
8 scripting
8 imagery
9 commands/shell
9 commands/snap
10 commands
10 design
10 tools
10 survey
10 tables
10 sheets
10 lots
10 norms
10 struct
11 ui
'
set -e
cd "$(dirname "$0")/.."
find core -name '*.h' -o -name '*.cpp' | sort | xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
awk -v layers="$layers" '
function folder(path,    d) { d = path; sub(/^core\//, "", d); sub(/\/[^\/]*$/, "", d); return d }
# The listed folder that holds d (d itself or its nearest listed parent); "" when none.
function home(d) {
    while (d != "") {
        if (d in rank) return d
        if (d !~ /\//) return ""
        sub(/\/[^\/]*$/, "", d)
    }
    return ""
}
BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) rank[f[2]] = f[1]
}
{
    file = $0; sub(/:.*/, "", file)
    line = $0; sub(/^[^:]*:/, "", line); num = line; sub(/:.*/, "", num); sub(/^[^:]*:/, "", line)
    target = line; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    if (target ~ /^platform\//) { print file ":" num ": core includes the platform: " target; bad++; next }
    if (target !~ /^core\//) next
    from = home(folder(file)); to = home(folder(target))
    if (from == "") { print file ": folder " folder(file) " has no layer in tools/check_layers.sh"; bad++; next }
    if (to == "") { print file ":" num ": " target " lies in a folder with no layer"; bad++; next }
    if (from == to) next
    if (rank[to] + 0 < rank[from] + 0) next
    how = rank[to] + 0 > rank[from] + 0 ? "upward" : "sideways"
    print file ":" num ": includes " target " " how " (" from " is layer " rank[from] ", " to " is layer " rank[to] ")"
    bad++
}
END {
    if (bad) { print bad " include(s) break the layering"; exit 1 }
    print "layering: no include runs upward or sideways"
}'
