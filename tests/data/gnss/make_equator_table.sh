#!/bin/sh
# Writes equator_cs2cs.txt: PROJ's cs2cs (proj-bin) SIRGAS 2000 / UTM coordinates (GRS 1980) of
# positions across the equator in a southern and a northern zone, with whether IMPGNSS is to keep
# them (1) or leave them out (0): within 1,000 km of the equator on the zone's other side a point
# is kept, beyond it left out. Lines: "zone S|N lat lon keep E N".
cd "$(dirname "$0")"
out=${1:-equator_cs2cs.txt}
echo "# made by make_equator_table.sh with cs2cs (proj-bin)" > "$out"
run() { # zone, hemisphere letter, lat, lon, keep
    south=""
    [ "$2" = S ] && south="+south"
    en=$(echo "$4 $3" | cs2cs -f %.4f +proj=longlat +ellps=GRS80 +to +proj=utm +zone=$1 $south +ellps=GRS80 | awk '{print $1, $2}')
    echo "$1 $2 $3 $4 $5 $en" >> "$out"
}
run 22 S 0.0345 -51.0694 1  # Macapa
run 22 S 0.0099 -51.1 1     # 1.1 km north of the equator
run 22 S -0.0198 -51.1 1    # 2.2 km south of it
run 22 S 4.4 -51.5 1        # Oiapoque
run 20 S 5.27 -60.21 1      # Monte Caburai, the northern border
run 22 S 8.9 -51.0 1        # 990 km north of the equator
run 22 S 9.2 -51.0 0        # 1,017 km north of it
run 22 S 23.5 -51.0 0       # a latitude of the wrong sign
run 22 N -0.0099 -51.1 1    # a northern zone just south of the equator
run 22 N -8.9 -51.0 1
run 22 N -9.2 -51.0 0
