#!/usr/bin/python3
"""Makes the peer tables of the hatch tests from ezdxf 0.18.1 and shapely (Debian's python3-ezdxf
and python3-shapely). Run from anywhere: make_tables.py OUT_FOLDER writes

  patterns.ezdxf.txt  the library patterns ezdxf also ships (IMPERIAL_PATTERN), each family as
                      .pat numbers: ezdxf keeps the step between lines as a world vector, turned
                      back here into (along, across) the family's direction;
  segments.ezdxf.txt  for each case (a pattern of the program's own .pat text, with scale, angle
                      and origin, on loops with holes) the strokes
                      of ezdxf.render.hatching: hatch_polygons per family, then the family's
                      pattern renderer;
  region.shapely.txt  for each case the even-odd area (the loops' symmetric difference) and
                      points with their inside test.
"""
import math
import os
import re
import sys

import ezdxf
import shapely
from ezdxf.math import Vec2
from ezdxf.render import hatching
from ezdxf.tools import pattern as ezpattern
from shapely.geometry import Point, Polygon

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "..", "core", "document", "model", "hatch", "builtin_patterns.cpp")


def num(v):
    return "%.12g" % v


def builtin_text():
    text = open(SOURCE, encoding="utf-8").read()
    return re.search(r'R"PAT\((.*?)\)PAT"', text, re.S).group(1)


def pattern_table(out):
    ours = re.findall(r"^\*([A-Z0-9]+)", builtin_text(), re.M)
    with open(os.path.join(out, "patterns.ezdxf.txt"), "w") as f:
        f.write("# ezdxf %s IMPERIAL_PATTERN, made by make_tables.py\n" % ezdxf.__version__)
        f.write("# PATTERN name, then FAMILY angle originX originY deltaX deltaY dashes...\n")
        for name in ours:
            if name == "SOLID" or name not in ezpattern.IMPERIAL_PATTERN:
                continue
            f.write("PATTERN %s\n" % name)
            for angle, origin, offset, dashes in ezpattern.IMPERIAL_PATTERN[name]:
                a = math.radians(angle)
                d = Vec2(math.cos(a), math.sin(a))
                n = Vec2(-d.y, d.x)
                o = Vec2(offset)
                along, across = o.dot(d), o.dot(n)
                f.write("FAMILY %s\n" % " ".join(num(v) for v in [angle, origin[0], origin[1], along, across] + list(dashes)))


# name, scale, angle in degrees, origin, loops (drawing coordinates)
RING = [[(0.3, 0.2), (10.7, 0.4), (9.9, 8.1), (0.6, 9.3)], [(3.1, 3.3), (6.2, 2.9), (5.4, 6.6)]]
NESTED = RING + [[(4.3, 4.0), (5.1, 3.9), (4.9, 4.8)]]
CASES = [
    ("ANSI31", 4.0, 0.0, (0.0, 0.0), RING),
    ("ANSI37", 6.0, 15.0, (0.13, 0.07), NESTED),
    ("DASH", 8.0, 0.0, (0.0, 0.0), RING),
    ("DOTS", 20.0, 10.0, (0.05, 0.0), RING),
    ("BRICK", 6.0, 30.0, (1.0, 2.0), NESTED),
    ("EARTH", 9.0, 0.0, (0.0, 0.0), RING),
    ("ANSI35", 10.0, 0.0, (0.0, 0.0), RING),
]


def builtin_families(name):
    """The families of one pattern of the program's .pat text, as (angle, origin, step, dashes) with
    the step between lines as a vector (along, across) turned by the family's angle."""
    families, current = {}, None
    for line in builtin_text().splitlines():
        line = line.split(";")[0].strip()
        if not line:
            continue
        if line.startswith("*"):
            current = line[1:].split(",")[0].strip().upper()
            families[current] = []
            continue
        v = [float(x) for x in line.split(",") if x.strip()]
        a = math.radians(v[0])
        step = (v[3] * math.cos(a) - v[4] * math.sin(a), v[3] * math.sin(a) + v[4] * math.cos(a))
        families[current].append((v[0], (v[1], v[2]), step, v[5:]))
    return families[name]


def case_families(name, scale, angle):
    t = math.radians(angle)
    c, s = math.cos(t), math.sin(t)
    turn = lambda v: Vec2(v[0] * c - v[1] * s, v[0] * s + v[1] * c)
    for fam_angle, origin, offset, dashes in builtin_families(name):
        yield fam_angle + angle, turn(origin) * scale, turn(offset) * scale, [v * scale for v in dashes]


def loop_line(loop):
    return "LOOP " + " ".join("%s %s" % (num(x), num(y)) for x, y in loop)


def segment_table(out):
    with open(os.path.join(out, "segments.ezdxf.txt"), "w") as f:
        f.write("# ezdxf %s render.hatching, made by make_tables.py\n" % ezdxf.__version__)
        f.write("# CASE pattern scale angle originX originY, its LOOPs, then SEG x1 y1 x2 y2 (a dot has equal ends)\n")
        for name, scale, angle, origin, loops in CASES:
            f.write("CASE %s %s %s %s %s\n" % (name, num(scale), num(angle), num(origin[0]), num(origin[1])))
            for loop in loops:
                f.write(loop_line(loop) + "\n")
            polygons = [[Vec2(p) for p in loop] for loop in loops]
            for fam_angle, fam_origin, offset, dashes in case_families(name, scale, angle):
                a = math.radians(fam_angle)
                base = hatching.HatchBaseLine(Vec2(origin) + fam_origin, Vec2(math.cos(a), math.sin(a)), offset, dashes)
                for line in hatching.hatch_polygons(base, polygons):
                    renderer = base.pattern_renderer(line.distance)
                    for p0, p1 in renderer.render(line.start, line.end):
                        f.write("SEG %s %s %s %s\n" % (num(p0.x), num(p0.y), num(p1.x), num(p1.y)))


REGIONS = [
    ("square", [[(0, 0), (10, 0), (10, 10), (0, 10)]]),
    ("ring", [[(0, 0), (10, 0), (10, 10), (0, 10)], [(3, 3), (7, 3), (7, 7), (3, 7)]]),
    ("nested", [[(0, 0), (10, 0), (10, 10), (0, 10)], [(3, 3), (7, 3), (7, 7), (3, 7)], [(4, 4), (6, 4), (6, 6), (4, 6)]]),
    ("overlap", [[(0, 0), (6, 0), (6, 6), (0, 6)], [(3, 3), (9, 3), (9, 9), (3, 9)]]),
    ("holes", RING),
    ("three", NESTED),
    ("crossing", [[(0, 0), (8, 1), (7, 7), (1, 8)], [(4, -1), (9, 4), (4, 9), (-1, 4)]]),
]
PROBES = [(0.5, 0.5), (5, 5), (3.5, 3.5), (4.5, 4.5), (8, 8), (4.5, 3.95), (2, 6), (7.5, 2), (4.2, 4.5), (11, 11)]


def region_table(out):
    with open(os.path.join(out, "region.shapely.txt"), "w") as f:
        f.write("# shapely %s, made by make_tables.py: even-odd union as the symmetric difference of the loops\n"
                % shapely.__version__)
        f.write("# REGION name, its LOOPs, AREA, then IN x y 0|1\n")
        for name, loops in REGIONS:
            f.write("REGION %s\n" % name)
            for loop in loops:
                f.write(loop_line(loop) + "\n")
            region = None
            for loop in loops:
                p = Polygon(loop).buffer(0)
                region = p if region is None else region.symmetric_difference(p)
            f.write("AREA %.12f\n" % region.area)
            for x, y in PROBES:
                f.write("IN %s %s %d\n" % (num(x), num(y), 1 if region.contains(Point(x, y)) else 0))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    pattern_table(out)
    segment_table(out)
    region_table(out)


if __name__ == "__main__":
    main()
