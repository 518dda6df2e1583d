#!/usr/bin/env python3
"""Writes mesh.txt (a small hilly grid, with two corner-touching steep triangles) and
zones_networkx.txt: the connected components, by networkx, of the triangle-vertex graph of
the triangles whose plane gradient is at least 0.4. Usage: make_zones_table.py [out_folder]."""
import math
import os
import sys

import networkx as nx

out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
mesh = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mesh.txt")

if not os.path.exists(mesh) or len(sys.argv) <= 1:
    n = 24
    pts = [(i * 2.0, j * 2.0, round(3.2 * math.sin(i / 3.0) * math.cos(j / 4.0) + 0.4 * math.sin(i * j / 7.0), 3)) for j in range(n + 1) for i in range(n + 1)]
    tris = []
    for j in range(n):
        for i in range(n):
            a = j * (n + 1) + i
            tris += [(a, a + 1, a + n + 2), (a, a + n + 2, a + n + 1)]
    with open(mesh, "w") as f:
        f.write("%d %d\n" % (len(pts), len(tris)))
        for p in pts:
            f.write("%.3f %.3f %.3f\n" % p)
        for t in tris:
            f.write("%d %d %d\n" % t)

with open(mesh) as f:
    npts, ntris = map(int, f.readline().split())
    pts = [tuple(map(float, f.readline().split())) for _ in range(npts)]
    tris = [tuple(map(int, f.readline().split())) for _ in range(ntris)]

g = nx.Graph()
area = {}
for k, (a, b, c) in enumerate(tris):
    (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = pts[a], pts[b], pts[c]
    d = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
    if abs(d) < 1e-12:
        continue
    gx = ((z1 - z0) * (y2 - y0) - (z2 - z0) * (y1 - y0)) / d
    gy = ((z2 - z0) * (x1 - x0) - (z1 - z0) * (x2 - x0)) / d
    if math.hypot(gx, gy) >= 0.4:
        area[k] = abs(d) / 2
        g.add_edges_from([(("t", k), ("p", a)), (("t", k), ("p", b)), (("t", k), ("p", c))])

zones = []
for comp in nx.connected_components(g):
    ts = sorted(v[1] for v in comp if v[0] == "t")
    zones.append((sum(area[t] for t in ts), ts))
zones.sort(key=lambda z: (-z[0], z[1][0]))
with open(os.path.join(out, "zones_networkx.txt"), "w") as f:
    f.write("# networkx %s connected components of the triangle-vertex graph of mesh.txt, gradient >= 0.4\n" % nx.__version__)
    f.write("# area triangles...\n")
    for a, ts in zones:
        f.write("%.6f %s\n" % (a, " ".join(map(str, ts))))
