#!/usr/bin/python3
# Cut, fill and plan area between two TINs of a DXF file, each given by the closed 3D polylines of
# its triangles on one layer: every pair of overlapping triangles is intersected with Shapely, the
# overlap split where the two planes cross, and each piece integrated exactly (a linear height
# difference over a polygon is its area times the difference at its centroid). The planes come
# from numpy least squares through each triangle's corners (exact for three points).
# Usage: tin_volume_peer.py file.dxf base_layer comparison_layer
# Prints "area cut fill" with cut where the comparison lies below the base.
import sys

import ezdxf
import numpy as np
from shapely.geometry import Polygon, box


def triangles(doc, layer):
    out = []
    for e in doc.modelspace().query('POLYLINE LWPOLYLINE'):
        if e.dxf.layer != layer:
            continue
        pts = [tuple(v.dxf.location) for v in e.vertices] if e.dxftype() == 'POLYLINE' else []
        if len(pts) == 4 and np.allclose(pts[0], pts[3]):
            pts = pts[:3]
        if len(pts) != 3:
            continue
        a = np.array([[p[0], p[1], 1.0] for p in pts])
        z = np.array([p[2] for p in pts])
        plane = np.linalg.lstsq(a, z, rcond=None)[0]
        poly = Polygon([(p[0], p[1]) for p in pts])
        if poly.area > 0:
            out.append((poly, plane))
    return out


def main():
    doc = ezdxf.readfile(sys.argv[1])
    base = triangles(doc, sys.argv[2])
    comp = triangles(doc, sys.argv[3])
    area = cut = fill = 0.0
    for cp, cplane in comp:
        cx0, cy0, cx1, cy1 = cp.bounds
        for bp, bplane in base:
            bx0, by0, bx1, by1 = bp.bounds
            if bx0 > cx1 or bx1 < cx0 or by0 > cy1 or by1 < cy0:
                continue
            piece = cp.intersection(bp)
            if piece.is_empty or piece.area <= 0:
                continue
            d = cplane - bplane  # comparison minus base, linear in x, y
            area += piece.area
            minx, miny, maxx, maxy = piece.bounds
            big = box(minx - 1, miny - 1, maxx + 1, maxy + 1)
            # The half planes d >= 0 and d <= 0 clipped to the piece's box.
            for sign in (1, -1):
                if abs(d[0]) < 1e-15 and abs(d[1]) < 1e-15:
                    part = piece if sign * d[2] >= 0 else None
                else:
                    corners = [(x, y) for x, y in big.exterior.coords[:-1]]
                    keep = []
                    n = len(corners)
                    for k in range(n):
                        p, q = corners[k], corners[(k + 1) % n]
                        fp = sign * (d[0] * p[0] + d[1] * p[1] + d[2])
                        fq = sign * (d[0] * q[0] + d[1] * q[1] + d[2])
                        if fp >= 0:
                            keep.append(p)
                        if (fp >= 0) != (fq >= 0):
                            t = fp / (fp - fq)
                            keep.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
                    part = piece.intersection(Polygon(keep)) if len(keep) >= 3 else None
                if part is None or part.is_empty or part.area <= 0:
                    continue
                c = part.centroid
                v = part.area * (d[0] * c.x + d[1] * c.y + d[2])
                if sign > 0:
                    fill += v
                else:
                    cut -= v
    print('%.9f %.9f %.9f' % (area, cut, fill))


main()
