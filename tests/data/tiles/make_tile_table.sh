#!/bin/sh
# Web-Mercator world pixels, tile columns, rows and quadkeys of a few places, made by PROJ:
# cs2cs EPSG:4326 -> EPSG:3857 gives metres, turned into pixels of the XYZ layout (the one
# gdal2tiles.py --xyz writes: column from the west, row from the north, 256-pixel tiles).
# Usage: make_tile_table.sh [output]   (default: tile_peer.txt beside this script)
set -e
out=${1:-$(dirname "$0")/tile_peer.txt}
points='-23.55052 -46.633309 12
-15.793889 -47.882778 17
-3.731862 -38.526669 9
-30.034647 -51.217658 19
0 0 1
51.477928 -0.001545 15
-85 179.9 5
-12.5 -179.99 3
45 90 21'
{
    echo "# lat lon zoom worldX worldY column row quadkey; from cs2cs EPSG:4326 EPSG:3857 (PROJ $(cs2cs 2>&1 | head -1 | sed 's/^Rel\. //; s/,.*//'))"
    echo "$points" | while read -r lat lon z; do
        echo "$lat $lon" | cs2cs -f '%.6f' EPSG:4326 EPSG:3857 | {
            read -r x y rest
            /usr/bin/python3 - "$lat" "$lon" "$z" "$x" "$y" <<'PY'
import sys
lat, lon, z, x, y = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
half = 20037508.342789244
size = 256.0 * 2 ** z
px = (x + half) / (2 * half) * size
py = (half - y) / (2 * half) * size
col, row = int(px // 256), int(py // 256)
q = ''.join(str(((col >> (i - 1)) & 1) + 2 * ((row >> (i - 1)) & 1)) for i in range(z, 0, -1))
print(f"{lat} {lon} {z} {px:.4f} {py:.4f} {col} {row} {q}")
PY
        }
    done
} > "$out"
