#!/usr/bin/python3
# The cut and fill areas between a terrain line and a design line, measured by shapely: the two
# lines and the vertical closing segments at the ends are noded and polygonized, and each face is
# cut where the terrain lies above the design at a point inside it, fill otherwise. Writes
# cutfill.shapely.txt: per case "case <name> <cut m2> <fill m2>" in (station or offset, elevation).
# The same lines are built by tests/commands/alignment/profile_dxf_peer_test.cpp: the profile's
# terrain is a TIN whose elevation depends on x only (linear between its columns) under a straight
# alignment along y = 0, its grade three PVIs without curves; the section's lines are given as
# they are. Run: /usr/bin/python3 make_cutfill_peer.py [table]
import sys
import numpy as np
from shapely.geometry import LineString
from shapely.ops import polygonize, unary_union

dst = sys.argv[1] if len(sys.argv) > 1 else "cutfill.shapely.txt"

def areas(terrain, design, lo, hi):
    xs = sorted(set([p[0] for p in terrain] + [p[0] for p in design] + [lo, hi]))
    xs = [x for x in xs if lo - 1e-12 <= x <= hi + 1e-12]
    tx, tz = zip(*terrain)
    dx, dz = zip(*design)
    t = [(x, float(np.interp(x, tx, tz))) for x in xs]
    d = [(x, float(np.interp(x, dx, dz))) for x in xs]
    edges = [LineString(t), LineString(d), LineString([t[0], d[0]]), LineString([t[-1], d[-1]])]
    cut = fill = 0.0
    for face in polygonize(unary_union(edges)):
        p = face.representative_point()
        above = np.interp(p.x, tx, tz) > np.interp(p.x, dx, dz)
        if above:
            cut += face.area
        else:
            fill += face.area
    return cut, fill

cases = []
columns = [0, 20, 40, 60, 80, 100]
heights = [100, 104, 98, 101, 96, 100]
grade = [(0, 101), (50, 99), (100, 102)]
cases.append(("profile",) + areas(list(zip(columns, heights)), grade, 0, 100))
section_terrain = [(-12, 100), (-6, 103), (0, 99), (5, 101.5), (12, 98)]
section_design = [(-10, 99), (-4, 100), (4, 100), (10, 99)]
cases.append(("section",) + areas(section_terrain, section_design, -10, 10))
with open(dst, "w") as out:
    out.write("# made by make_cutfill_peer.py with shapely and numpy\n")
    for name, cut, fill in cases:
        out.write("case %s %.9f %.9f\n" % (name, cut, fill))
