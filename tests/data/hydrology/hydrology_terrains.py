#!/usr/bin/python3
"""The three analytic terrains of the hydrology peer check, as x,y,z points of a 1 m grid over
[0, 200] x [0, 200] (201 x 201 points). The program's tests build their surfaces from the same
formulas; keep the two in step.

  plane   z = 100 + 0.05 x                          (falls 5 % toward west)
  cone    z = 100 + 0.1 r, r from (100, 0)          (an inverted cone whose apex, its lowest
                                                    point, lies on the south edge)
  valley  z = 100 + 0.1 |x - 100| + 0.005 y - 4 exp(-((x - 100)^2 + (y - 60)^2) / 128)
          (a V valley falling south along x = 100, with a pit near (100, 60))

Usage: hydrology_terrains.py NAME OUT.csv
"""
import sys

import numpy as np


def terrain(name, x, y):
    if name == "plane":
        return 100 + 0.05 * x
    if name == "cone":
        return 100 + 0.1 * np.hypot(x - 100, y)
    if name == "valley":
        return 100 + 0.1 * np.abs(x - 100) + 0.005 * y - 4 * np.exp(-((x - 100) ** 2 + (y - 60) ** 2) / 128)
    raise SystemExit("unknown terrain " + name)


def main():
    name, out = sys.argv[1], sys.argv[2]
    g = np.arange(0, 201, dtype=float)
    x, y = np.meshgrid(g, g)
    z = terrain(name, x, y)
    with open(out, "w") as f:
        f.write("x,y,z\n")
        for xi, yi, zi in zip(x.ravel(), y.ravel(), z.ravel()):
            f.write("%.1f,%.1f,%.9f\n" % (xi, yi, zi))


if __name__ == "__main__":
    main()
