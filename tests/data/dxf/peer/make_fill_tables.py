#!/usr/bin/env python3
"""Reads the filled areas of the DXF files the fill writer test writes
(tests/io/dxf/dxf_write_fill_peer_test.cpp) with two independent readers:

  /usr/bin/python3 make_fill_tables.py FOLDER

For every FOLDER/fill_*.dxf it writes NAME.areas.txt: comment lines, "CRC32 xxxxxxxx" of the
file, then
  ERRORS n                      ezdxf's audit
  COUNT <type> n                model-space entities per type, as ezdxf reads them
  EZDXF <layer> <area>          per layer, the area ezdxf's entities fill: a HATCH by the even-odd
                                rule of its boundary paths (their symmetric difference, by shapely),
                                a SOLID or TRACE the quadrilateral of its corners (1 2 4 3)
  OGR <layer> <area>            per layer, the area of the polygons GDAL's DXF driver makes of the
                                file's entities (ogr2ogr to CSV with WKT geometry, areas by shapely)
Each layer holds one hatch of the drawing."""
import collections
import csv
import functools
import glob
import os
import subprocess
import sys
import tempfile
import zlib

import ezdxf
from shapely import wkt
from shapely.geometry import Polygon


def even_odd(rings):
    polys = [Polygon(r).buffer(0) if not Polygon(r).is_valid else Polygon(r) for r in rings if len(r) >= 3]
    if not polys:
        return 0.0
    return functools.reduce(lambda a, b: a.symmetric_difference(b), polys).area


def ezdxf_lines(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    w = ["# ezdxf %s" % ezdxf.__version__, "ERRORS %d" % len(auditor.errors)]
    counts = collections.Counter(e.dxftype() for e in doc.modelspace())
    for kind, n in sorted(counts.items()):
        w.append("COUNT %s %d" % (kind, n))
    areas = collections.defaultdict(float)
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "HATCH":
            rings = []
            for p in e.paths:
                rings.append([(v[0], v[1]) for v in p.vertices])
            areas[e.dxf.layer] += even_odd(rings)
        elif kind in ("SOLID", "TRACE"):
            v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx3, e.dxf.vtx2]
            ring = [(p.x, p.y) for p in v]
            areas[e.dxf.layer] += abs(Polygon(ring).area) if len(set(ring)) >= 3 else 0.0
    for layer in sorted(areas):
        w.append("EZDXF %s %.12g" % (layer, areas[layer]))
    return w


def ogr_lines(path):
    version = subprocess.run(["ogrinfo", "--version"], capture_output=True, text=True).stdout.strip()
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "f.csv")
        subprocess.run(["ogr2ogr", "-f", "CSV", out, path, "-lco", "GEOMETRY=AS_WKT"], check=True,
                       capture_output=True)
        areas = collections.defaultdict(float)
        csv.field_size_limit(1 << 30)
        with open(out, newline="") as f:
            for row in csv.DictReader(f):
                g = wkt.loads(row["WKT"]) if row["WKT"] else None
                if g is not None and g.geom_type in ("Polygon", "MultiPolygon"):
                    areas[row["Layer"]] += g.area
    return ["# " + version] + ["OGR %s %.12g" % (layer, areas[layer]) for layer in sorted(areas)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(os.path.join(sys.argv[1], "fill_*.dxf"))):
        with open(path, "rb") as f:
            crc = "CRC32 %08x" % (zlib.crc32(f.read()) & 0xFFFFFFFF)
        lines = ["# made by make_fill_tables.py from " + os.path.basename(path), crc]
        lines += ezdxf_lines(path) + ogr_lines(path)
        with open(path[:-4] + ".areas.txt", "w") as f:
            f.write("\n".join(lines) + "\n")


main()
