#!/usr/bin/python3
# Measures the lots of a block division and the overlaps of a set of lots with Shapely (GEOS).
#   lots_shapely.py lots.wkt overlaps.wkt table.txt
# lots.wkt (written by the program's test): "BLOCK name WKT" and "LOT name k WKT" lines.
# overlaps.wkt (made by hand): "name WKT" lines.
# The table: per lot its area, perimeter and validity; per block the area of the symmetric
# difference between the union of its lots and the block; per pair of overlap lots the area of
# their intersection when it is above 1e-6 m2.
import binascii
import sys

from shapely import wkt
from shapely.ops import unary_union

lots_path, overlaps_path, out_path = sys.argv[1:4]
data = open(lots_path, "rb").read()
blocks, lots = {}, {}
for line in data.decode().splitlines():
    kind, rest = line.split(" ", 1)
    if kind == "BLOCK":
        name, text = rest.split(" ", 1)
        blocks[name] = wkt.loads(text)
        lots[name] = []
    elif kind == "LOT":
        name, k, text = rest.split(" ", 2)
        lots[name].append((int(k), wkt.loads(text)))
out = ["# made by lots_shapely.py with shapely (GEOS) from lots.wkt and overlaps.wkt",
       "CRC32 %08x" % (binascii.crc32(data) & 0xFFFFFFFF)]
for name, block in blocks.items():
    for k, lot in lots[name]:
        out.append("LOT %s %d %.9f %.9f %d" % (name, k, lot.area, lot.length, 1 if lot.is_valid else 0))
    union = unary_union([lot for _, lot in lots[name]])
    out.append("BLOCK %s %.12g %.9f" % (name, union.symmetric_difference(block).area, block.area))
named = []
for line in open(overlaps_path).read().splitlines():
    if line.strip() and not line.startswith("#"):
        name, text = line.split(" ", 1)
        named.append((name, wkt.loads(text)))
for i in range(len(named)):
    for j in range(i + 1, len(named)):
        area = named[i][1].intersection(named[j][1]).area
        if area > 1e-6:
            out.append("PAIR %s %s %.9f" % (named[i][0], named[j][0], area))
open(out_path, "w").write("\n".join(out) + "\n")
