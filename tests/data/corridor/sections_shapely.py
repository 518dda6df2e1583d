#!/usr/bin/python3
"""Cut and fill areas of corridor cross sections, measured by Shapely as the polygons between
the terrain line and the design line (split where they cross), for the analytic terrains of
tests/design/corridor/corridor_peer_test.cpp. The typical section is the corridor's default:
lanes of 3.5 m at -2 %, shoulders of 1 m at -5 %, no strip or ditch, cut slope 1 and fill slope
1.5 (horizontal for 1 vertical). Offsets are positive to the right of the axis.

    sections_shapely.py OUT.tsv     writes the table (name, grade, cut m2, fill m2)
"""
import sys

from shapely.geometry import LineString, Point
from shapely.ops import polygonize, unary_union

TERRAINS = {
    # offset -> elevation, as break points joined by straight lines
    "plane": [(-400, 100 - 40), (400, 100 + 40)],  # 0.1 rising to the right
    "valley": [(-400, 100 + 100), (0, 100), (400, 100 + 100)],  # 0.25 on both sides
    "step": [(-400, 101), (2, 101), (4, 99), (400, 99)],  # 2 m down over 2 m at offset 2..4
}
CASES = [("plane", 100), ("plane", 101.5), ("valley", 101), ("valley", 99), ("step", 100), ("step", 102)]


def terrain_at(points, o):
    for (a, za), (b, zb) in zip(points, points[1:]):
        if a <= o <= b:
            return za + (zb - za) * (o - a) / (b - a)
    raise ValueError(o)


def side(points, grade, sign):
    """The design points of one side, outward, as (offset, elevation), daylight last."""
    lane = (sign * 3.5, grade - 0.02 * 3.5)
    shoulder = (sign * 4.5, lane[1] - 0.05 * 1.0)
    ground = terrain_at(points, shoulder[0])
    cut = shoulder[1] < ground
    k = 1.0 if cut else 1.5
    far = (shoulder[0] + sign * 400, shoulder[1] + (400 / k if cut else -400 / k))
    ray = LineString([shoulder, far])
    hit = ray.intersection(LineString(points))
    candidates = [hit] if hit.geom_type == "Point" else list(getattr(hit, "geoms", []))
    daylight = min(candidates, key=lambda p: abs(p.x - shoulder[0]))
    return [lane, shoulder, (daylight.x, daylight.y)]


def areas(points, grade):
    left = side(points, grade, -1)
    right = side(points, grade, 1)
    design = list(reversed(left)) + [(0.0, grade)] + right
    lo, hi = design[0][0], design[-1][0]
    # The daylight points lie on the terrain: the terrain line starts and ends on them exactly, so
    # that the two lines close their rings.
    ground = [design[0]] + [p for p in points if lo < p[0] < hi] + [design[-1]]
    cut = fill = 0.0
    for poly in polygonize(unary_union([LineString(design), LineString(ground)])):
        inside = poly.representative_point()
        # The design's elevation at the inside point against the terrain's there.
        d = next(za + (zb - za) * (inside.x - a) / (b - a) for (a, za), (b, zb) in zip(design, design[1:])
                 if a <= inside.x <= b and b > a)
        if d < terrain_at(points, inside.x):
            cut += poly.area
        else:
            fill += poly.area
    return cut, fill


def main():
    out = sys.argv[1]
    with open(out, "w") as f:
        f.write("# Made by sections_shapely.py with Shapely polygons between terrain and design lines.\n")
        for name, grade in CASES:
            cut, fill = areas(TERRAINS[name], grade)
            f.write("%s\t%.3f\t%.9f\t%.9f\n" % (name, grade, cut, fill))


if __name__ == "__main__":
    main()
