#!/bin/sh
# What GDAL's ogrinfo and gdalsrsinfo and Shapely read in the files of the GIS export test.
#   gis_peer.sh folder table
# The folder holds peer_poligonos, peer_linhas and peer_pontos (.shp and companions) and
# peer.geojson, written by tests/lots/gis_export_test.cpp. The table lists per set its feature
# count, extent, fields and attribute values, the EPSG code of its .prj, and for the GeoJSON its
# feature count and, per polygon, whether Shapely finds it valid with a counter-clockwise shell.
set -e
folder=$1
out=$2
# The .shp's header bytes 4 to 15 (the set mark, which holds the CRC of the dated .dbf) are
# left out of the CRC, so that the table speaks of the same bytes on every day.
crc=$(/usr/bin/python3 -c "import binascii,sys; s=bytearray(open(sys.argv[1],'rb').read()); s[4:16]=bytes(12); print('%08x' % (binascii.crc32(bytes(s)+open(sys.argv[2],'rb').read()) & 0xffffffff))" "$folder/peer_poligonos.shp" "$folder/peer.geojson")
{
    echo "# made by gis_peer.sh with ogrinfo $(ogrinfo --version | cut -d, -f1 | cut -d' ' -f2), gdalsrsinfo and shapely"
    echo "CRC32 $crc"
    for set in poligonos linhas pontos; do
        f="$folder/peer_$set.shp"
        ogrinfo -ro -so -al "$f" | awk -v set="$set" '
            /^Feature Count:/ { print set " count " $3 }
            /^Extent:/ { gsub(/[(),]/, " "); printf "%s extent %.10g %.10g %.10g %.10g\n", set, $2, $3, $5, $6 }
            /^[A-Z_0-9]+: (String|Real|Integer|Integer64) \(/ {
                name = $1; sub(/:$/, "", name); type = $2; w = $3; gsub(/[()]/, "", w)
                if (type == "Integer64") type = "Integer"
                if (type != "Real") sub(/\.0$/, "", w)
                print set " field " name " " type " " w
            }'
        ogrinfo -ro -al -q "$f" | awk -v set="$set" '
            /^  [A-Z_0-9]+ \((String|Real|Integer|Integer64)\) = / {
                name = $1; value = $0; sub(/^[^=]*= /, "", value); sub(/^ +/, "", value)
                print set " value " name " " value
            }'
        code=$(gdalsrsinfo -e "$folder/peer_$set.prj" 2>/dev/null | awk -F: '/^EPSG:/ { print $2; exit }')
        echo "$set srs ${code:--}"
    done
    ogrinfo -ro -so -al "$folder/peer.geojson" | awk '/^Feature Count:/ { print "geojson count " $3 }'
    /usr/bin/python3 - "$folder/peer.geojson" <<'PY'
import json, sys
from shapely.geometry import shape
features = json.load(open(sys.argv[1]))["features"]
k = 0
for f in features:
    if f["geometry"]["type"] == "Polygon":
        g = shape(f["geometry"])
        print("geojson polygon %d valid %d ccw %d" % (k, 1 if g.is_valid else 0, 1 if g.exterior.is_ccw else 0))
        k += 1
PY
} >"$out"
