#!/usr/bin/env python3
"""Describes the KML files in good/ as GDAL reads them, for the KML reader test
(tests/exchange/kml/kml_import_test.cpp):

  python3 make_ogrinfo_tables.py good OUTFOLDER

For every good/NAME.kml (or .kmz), OUTFOLDER/NAME.ogrinfo.txt: comment lines, "CRC32 xxxxxxxx"
(of the file), then from `ogrinfo -al` (gdal-bin): "POINTS n" (point geometries), "LINES n"
(line strings, parts of multi-lines included), "RINGS n" (polygon rings, holes included),
"HOLES n" (inner rings), and one "POINT e n" line per point geometry, in file order, with its position in SIRGAS 2000 /
UTM 23S as `cs2cs EPSG:4674 EPSG:31983` (proj-bin) gives it, in metres with 4 decimals."""
import glob
import os
import re
import subprocess
import sys
import zlib


def rings_of(wkt):
    """Lists of (lon, lat, z) per ring or line of a WKT geometry."""
    body = wkt[wkt.index("("):]
    out = []
    for part in re.findall(r"\(([^()]*)\)", body):
        out.append([tuple(float(v) for v in t.split()) for t in part.split(",") if t.strip()])
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    for path in sorted(glob.glob(sys.argv[1] + "/*.km[lz]")):
        data = open(path, "rb").read()
        info = subprocess.run(["ogrinfo", "-al", "-q", path], capture_output=True, text=True).stdout
        points, lines, rings, holes = [], 0, 0, 0
        for line in info.splitlines():
            s = line.strip()
            kind = s.split(" ", 1)[0]
            if kind in ("POINT", "MULTIPOINT"):
                for r in rings_of(s):
                    points.extend(r)
            elif kind in ("LINESTRING", "MULTILINESTRING"):
                lines += len(rings_of(s))
            elif kind == "POLYGON":
                r = rings_of(s)
                rings += len(r)
                holes += len(r) - 1
            elif kind == "MULTIPOLYGON":
                for poly in re.findall(r"\(\((.*?)\)\)", s):
                    r = rings_of("(" + "(" + poly + "))")
                    rings += len(r)
                    holes += len(r) - 1
        rows = ["# ogrinfo -al (gdal-bin) and cs2cs EPSG:4674 EPSG:31983 (proj-bin), made by make_ogrinfo_tables.py",
                "CRC32 %08x" % (zlib.crc32(data) & 0xFFFFFFFF), "POINTS %d" % len(points), "LINES %d" % lines,
                "RINGS %d" % rings, "HOLES %d" % holes]
        if points:
            text = "".join("%.10f %.10f\n" % (p[1], p[0]) for p in points)
            cs = subprocess.run(["cs2cs", "-f", "%.4f", "EPSG:4674", "EPSG:31983"], input=text, capture_output=True,
                                text=True).stdout
            for l in cs.splitlines():
                e, n = l.split()[:2]
                rows.append("POINT %s %s" % (e, n))
        name = os.path.basename(path)
        with open(os.path.join(sys.argv[2], name[:-4] + ".ogrinfo.txt"), "w", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


main()
