#!/usr/bin/python3
# PROJ's side of the UTM -> geographic -> UTM benchmark (bench/utm_geo.cpp): the same 1,000,000
# round trips (the 10,000 committed points of bench/data/utm23s_points.txt, 100 times) through
# Debian's python3-pyproj, SIRGAS 2000 / UTM 23S (EPSG:31983) to SIRGAS 2000 (EPSG:4674) and
# back. Prints the best of three runs and the worst round-trip error. Run by bench/utm_geo_vs_proj.sh.
import array
import math
import os
import sys
import time

import pyproj
from pyproj import Transformer

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    e0, n0 = array.array("d"), array.array("d")
    with open(os.path.join(HERE, "data", "utm23s_points.txt")) as f:
        for line in f:
            w = line.split()
            e0.append(float(w[0]))
            n0.append(float(w[1]))
    e0 *= 100
    n0 *= 100
    to_geo = Transformer.from_crs("EPSG:31983", "EPSG:4674", always_xy=True)
    to_grid = Transformer.from_crs("EPSG:4674", "EPSG:31983", always_xy=True)
    best = math.inf
    for _ in range(3):
        e, n = array.array("d", e0), array.array("d", n0)
        start = time.perf_counter()
        to_geo.transform(e, n, inplace=True)
        to_grid.transform(e, n, inplace=True)
        best = min(best, time.perf_counter() - start)
    worst = max(math.hypot(a - b, c - d) for a, b, c, d in zip(e, e0, n, n0))
    print("PROJ %s (pyproj %s): %d round trips in %.3f s, worst round trip %.6f mm"
          % (pyproj.proj_version_str, pyproj.__version__, len(e0), best, worst * 1000))


if __name__ == "__main__":
    sys.exit(main())
