#!/bin/sh
# Writes monograph_cs2cs.txt: the SIRGAS 2000 latitude and longitude PROJ's cs2cs (proj-bin) gives
# for the E/N of a monument in a drawing on each datum, UTM zone 23 south, each datum given by the
# program's own ellipsoid and IBGE three-parameter shift to SIRGAS 2000 (core/coords/ellipsoid.cpp).
# Lines: "datum E N latitude longitude" (datum as the drawing's record numbers it).
cd "$(dirname "$0")"
out=${1:-monograph_cs2cs.txt}
sirgas="+ellps=GRS80 +towgs84=0,0,0"
sad69="+a=6378160 +rf=298.25 +towgs84=-67.35,3.88,-38.22"
corrego="+a=6378388 +rf=297 +towgs84=-206.05,168.28,-3.82"
echo "# made by make_monograph_table.sh with cs2cs (proj-bin)" > "$out"
run() { # datum number, its definition
    for p in "290000 7465000" "333010.25 7394050.5"; do
        r=$(echo "$p" | cs2cs -f %.10f +proj=utm +zone=23 +south $2 +to +proj=latlong $sirgas | awk '{print $2, $1}')
        echo "$1 $p $r" >> "$out"
    done
}
run 0 "$sirgas"
run 1 "$sad69"
run 2 "$corrego"
