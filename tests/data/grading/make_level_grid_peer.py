#!/usr/bin/python3
# Exact cut and fill between NIVELAMENTO's design plane and two smooth terrains over the square
# (0.5, 0.5)-(40.5, 40.5), whose 1 m grid nodes 1..40 each stand for one whole square metre:
# scipy's dblquad of max(terrain - plane, 0) (cut) and max(plane - terrain, 0) (fill) over the
# square, which shapely gives as a polygon (its bounds and its area, the check of the node
# weights). tests/design/grading/level_grid_test.cpp builds the same terrains as TINs of a
# 0.5 m grid and compares its grid estimates within 2 %. Writes level_grid.scipy.txt:
# "case <name> <area> <cut m3> <fill m3>". Run: /usr/bin/python3 make_level_grid_peer.py [table]
import math, sys
from scipy import integrate
from shapely.geometry import Polygon

dst = sys.argv[1] if len(sys.argv) > 1 else "level_grid.scipy.txt"
square = Polygon([(0.5, 0.5), (40.5, 0.5), (40.5, 40.5), (0.5, 40.5)])
x0, y0, x1, y1 = square.bounds

cases = [
    ("cone", lambda x, y: 100 + 0.2 * math.hypot(x - 20, y - 20), 103.0),
    ("saddle", lambda x, y: 100 + 0.002 * ((x - 20) ** 2 - (y - 20) ** 2), 100.0),
]
with open(dst, "w") as out:
    out.write("# made by make_level_grid_peer.py with scipy and shapely\n")
    for name, f, level in cases:
        cut = integrate.dblquad(lambda y, x: max(f(x, y) - level, 0.0), x0, x1, y0, y1, epsabs=1e-6)[0]
        fill = integrate.dblquad(lambda y, x: max(level - f(x, y), 0.0), x0, x1, y0, y1, epsabs=1e-6)[0]
        out.write("case %s %.6f %.6f %.6f\n" % (name, square.area, cut, fill))
