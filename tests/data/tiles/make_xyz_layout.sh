#!/bin/sh
# The tiles gdal2tiles.py --xyz writes for a small GeoTIFF in EPSG:3857, with the raster's corners
# in latitude and longitude from cs2cs: the layout the program's tile columns and rows follow.
# Usage: make_xyz_layout.sh [output]   (default: xyz_layout.txt beside this script)
set -e
out=${1:-$(dirname "$0")/xyz_layout.txt}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xmin=-5215000; ymax=-2640000; xmax=-5015000; ymin=-2790000
/usr/bin/python3 -c "open('$work/r.raw','wb').write(bytes((i * 7) % 251 for i in range(96 * 72)))"
printf 'ENVI\nsamples = 96\nlines = 72\nbands = 1\ndata type = 1\ninterleave = bsq\nbyte order = 0\nheader offset = 0\n' >"$work/r.hdr"
gdal_translate -q -of GTiff -a_srs EPSG:3857 -a_ullr $xmin $ymax $xmax $ymin "$work/r.raw" "$work/r.tif"
gdal2tiles.py --xyz -q -z 6-10 -w none "$work/r.tif" "$work/out" >/dev/null 2>&1
{
    echo "# corners (lat lon) of a GeoTIFF in EPSG:3857 by cs2cs, and the tiles gdal2tiles.py --xyz made of it (z x y)"
    for corner in "$xmin $ymax" "$xmax $ymax" "$xmin $ymin" "$xmax $ymin"; do
        echo "$corner" | cs2cs -f '%.9f' EPSG:3857 EPSG:4326 | awk '{print "corner", $1, $2}'
    done
    (cd "$work/out" && find . -name '*.png' | sed 's|^\./||; s|\.png$||; s|/| |g' | sort -n -k1,1 -k2,2 -k3,3 | sed 's/^/tile /')
} >"$out"
