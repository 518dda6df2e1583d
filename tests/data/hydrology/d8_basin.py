#!/usr/bin/python3
"""The catchment of an outlet on a raster by single-flow-direction (D8) steepest descent, the
reference for the terrains where GRASS's r.watershed answers another question (it lets every
cell on the region's edge drain out of the region, and routes depressions on to their spill
point, where the catchment stops at pits and at the edge).

Each cell drains to the neighbour of the eight with the largest drop per distance, when that drop
is positive; a cell without one (a pit, flat ground) keeps its water. The cells whose centres lie
within the capture radius of the outlet take what reaches them; the catchment is every cell whose
path ends in one of those, and its area is their count times the cell's area.

Usage: d8_basin.py DEM.tif X Y RADIUS    prints the area in square metres
"""
import sys

import numpy as np
from osgeo import gdal


def main():
    path, ox, oy, radius = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    ds = gdal.Open(path)
    z = ds.GetRasterBand(1).ReadAsArray().astype(float)
    x0, dx, _, y0, _, dy = ds.GetGeoTransform()
    rows, cols = z.shape
    xs = x0 + (np.arange(cols) + 0.5) * dx
    ys = y0 + (np.arange(rows) + 0.5) * dy
    cx, cy = np.meshgrid(xs, ys)
    index = np.arange(rows * cols).reshape(rows, cols)
    best = np.zeros((rows, cols))
    target = index.copy()  # a cell that keeps its water points at itself
    for dr in (-1, 0, 1):
        for dc in (-1, 0, 1):
            if dr == 0 and dc == 0:
                continue
            dist = np.hypot(dr * dy, dc * dx)
            r0, r1 = max(0, -dr), rows - max(0, dr)
            c0, c1 = max(0, -dc), cols - max(0, dc)
            drop = np.full((rows, cols), -np.inf)
            drop[r0:r1, c0:c1] = (z[r0:r1, c0:c1] - z[r0 + dr:r1 + dr, c0 + dc:c1 + dc]) / dist
            steeper = drop > best
            best[steeper] = drop[steeper]
            shifted = np.zeros((rows, cols), dtype=int)
            shifted[r0:r1, c0:c1] = index[r0 + dr:r1 + dr, c0 + dc:c1 + dc]
            target[steeper] = shifted[steeper]
    captured = (np.hypot(cx - ox, cy - oy) <= radius).ravel()
    nxt = target.ravel().copy()
    nxt[captured] = np.flatnonzero(captured)
    for _ in range(64):  # pointer doubling: 2^64 steps cover any path
        jumped = nxt[nxt]
        if np.array_equal(jumped, nxt):
            break
        nxt = jumped
    area = np.count_nonzero(captured[nxt]) * abs(dx * dy)
    print("%.1f" % area)


if __name__ == "__main__":
    main()
