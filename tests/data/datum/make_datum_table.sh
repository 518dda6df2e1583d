#!/bin/sh
# Writes datum_cs2cs.txt: what PROJ's cs2cs (proj-bin) makes of three points under the
# conversions CONVERTERDATUM is tested with, each datum given by the program's own ellipsoid and
# IBGE three-parameter shift to SIRGAS 2000 (core/coords/ellipsoid.cpp), heights 0. Lines:
# "CASE source target" (as typed to the command), then "E N E2 N2" per point.
cd "$(dirname "$0")"
out=${1:-datum_cs2cs.txt}
sirgas="+ellps=GRS80 +towgs84=0,0,0"
sad69="+a=6378160 +rf=298.25 +towgs84=-67.35,3.88,-38.22"
corrego="+a=6378388 +rf=297 +towgs84=-206.05,168.28,-3.82"
echo "# made by make_datum_table.sh with cs2cs (proj-bin)" > "$out"
run() { # typed source, typed target, source definition, target definition
    echo "CASE $1|$2" >> "$out"
    for p in "290000 7465000" "300000.5 7470000.25" "310500 7480250.5"; do
        r=$(echo "$p" | cs2cs -f %.4f $3 +to $4 | awk '{print $1, $2}')
        echo "$p $r" >> "$out"
    done
}
run "SAD69 23S" "SIRGAS 23S" "+proj=utm +zone=23 +south $sad69" "+proj=utm +zone=23 +south $sirgas"
run "SIRGAS 23S" "SAD69 23S" "+proj=utm +zone=23 +south $sirgas" "+proj=utm +zone=23 +south $sad69"
run "SIRGAS 23S" "SIRGAS 22S" "+proj=utm +zone=23 +south $sirgas" "+proj=utm +zone=22 +south $sirgas"
run "CA 23S" "SIRGAS2000 24s" "+proj=utm +zone=23 +south $corrego" "+proj=utm +zone=24 +south $sirgas"
run "SIRGAS 23S" "SIRGAS 23N" "+proj=utm +zone=23 +south $sirgas" "+proj=utm +zone=23 $sirgas"
