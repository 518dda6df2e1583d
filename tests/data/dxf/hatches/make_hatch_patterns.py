#!/usr/bin/python3
"""Writes a DXF whose hatches carry their own pattern lines, and what ezdxf draws of each:

  /usr/bin/python3 make_hatch_patterns.py [FOLDER]   (default: this script's folder)

FOLDER/hatch_patterns.dxf (R2000, metric, written by ezdxf, Debian python3-ezdxf) holds six
HATCHes, each on its own 10 x 10 square, in this order:
  1. XPTO: horizontal lines 1 apart, at scale 1;
  2. XPTO again, with other lines (vertical dashes 0.25 on, 0.25 off, lines 0.5 apart);
  3. ANSI31 at scale 0.33 with the metric (ISO) lines, 3.175 apart before the scale;
  4. ANSI31 at scale 2 and 30 degrees with the lines the program's own ANSI31 has (0.125 apart);
  5. XPTO with the lines of 1 at scale 2 and 10 degrees;
  6. MEU (a name no library has) with two families at scale 0.5.
Every HATCH holds its lines already scaled and turned, as CAD programs write them.
FOLDER/hatch_patterns.ezdxf.txt holds, for each HATCH in file order, "HATCH n name" and the
strokes ezdxf.render.hatching.hatch_entity draws for it ("SEG x1 y1 x2 y2"), after the file's
CRC-32."""
import os
import sys
import zlib

import ezdxf
from ezdxf.render import hatching
from ezdxf.tools import pattern

HERE = os.path.dirname(os.path.abspath(__file__))

LINES_1 = [[0.0, (0.0, 0.0), (0.0, 1.0), []]]
LINES_2 = [[90.0, (0.0, 0.0), (-0.5, 0.0), [0.25, -0.25]]]
MEU = [[0.0, (0.0, 0.0), (0.3, 0.7), []], [60.0, (0.1, 0.2), (0.0, 0.9), []]]
# name, scale, angle, definition at scale 1 and angle 0
HATCHES = [
    ("XPTO", 1.0, 0.0, LINES_1),
    ("XPTO", 1.0, 0.0, LINES_2),
    ("ANSI31", 0.33, 0.0, pattern.ISO_PATTERN["ANSI31"]),
    ("ANSI31", 2.0, 30.0, [[45.0, (0.0, 0.0), (-0.0883883476, 0.0883883476), []]]),
    ("XPTO", 2.0, 10.0, LINES_1),
    ("MEU", 0.5, 0.0, MEU),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    doc = ezdxf.new("R2000")
    doc.header["$MEASUREMENT"] = 1
    msp = doc.modelspace()
    for i, (name, scale, angle, definition) in enumerate(HATCHES):
        h = msp.add_hatch()
        h.set_pattern_fill(name, scale=scale, angle=angle, style=0, definition=definition)
        x = 20.0 * i
        h.paths.add_polyline_path([(x, 0), (x + 10, 0), (x + 10, 10), (x, 10)], is_closed=True)
    path = os.path.join(out, "hatch_patterns.dxf")
    doc.saveas(path)
    with open(path, "rb") as f:
        crc = "CRC32 %08x" % (zlib.crc32(f.read()) & 0xFFFFFFFF)
    back = ezdxf.readfile(path)
    w = ["# ezdxf %s render.hatching.hatch_entity, made by make_hatch_patterns.py" % ezdxf.__version__, crc]
    for n, h in enumerate(back.modelspace().query("HATCH")):
        w.append("HATCH %d %s" % (n, h.dxf.pattern_name))
        for a, b in hatching.hatch_entity(h):
            w.append("SEG %.12g %.12g %.12g %.12g" % (a.x, a.y, b.x, b.y))
    with open(os.path.join(out, "hatch_patterns.ezdxf.txt"), "w") as f:
        f.write("\n".join(w) + "\n")


main()
