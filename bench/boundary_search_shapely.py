#!/usr/bin/python3
"""Times shapely's polygonize(unary_union(...)) on the segments of bench/boundary_search.cpp
(100 wavy closed contours of 4,000 vertices), for comparison with BM_BoundaryAmongContours."""
import math
import time

from shapely.geometry import LineString
from shapely.ops import polygonize, unary_union

segments = []
for ring in range(1, 101):
    pts = []
    for k in range(4000):
        a = 2 * math.pi * k / 4000
        r = ring * 10.0 + 2 * math.sin(7 * a + ring)
        pts.append((r * math.cos(a), r * math.sin(a)))
    for k in range(4000):
        segments.append(LineString([pts[k], pts[(k + 1) % 4000]]))
start = time.perf_counter()
faces = list(polygonize(unary_union(segments)))
print("shapely polygonize(unary_union): %d segments, %d faces, %.0f ms" %
      (len(segments), len(faces), (time.perf_counter() - start) * 1000))
