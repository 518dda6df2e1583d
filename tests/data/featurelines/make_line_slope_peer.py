#!/usr/bin/env python3
"""The line-slope peer: an inclined-plane terrain triangulated by SciPy and the program's slope
surfaces measured against it by Shapely prisms.

    /usr/bin/python3 make_line_slope_peer.py terrain          # writes plane_terrain.txt
    /usr/bin/python3 make_line_slope_peer.py DESIGNS TABLE    # measures DESIGNS, writes TABLE

plane_terrain.txt is a SciPy (Debian python3-scipy) Delaunay triangulation of seeded random
points on the plane z = 100 + 0.05 x + 0.1 y: lines "surface TN NV NT", NV lines "x y z" and NT
lines "a b c" (counter-clockwise). DESIGNS is what the line-slope test wrote: its "TALUDE-"
surfaces in the same form. TABLE gets, per surface, "volume NAME cut fill area": every pair of
triangles intersected by Shapely (Debian python3-shapely) and the difference of their planes
integrated on either side of its zero line, the measure of ../levelling/make_peer_table.py. No
formula of the program is used.
"""
import math
import os
import random
import sys

import numpy as np
from scipy.spatial import Delaunay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levelling"))
from make_peer_table import measure, read  # noqa: E402


def plane_z(x, y):
    return 100 + 0.05 * x + 0.1 * y


def write_terrain():
    rnd = random.Random(68)
    pts = [(-200, -200), (400, -200), (400, 400), (-200, 400)]
    pts += [(round(-200 + rnd.random() * 600, 3), round(-200 + rnd.random() * 600, 3)) for _ in range(400)]
    tri = Delaunay(np.array(pts))
    with open("plane_terrain.txt", "w") as f:
        f.write("# written by make_line_slope_peer.py terrain (SciPy Delaunay of seeded points on a plane)\n")
        f.write("surface TN %d %d\n" % (len(pts), len(tri.simplices)))
        for x, y in pts:
            f.write("%.3f %.3f %.9f\n" % (x, y, plane_z(x, y)))
        for a, b, c in tri.simplices:
            (xa, ya), (xb, yb), (xc, yc) = pts[a], pts[b], pts[c]
            if (xb - xa) * (yc - ya) - (xc - xa) * (yb - ya) < 0:
                b, c = c, b
            f.write("%d %d %d\n" % (a, b, c))


def main():
    if sys.argv[1:] == ["terrain"]:
        write_terrain()
        return
    designs, table = sys.argv[1], sys.argv[2]
    terrain, _ = read("plane_terrain.txt")
    surfaces, _ = read(designs)
    with open(table, "w") as t:
        t.write("# written by make_line_slope_peer.py (Shapely prisms against the SciPy plane terrain)\n")
        for name, s in surfaces.items():
            t.write("volume %s %.9f %.9f %.9f\n" % ((name,) + measure(terrain["TN"], s)))


if __name__ == "__main__":
    main()
