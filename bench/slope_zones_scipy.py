#!/usr/bin/python3
"""The peer of bench/norm_checks.cpp's SlopeZonesBesideScipy: the hilly grid of 1000 x 1000 cells
(2,000,000 triangles) that benchmark builds, the triangles whose plane gradient is at least 0.9,
and scipy.sparse.csgraph.connected_components on the graph of those triangles and their vertices
(triangles sharing a point are one zone). Prints one line "scipy <zones> <largest> <ms>": the
zone count, the triangles of the largest zone and the time of connected_components alone.
With a path argument also writes the committed table (bench/data/slope_zones_scipy.txt).
Run: /usr/bin/python3 bench/slope_zones_scipy.py [table]"""
import sys
import time

import numpy as np
import scipy
from scipy.sparse import csr_matrix
from scipy.sparse.csgraph import connected_components

n = 1000
i, j = np.meshgrid(np.arange(n + 1, dtype=float), np.arange(n + 1, dtype=float))
z = (40 * np.sin(i / 37.0) * np.cos(j / 53.0)).ravel()
x, y = i.ravel(), j.ravel()
ci, cj = np.meshgrid(np.arange(n), np.arange(n))
a = (cj * (n + 1) + ci).ravel()
b, c, d = a + 1, a + n + 2, a + n + 1
tris = np.empty((2 * a.size, 3), dtype=np.int64)
tris[0::2] = np.stack([a, b, c], axis=1)
tris[1::2] = np.stack([a, c, d], axis=1)

p0, p1, p2 = (np.stack([x[tris[:, k]], y[tris[:, k]], z[tris[:, k]]], axis=1) for k in range(3))
nrm = np.cross(p1 - p0, p2 - p0)
slope = np.hypot(nrm[:, 0], nrm[:, 1]) / np.abs(nrm[:, 2])
chosen = np.nonzero(slope >= 0.9)[0]

# Nodes: the chosen triangles first, then every vertex; one edge per triangle corner.
rows = np.repeat(np.arange(chosen.size), 3)
cols = chosen.size + tris[chosen].ravel()
size = chosen.size + x.size
graph = csr_matrix((np.ones(rows.size, dtype=np.int8), (rows, cols)), shape=(size, size))

start = time.perf_counter()
count, labels = connected_components(graph, directed=False)
ms = (time.perf_counter() - start) * 1000

per = np.bincount(labels[: chosen.size])
zones = int(np.count_nonzero(per))
largest = int(per.max()) if per.size else 0
print("scipy %d %d %.1f" % (zones, largest, ms))
if len(sys.argv) > 1:
    with open(sys.argv[1], "w") as out:
        out.write("# made by bench/slope_zones_scipy.py with numpy %s, scipy %s\n" % (np.__version__, scipy.__version__))
        out.write("# connected_components took %.1f ms on the machine that made it\n" % ms)
        out.write("chosen %d\nzones %d\nlargest %d\n" % (chosen.size, zones, largest))
