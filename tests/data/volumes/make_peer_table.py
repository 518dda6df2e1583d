#!/usr/bin/env python3
"""Writes the TIN pairs of this folder and their volumes measured independently of the program.

The TINs are Delaunay triangulations made by SciPy (Debian python3-scipy) of seeded random
points; the volumes are measured with Shapely (Debian python3-shapely): every comparison triangle
is intersected with every base triangle, the difference of their two planes is a linear function
over the intersection, and the part where it is positive (fill) and the part where it is negative
(cut) are cut apart by intersecting with the half-plane on either side of its zero line. The
integral of a linear function over a polygon is its area times the value at the centroid, so no
prism formula of the program is used. Level pairs measure the base against a horizontal plane.

    /usr/bin/python3 make_peer_table.py    # writes tin_pairs.txt and peer_volumes.tsv
"""
import math
import random

import numpy as np
from scipy.spatial import Delaunay
from shapely.geometry import Polygon


def surface(rnd, n, x0, y0, w, h, height, ox=0.0, oy=0.0):
    pts = np.array([[round(x0 + rnd.random() * w, 3), round(y0 + rnd.random() * h, 3)] for _ in range(n)])
    tri = Delaunay(pts)
    verts = [(p[0] + ox, p[1] + oy, round(height(p[0], p[1]), 3)) for p in pts]
    tris = []
    for a, b, c in tri.simplices:
        (xa, ya, _), (xb, yb, _), (xc, yc, _) = verts[a], verts[b], verts[c]
        if (xb - xa) * (yc - ya) - (xc - xa) * (yb - ya) < 0:
            b, c = c, b
        tris.append((int(a), int(b), int(c)))
    return verts, tris


def plane(p, q, r):
    """Coefficients (c, gx, gy) of z = c + gx (x - p.x) + gy (y - p.y) through three points."""
    ux, uy, uz = q[0] - p[0], q[1] - p[1], q[2] - p[2]
    vx, vy, vz = r[0] - p[0], r[1] - p[1], r[2] - p[2]
    det = ux * vy - vx * uy
    return (p[0], p[1], p[2], (uz * vy - vz * uy) / det, (ux * vz - vx * uz) / det)


def at(pl, x, y):
    x0, y0, z0, gx, gy = pl
    return z0 + gx * (x - x0) + gy * (y - y0)


def split(poly, d):
    """(positive integral, negative integral) of the linear d (c, gx, gy about a centre) over poly."""
    if poly.is_empty or poly.area <= 0:
        return 0.0, 0.0
    cx, cy = poly.centroid.x, poly.centroid.y
    value = d(cx, cy)
    gx = d(cx + 1, cy) - value
    gy = d(cx, cy + 1) - value
    g = math.hypot(gx, gy)
    if g < 1e-15:
        v = poly.area * value
        return (v, 0.0) if value > 0 else (0.0, v)
    minx, miny, maxx, maxy = poly.bounds
    # Wide enough to cover the polygon from a zero line that may lie far outside it.
    size = 10 * (maxx - minx + maxy - miny + 1) + 2 * abs(value) / g
    ux, uy = gx / g, gy / g
    # The zero line's point nearest the centroid, and the half-plane where d is positive.
    px, py = cx - value / g * ux, cy - value / g * uy
    tx, ty = -uy, ux
    half = Polygon([(px - size * tx, py - size * ty), (px + size * tx, py + size * ty),
                    (px + size * tx + size * ux, py + size * ty + size * uy),
                    (px - size * tx + size * ux, py - size * ty + size * uy)])
    pos = poly.intersection(half)
    neg = poly.difference(half)
    vp = pos.area * d(pos.centroid.x, pos.centroid.y) if pos.area > 0 else 0.0
    vn = neg.area * d(neg.centroid.x, neg.centroid.y) if neg.area > 0 else 0.0
    return vp, vn


def measure(base, comparison, level):
    bv, bt = base
    cut = fill = area = 0.0
    if comparison is None:
        for a, b, c in bt:
            pb = plane(bv[a], bv[b], bv[c])
            poly = Polygon([bv[a][:2], bv[b][:2], bv[c][:2]])
            vp, vn = split(poly, lambda x, y: level - at(pb, x, y))
            fill += vp
            cut -= vn
            area += poly.area
        return cut, fill, area
    cv, ct = comparison
    for a, b, c in ct:
        pt = plane(cv[a], cv[b], cv[c])
        tpoly = Polygon([cv[a][:2], cv[b][:2], cv[c][:2]])
        for p, q, r in bt:
            bpoly = Polygon([bv[p][:2], bv[q][:2], bv[r][:2]])
            if not tpoly.intersects(bpoly):
                continue
            inter = tpoly.intersection(bpoly)
            if inter.geom_type != "Polygon" or inter.area <= 0:
                continue
            pb = plane(bv[p], bv[q], bv[r])
            vp, vn = split(inter, lambda x, y: at(pt, x, y) - at(pb, x, y))
            fill += vp
            cut -= vn
            area += inter.area
    return cut, fill, area


def main():
    rnd = random.Random(2024)
    terrain = lambda x, y: 50 + 5 * math.sin(x / 15) * math.cos(y / 20)
    design = lambda x, y: 52 + 0.03 * x - 0.02 * y + 2 * math.sin(y / 10)
    pairs = [
        ("sobreposicao_parcial", surface(rnd, 60, 0, 0, 100, 100, terrain),
         surface(rnd, 45, 30, -20, 100, 100, design), None),
        ("mesma_area", surface(rnd, 50, 0, 0, 80, 80, terrain), surface(rnd, 70, 5, 5, 70, 70, design), None),
        ("nivel_cruzando", surface(rnd, 40, 0, 0, 60, 60, terrain), None, 50.0),
        ("coordenadas_utm", surface(rnd, 40, 0, 0, 50, 50, terrain, 312000, 7412000),
         surface(rnd, 40, 10, 10, 50, 50, terrain_shifted, 312000, 7412000), None),
        ("desencontradas", surface(rnd, 20, 0, 0, 30, 30, terrain), surface(rnd, 20, 200, 200, 30, 30, design), None),
    ]
    with open("tin_pairs.txt", "w") as f, open("peer_volumes.tsv", "w") as t:
        f.write("# TIN pairs written by make_peer_table.py (SciPy Delaunay of seeded random points)\n")
        t.write("# pair\tcut\tfill\tarea (Shapely, see make_peer_table.py)\n")
        for name, base, comparison, level in pairs:
            f.write("pair %s %s\n" % (name, "none" if level is None else repr(level)))
            for label, s in (("base", base), ("comparison", comparison)):
                if s is None:
                    continue
                verts, tris = s
                f.write("surface %s %d %d\n" % (label, len(verts), len(tris)))
                for x, y, z in verts:
                    f.write("%.3f %.3f %.3f\n" % (x, y, z))
                for a, b, c in tris:
                    f.write("%d %d %d\n" % (a, b, c))
            cut, fill, area = measure(base, comparison, level)
            t.write("%s\t%.9f\t%.9f\t%.9f\n" % (name, cut, fill, area))


def terrain_shifted(x, y):
    return 49 + 5 * math.sin(x / 12) * math.cos(y / 22) + 0.05 * x


if __name__ == "__main__":
    main()
