#!/usr/bin/env python3
"""The levelling peer: a terrain made by SciPy and the program's designs measured by Shapely.

    /usr/bin/python3 make_peer_table.py terrain            # writes terrain.txt
    /usr/bin/python3 make_peer_table.py DESIGNS TABLE      # measures DESIGNS, writes TABLE

terrain.txt is a SciPy (Debian python3-scipy) Delaunay triangulation of seeded random points with
smooth heights: lines "surface TN NV NT", NV lines "x y z" and NT lines "a b c" (counter-clockwise).
DESIGNS is what the levelling test wrote: its design surfaces in the same form and its sections
("section NAME NT ND" then NT terrain and ND design lines "offset z"). TABLE gets, per surface,
"volume NAME cut fill area" measured with Shapely (Debian python3-shapely): every pair of
triangles intersected and the difference of their planes integrated on either side of its zero
line (area times the value at the centroid); per section "section NAME cut fill", the areas between
the two lines as Shapely polygons closed far below them; and "plane x0 x1 x2", the least-squares
plane of the method-6 outline below by numpy.linalg.lstsq (Debian python3-numpy). No formula of
the program is used.
"""
import math
import random
import sys

import numpy as np
from scipy.spatial import Delaunay
from shapely.geometry import Polygon

# The outline with vertex elevations the method-6 test levels, and its centroid.
PLANE_VERTICES = [(60, 60, 101.2), (140, 60, 103.9), (150, 120, 104.4), (100, 150, 102.1), (55, 130, 100.8)]


def write_terrain():
    rnd = random.Random(62)
    pts = [(0, 0), (200, 0), (200, 200), (0, 200)]
    pts += [(round(rnd.random() * 200, 3), round(rnd.random() * 200, 3)) for _ in range(300)]
    tri = Delaunay(np.array(pts))
    z = lambda x, y: round(100 + 4 * math.sin(x / 40) * math.cos(y / 55) + 0.02 * x, 3)
    with open("terrain.txt", "w") as f:
        f.write("# written by make_peer_table.py terrain (SciPy Delaunay of seeded random points)\n")
        f.write("surface TN %d %d\n" % (len(pts), len(tri.simplices)))
        for x, y in pts:
            f.write("%.3f %.3f %.3f\n" % (x, y, z(x, y)))
        for a, b, c in tri.simplices:
            (xa, ya), (xb, yb), (xc, yc) = pts[a], pts[b], pts[c]
            if (xb - xa) * (yc - ya) - (xc - xa) * (yb - ya) < 0:
                b, c = c, b
            f.write("%d %d %d\n" % (a, b, c))


def read(path):
    surfaces, sections = {}, {}
    lines = [l.split() for l in open(path) if l.strip() and not l.startswith("#")]
    i = 0
    while i < len(lines):
        head = lines[i]
        if head[0] == "surface":
            nv, nt = int(head[2]), int(head[3])
            verts = [tuple(map(float, l)) for l in lines[i + 1:i + 1 + nv]]
            tris = [tuple(map(int, l)) for l in lines[i + 1 + nv:i + 1 + nv + nt]]
            surfaces[head[1]] = (verts, tris)
            i += 1 + nv + nt
        else:
            nt, nd = int(head[2]), int(head[3])
            terrain = [tuple(map(float, l)) for l in lines[i + 1:i + 1 + nt]]
            design = [tuple(map(float, l)) for l in lines[i + 1 + nt:i + 1 + nt + nd]]
            sections[head[1]] = (terrain, design)
            i += 1 + nt + nd
    return surfaces, sections


def plane(p, q, r):
    ux, uy, uz = q[0] - p[0], q[1] - p[1], q[2] - p[2]
    vx, vy, vz = r[0] - p[0], r[1] - p[1], r[2] - p[2]
    det = ux * vy - vx * uy
    gx, gy = (uz * vy - vz * uy) / det, (ux * vz - vx * uz) / det
    return lambda x, y: p[2] + gx * (x - p[0]) + gy * (y - p[1])


def split(poly, d):
    """(positive, negative) integrals of the linear d over poly."""
    cx, cy = poly.centroid.x, poly.centroid.y
    value = d(cx, cy)
    gx, gy = d(cx + 1, cy) - value, d(cx, cy + 1) - value
    g = math.hypot(gx, gy)
    if g < 1e-15:
        v = poly.area * value
        return (v, 0.0) if value > 0 else (0.0, v)
    minx, miny, maxx, maxy = poly.bounds
    size = 10 * (maxx - minx + maxy - miny + 1) + 2 * abs(value) / g
    ux, uy = gx / g, gy / g
    px, py = cx - value / g * ux, cy - value / g * uy
    tx, ty = -uy, ux
    half = Polygon([(px - size * tx, py - size * ty), (px + size * tx, py + size * ty),
                    (px + size * tx + size * ux, py + size * ty + size * uy),
                    (px - size * tx + size * ux, py - size * ty + size * uy)])
    pos, neg = poly.intersection(half), poly.difference(half)
    vp = pos.area * d(pos.centroid.x, pos.centroid.y) if pos.area > 0 else 0.0
    vn = neg.area * d(neg.centroid.x, neg.centroid.y) if neg.area > 0 else 0.0
    return vp, vn


def measure(base, comparison):
    bv, bt = base
    polys = [Polygon([bv[a][:2], bv[b][:2], bv[c][:2]]) for a, b, c in bt]
    planes = [plane(bv[a], bv[b], bv[c]) for a, b, c in bt]
    bounds = np.array([p.bounds for p in polys])
    cv, ct = comparison
    cut = fill = area = 0.0
    for a, b, c in ct:
        tpoly = Polygon([cv[a][:2], cv[b][:2], cv[c][:2]])
        if tpoly.area <= 0:
            continue
        pt = plane(cv[a], cv[b], cv[c])
        x0, y0, x1, y1 = tpoly.bounds
        near = (bounds[:, 0] <= x1) & (bounds[:, 2] >= x0) & (bounds[:, 1] <= y1) & (bounds[:, 3] >= y0)
        for k in np.nonzero(near)[0]:
            inter = tpoly.intersection(polys[k])
            if inter.geom_type != "Polygon" or inter.area <= 0:
                continue
            pb = planes[k]
            vp, vn = split(inter, lambda x, y: pt(x, y) - pb(x, y))
            fill += vp
            cut -= vn
            area += inter.area
    return cut, fill, area


def section_areas(terrain, design):
    """Cut and fill between the lines over the design's offsets: each closed 1 km below them."""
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
    if sys.argv[1:] == ["terrain"]:
        write_terrain()
        return
    designs, table = sys.argv[1], sys.argv[2]
    terrain, _ = read("terrain.txt" if len(sys.argv) < 4 else sys.argv[3])
    surfaces, sections = read(designs)
    with open(table, "w") as t:
        t.write("# written by make_peer_table.py (Shapely prisms, section polygons, numpy lstsq)\n")
        for name, s in surfaces.items():
            t.write("volume %s %.9f %.9f %.9f\n" % ((name,) + measure(terrain["TN"], s)))
        for name, (ter, des) in sections.items():
            t.write("section %s %.9f %.9f\n" % ((name,) + section_areas(ter, des)))
        a = np.array([[1, x, y] for x, y, _ in PLANE_VERTICES], dtype=float)
        b = np.array([z for _, _, z in PLANE_VERTICES], dtype=float)
        x, *_ = np.linalg.lstsq(a, b, rcond=None)
        # z = x0 + x1 x + x2 y in absolute coordinates, compared at points by the test.
        t.write("plane %.12f %.12f %.12f\n" % (x[0], x[1], x[2]))


if __name__ == "__main__":
    main()
