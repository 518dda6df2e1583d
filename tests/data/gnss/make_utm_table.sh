#!/bin/sh
# Writes utm_peers.txt: the SIRGAS 2000 / UTM coordinates of the positions the GNSS import test
# brings in, from PROJ's cs2cs (GRS 1980) and GeographicLib's GeoConvert (WGS 84, the same to well
# under a millimetre here), and the approximate RINEX position of tests/data/rinex/braz_211.24o
# from its geocentric X, Y, Z. Lines: "CS2CS lat lon E N", "GEOCONVERT lat lon E N",
# "ECEF X Y Z E N h". The test compares IMPGNSS with every line within 1 mm.
cd "$(dirname "$0")"
out=${1:-utm_peers.txt}
echo "# made by make_utm_table.sh with cs2cs (proj-bin) and GeoConvert (geographiclib-tools)" > "$out"
for ll in "-22.9 -47.06" "-22.91234567 -47.05432109" "-23.5 -45.0000001" "-21.0 -48.0"; do
    set -- $ll
    en=$(echo "$2 $1" | cs2cs -f %.4f +proj=longlat +ellps=GRS80 +to +proj=utm +zone=23 +south +ellps=GRS80 | awk '{print $1, $2}')
    echo "CS2CS $1 $2 $en" >> "$out"
    en=$(echo "$1 $2" | GeoConvert -u -z 23s -p 4 | awk '{print $2, $3}')
    echo "GEOCONVERT $1 $2 $en" >> "$out"
done
xyz="4115014.0842 -4550641.5491 -1741443.9979"
enh=$(echo "$xyz" | cs2cs -f %.4f +proj=geocent +ellps=GRS80 +to +proj=utm +zone=23 +south +ellps=GRS80)
echo "ECEF $xyz $enh" >> "$out"
