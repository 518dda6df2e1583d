#!/usr/bin/env python3
"""Writes geometry_peer.txt: Lisp geometry expressions and the values Python's math gives for
them (POLAR, DISTANCE, ANGLE, AZIMUTE, INTERS). Run: python3 geometry_peer.py > geometry_peer.txt"""
import math

TWO_PI = 6.283185307179586

def norm(a):
    r = math.fmod(a, TWO_PI)
    if r < 0:
        r += TWO_PI
    if r >= TWO_PI:
        r = 0.0
    return r

def fmt(v):
    return repr(float(v))

pts = [(0.0, 0.0, 0.0), (3.25, -4.5, 1.0), (-1234.5678, 9876.54321, 12.5), (1e6 + 0.125, -2e5 - 0.375, 0.0),
       (7.0, 7.0, -3.0), (-0.001, 0.002, 0.0), (512345.678, 7456789.012, 845.321)]
angles = [0.0, 0.5, 1.5707963267948966, 3.0, -2.25, 10.0, 100.0]
print("# expression<TAB>values Python's math computed")
for i, a in enumerate(pts):
    for j, b in enumerate(pts):
        if i == j:
            continue
        la = "'(%s %s %s)" % tuple(fmt(c) for c in a)
        lb = "'(%s %s %s)" % tuple(fmt(c) for c in b)
        d = math.sqrt((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2 + (b[2] - a[2]) ** 2)
        print("(distance %s %s)\t%s" % (la, lb, fmt(d)))
        print("(angle %s %s)\t%s" % (la, lb, fmt(norm(math.atan2(b[1] - a[1], b[0] - a[0])))))
        print("(azimute %s %s)\t%s" % (la, lb, fmt(norm(math.atan2(b[0] - a[0], b[1] - a[1])))))
for a in pts:
    for t in angles:
        for d in (0.0, 1.0, 123.456):
            la = "'(%s %s %s)" % tuple(fmt(c) for c in a)
            print("(polar %s %s %s)\t%s %s %s" % (la, fmt(t), fmt(d), fmt(a[0] + d * math.cos(t)),
                                                 fmt(a[1] + d * math.sin(t)), fmt(a[2])))
segs = [((0, 0), (10, 10), (0, 10), (10, 0)), ((1.5, -2), (7.25, 3), (-3, 4), (9, -1.75)),
        ((1000.125, 2000.5), (1010.75, 1990.25), (1000, 1990), (1012, 2001))]
for p1, p2, p3, p4 in segs:
    rx, ry = p2[0] - p1[0], p2[1] - p1[1]
    sx, sy = p4[0] - p3[0], p4[1] - p3[1]
    qx, qy = p3[0] - p1[0], p3[1] - p1[1]
    den = rx * sy - ry * sx
    t = (qx * sy - qy * sx) / den
    args = " ".join("'(%s %s)" % (fmt(p[0]), fmt(p[1])) for p in (p1, p2, p3, p4))
    print("(inters %s nil)\t%s %s 0.0" % (args, fmt(p1[0] + t * rx), fmt(p1[1] + t * ry)))
