#!/usr/bin/python3
# Writes analysis_clearance.tsv: the smallest gap between a closed object outline and an open
# reference polyline, and the two nearest points, as shapely measures the boundaries.
# Run with the Debian python3-shapely: /usr/bin/python3 make_analysis_peer.py
from shapely.geometry import LineString, LinearRing
from shapely.ops import nearest_points

CASES = [
    ("apart", [(2, 1), (4, 1), (4, 3), (2, 3)], [(0, 0), (10, 0)]),
    ("rotated", [(5, 2), (6.5, 3.3), (5.8, 4.1), (4.3, 2.8)], [(0, 0), (3, 0.4), (9, 1.1)]),
    ("corner", [(3, 3), (5, 3), (5, 5), (3, 5)], [(0, 0), (2.2, 1.1), (2.4, 8)]),
    ("crossing", [(1, -1), (3, -1), (3, 1), (1, 1)], [(0, 0), (10, 0)]),
    ("triangle", [(7.25, 2.5), (9.5, 6.75), (6.1, 5.3)], [(1, 1), (4.5, 2.2), (5.5, 9.25)]),
]

def coords(points):
    return " ".join("%.17g,%.17g" % p for p in points)

with open("analysis_clearance.tsv", "w") as out:
    out.write("# name\tobject (closed)\treference (open)\tdistance\tobject x\tobject y\treference x\treference y\n")
    for name, obj, ref in CASES:
        a, b = LinearRing(obj), LineString(ref)
        pa, pb = nearest_points(a, b)
        out.write("%s\t%s\t%s\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\n" %
                  (name, coords(obj), coords(ref), a.distance(b), pa.x, pa.y, pb.x, pb.y))
