#!/usr/bin/env python3
"""The platform peer: terrains triangulated by SciPy, section areas measured by Shapely.

    /usr/bin/python3 make_peer_table.py fixtures          # writes plane.txt and inclined.txt
    /usr/bin/python3 make_peer_table.py SECTIONS TABLE    # measures SECTIONS, writes TABLE

The fixtures are SciPy (Debian python3-scipy) Delaunay triangulations of seeded random points
over 200 x 200 m with the four corners: z = 100, and z = 100 + 0.03 x + 0.01 y. Lines "surface
NAME NV NT", NV lines "x y z", NT lines "a b c" counter-clockwise.
SECTIONS is what the platform test wrote: per section "section NAME NT ND", NT terrain and ND
design lines "offset z". TABLE gets "section NAME cut fill": the areas between the two lines over
the design's offsets, each line closed 1 km below both and the two polygons subtracted with
Shapely (Debian python3-shapely). No formula of the program is used.
"""
import random
import sys

import numpy as np
from scipy.spatial import Delaunay
from shapely.geometry import Polygon


def write_fixture(name, z):
    rnd = random.Random(65)
    pts = [(0, 0), (200, 0), (200, 200), (0, 200)]
    pts += [(round(rnd.random() * 200, 3), round(rnd.random() * 200, 3)) for _ in range(200)]
    tri = Delaunay(np.array(pts))
    with open(name + ".txt", "w") as f:
        f.write("# written by make_peer_table.py fixtures (SciPy Delaunay of seeded random points)\n")
        f.write("surface TN %d %d\n" % (len(pts), len(tri.simplices)))
        for x, y in pts:
            f.write("%.3f %.3f %.9f\n" % (x, y, z(x, y)))
        for a, b, c in tri.simplices:
            (xa, ya), (xb, yb), (xc, yc) = pts[a], pts[b], pts[c]
            if (xb - xa) * (yc - ya) - (xc - xa) * (yb - ya) < 0:
                b, c = c, b
            f.write("%d %d %d\n" % (a, b, c))


def areas(terrain, design):
    x0, x1 = design[0][0], design[-1][0]
    def at(line, x):
        for (xa, za), (xb, zb) in zip(line, line[1:]):
            if xa - 1e-9 <= x <= xb + 1e-9:
                return za if xb - xa < 1e-12 else za + (zb - za) * (x - xa) / (xb - xa)
        return None
    t = [(x0, at(terrain, x0))] + [p for p in terrain if x0 < p[0] < x1] + [(x1, at(terrain, x1))]
    low = min(z for _, z in t + design) - 1000
    D = Polygon([(x0, low)] + design + [(x1, low)])
    T = Polygon([(x0, low)] + t + [(x1, low)])
    return T.difference(D).area, D.difference(T).area


def main():
    if sys.argv[1:] == ["fixtures"]:
        write_fixture("plane", lambda x, y: 100.0)
        write_fixture("inclined", lambda x, y: 100 + 0.03 * x + 0.01 * y)
        return
    lines = [l.split() for l in open(sys.argv[1]) if l.strip() and not l.startswith("#")]
    with open(sys.argv[2], "w") as out:
        out.write("# written by make_peer_table.py (Shapely polygons between the section lines)\n")
        i = 0
        while i < len(lines):
            name, nt, nd = lines[i][1], int(lines[i][2]), int(lines[i][3])
            terrain = [tuple(map(float, l)) for l in lines[i + 1:i + 1 + nt]]
            design = [tuple(map(float, l)) for l in lines[i + 1 + nt:i + 1 + nt + nd]]
            out.write("section %s %.9f %.9f\n" % ((name,) + areas(terrain, design)))
            i += 1 + nt + nd


if __name__ == "__main__":
    main()
