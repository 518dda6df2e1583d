#!/bin/sh
# Fails on an include that runs upward or sideways in core's layering. Each folder of core sits
# in one layer; a file may include its own folder and folders of lower layers only. A folder not
# listed takes the layer of its nearest listed parent (so a new family of commands/ sits with the
# families at 12, a new format of io/ at 5, a new folder of ui/ just below ui/shell). Sub-folders
# of one top folder are layers too: siblings at one number never include each other, and a
# fraction orders them inside their top folder's layer. platform/ may include any of core; core
# never includes platform/.
#
# The same holds at link level: when the native build's objects are there (build/native, or the
# folder given as the first argument), their symbols are read with nm, and a call from an object
# to a function defined in a higher layer fails the check. The calls that still run upward, to be
# turned into hooks the higher layer installs, are listed in tools/link_layers_known.txt; a new one
# fails, and one that is gone is reported so that the list only shrinks.
#
# The layers, lowest first (a folder's layer number, then the folder under core/):
layers='
0 host
1 geometry/base
2.5 coords
2 geometry/tin
2 document/text
2 io/files
3 geometry/alignment
3 document/records
3 survey/text
3 exchange/text
3 exchange/xml
4 document/model
5 sheets/space
4 paint
4 exchange/zip
4 survey/fieldbook
4 survey/levelling
4 survey/gnss
4 survey/pointcloud
5 geometry/edit
5 io
5 io/dxf
5 io/native
5 io/points
5 exchange
5 pdf
5 survey/traverse
5.7 survey/sigef
5 commands/api
5.5 io/clipboard
5.5 io/recovery
5.5 io/styles
6 scripting
6 imagery/raster
6.1 imagery/tiff
6.1 imagery/tiles
6.2 imagery
7 document/editor
8 document/view
8 sheets/paper
9 document/input
10 commands/snap
11 commands/shell
11 tables
11 sheets/switch
12 commands
12 design
12 design/drainage
12.1 design/grading/levelling
12.1 design/grading/plateau
12.1 design/grading/volumes
12.2 design/grading/commands
11.5 survey/memorial
12 survey
12.2 survey/commands
12 sheets
12 lots
11 norms
12 struct
12 tables/commands
12.5 commands/edit
12.5 commands/files
12 scripting/assistant
13 commands/registry
14 ui/theme
14 ui/icons
14.1 ui/widgets
14.1 ui/forms
14.1 ui/settings
14.2 ui/layers
14.2 ui/panels
14.2 ui/popups
14.2 ui/ribbon
14.2 ui/startscreen
14.2 ui/styles
14.2 ui/toolspace
14.2 ui/view3d
14.3 ui/dialogs
14.3 ui/palette
14.35 ui/spreadsheet
14.4 ui/topbar
14.45 ui
14.5 ui/shell
'
set -e
cd "$(dirname "$0")/.."
objects=${1:-build/native/CMakeFiles/kzcore.dir}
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

if [ ! -d "$objects" ]; then
    echo "link layering: not checked, no objects in $objects (build native first)"
    exit 0
fi
known=tools/link_layers_known.txt
found=$(mktemp)
trap 'rm -f "$found"' EXIT
# Strong definitions (T text, D B R data; weak inline and template copies are every includer's)
# and undefined references, per object; an object's folder is its source's.
# Objects whose source is gone (left in a build folder after a file moved) are skipped.
find "$objects" -name '*.o' | sort | while read -r o; do
    src=${o#"$objects"/}
    [ -f "${src%.o}" ] && printf '%s\n' "$o"
done | {
    objs=$(cat)
    nm -A -g --defined-only $objs | awk '$2 ~ /^[TDBR]$/ { f = $1; sub(/:.*/, "", f); print "D", f, $3 }'
    nm -A -u $objs | awk '{ f = $1; sub(/:.*/, "", f); print "U", f, $3 }'
} | awk -v layers="$layers" '
function folder(path,    d) { d = path; sub(/^.*\/core\//, "", d); sub(/\/[^\/]*$/, "", d); return d }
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
$1 == "D" { defined[$3] = $2; next }
$1 == "U" && ($3 in defined) {
    from = home(folder($2)); to = home(folder(defined[$3]))
    if (from != "" && to != "" && rank[to] + 0 > rank[from] + 0) print from " -> " to " " $3
}' | sort -u | while read -r from arrow to symbol; do
    echo "$from -> $to $(echo "$symbol" | c++filt)"
done | sort -u >"$found"
new=$(grep -vxF -f "$known" "$found" || true)
gone=$(grep -vxF -f "$found" "$known" | grep -v '^#' || true)
if [ -n "$gone" ]; then
    echo "link layering: no longer upward, take these lines out of $known:"
    echo "$gone"
fi
if [ -n "$new" ]; then
    echo "$new" | sed 's/^/upward call at link level: /'
    echo "$(echo "$new" | wc -l) call(s) run upward at link level (a hook the higher layer installs is the way)"
    exit 1
fi
echo "link layering: no call runs upward beyond the $(grep -vc '^#' "$known") listed in $known"
