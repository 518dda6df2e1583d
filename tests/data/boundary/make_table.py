#!/usr/bin/python3
"""Makes faces.shapely.txt: random arrangements of line segments (with overhangs and gaps) and
probe points, and for each point the face of shapely's polygonize(unary_union(lines)) that holds
it: the area inside its outer ring, or NONE. Debian's python3-shapely 1.8.5.
Run: make_table.py [OUT_FOLDER]."""
import os
import random
import sys

import shapely
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    rnd = random.Random(20261219)
    with open(os.path.join(out, "faces.shapely.txt"), "w") as f:
        f.write("# shapely %s polygonize(unary_union(lines)), made by make_table.py\n" % shapely.__version__)
        f.write("# CASE, its LINEs x1 y1 x2 y2, then PROBE x y and AREA a (outer ring of the face) or NONE\n")
        for case in range(12):
            f.write("CASE %d\n" % case)
            lines = []
            # A frame of four lines with overhangs or a gap, then random chords across it.
            gap = 0.0 if case % 3 else 2.0
            over = rnd.uniform(0.5, 3)
            lines.append(((-over, 0.0), (100 + over, 0.0)))
            lines.append(((100.0, -over), (100.0, 100 + over)))
            lines.append(((100 + over, 100.0), (-over, 100.0)))
            lines.append(((0.0, 100 + over), (0.0, gap)))
            for _ in range(6 + case):
                a = (rnd.uniform(-10, 110), rnd.uniform(-10, 110))
                b = (rnd.uniform(-10, 110), rnd.uniform(-10, 110))
                lines.append((a, b))
            for a, b in lines:
                f.write("LINE %.9f %.9f %.9f %.9f\n" % (a[0], a[1], b[0], b[1]))
            faces = list(polygonize(unary_union([LineString(l) for l in lines])))
            for _ in range(8):
                p = Point(rnd.uniform(1, 99), rnd.uniform(1, 99))
                f.write("PROBE %.9f %.9f\n" % (p.x, p.y))
                hit = [g for g in faces if Polygon(g.exterior).contains(p) and g.contains(p)]
                if hit:
                    f.write("AREA %.12f\n" % Polygon(hit[0].exterior).area)
                else:
                    f.write("NONE\n")


if __name__ == "__main__":
    main()
