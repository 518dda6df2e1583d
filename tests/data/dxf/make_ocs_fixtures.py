#!/usr/bin/python3
# Writes good/ocs_tilted.dxf with Debian's python3-ezdxf (an independent DXF library): entities
# drawn in several object coordinate systems (tilted, near the poles of the arbitrary-axis rule,
# vertical, pointing down) at UTM magnitudes, and beside it good/ocs_tilted.expect with the world
# coordinates that the library's own tools give for them (its OCS class, the insert matrix and
# its construction ellipse). Run once, offline:
#     /usr/bin/python3 tests/data/dxf/make_ocs_fixtures.py [output folder]
# the outputs in good/ are committed. A test runs it again into a temporary folder when the
# library is installed.
import math
import os
import sys

import ezdxf
from ezdxf.math import OCS, ConstructionEllipse, Vec3, bulge_to_arc

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "good")

# Extrusion directions: a plain tilt, one inside the 1/64 polar square (the Y-axis branch of the
# rule), a steep one, a vertical plane, one tilted and pointing down, and straight down.
NORMALS = {
    "A": (0.3, -0.4, 0.866),
    "B": (0.01, 0.012, 0.9999),
    "C": (-0.7, 0.2, 0.5),
    "D": (0.6, 0.8, 0.0),
    "E": (0.2, 0.1, -0.97),
    "F": (0.0, 0.0, -1.0),
}
# A corner of the survey, in metres (UTM zone 23 south).
ANCHOR = Vec3(600326.0, 7153020.0, 812.0)

rows = []


def fmt(v):
    return "%.9f" % v


def point_row(layer, p):
    rows.append("point %s %s %s %s" % (layer, fmt(p.x), fmt(p.y), fmt(p.z)))


def main():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()

    marco = doc.blocks.new("MARCO", base_point=(1, 0.5))
    marco.add_line((0, 0, 0), (4, 0, 0))
    marco.add_lwpolyline([(0, 0), (3, 0), (3, 2), (0, 2)], close=True)
    marco.add_circle((1, 1), 0.75)

    for k, (key, n) in enumerate(NORMALS.items()):
        ocs = OCS(n)
        o = ocs.from_wcs(ANCHOR + Vec3(300 * k, 150 * k, 0))
        ext = {"extrusion": n}

        layer = "LW_" + key
        verts = [(o.x, o.y, 0), (o.x + 40, o.y, 0.4), (o.x + 40, o.y + 25, 0), (o.x, o.y + 25, 0)]
        msp.add_lwpolyline(verts, format="xyb", close=True,
                           dxfattribs={"layer": layer, "elevation": o.z, **ext})
        for x, y, _ in verts:
            point_row(layer, ocs.to_wcs((x, y, o.z)))
        centre, _, _, radius = bulge_to_arc(verts[1][:2], verts[2][:2], verts[1][2])
        c = ocs.to_wcs((centre.x, centre.y, o.z))
        rows.append("onarc %s %s %s %s %s" % (layer, fmt(c.x), fmt(c.y), fmt(c.z), fmt(radius)))

        layer = "CIRCLE_" + key
        c = Vec3(o.x + 10, o.y + 10, o.z)
        msp.add_circle(c, 7.5, dxfattribs={"layer": layer, **ext})
        for deg in (0, 90, 180, 270):
            a = math.radians(deg)
            point_row(layer, ocs.to_wcs(c + Vec3(7.5 * math.cos(a), 7.5 * math.sin(a), 0)))

        layer = "ARC_" + key
        arc = msp.add_arc((o.x - 20, o.y + 5, o.z), 12, 30, 200, dxfattribs={"layer": layer, **ext})
        for deg in (30, 115, 200):
            a = math.radians(deg)
            point_row(layer, ocs.to_wcs(arc.dxf.center + Vec3(12 * math.cos(a), 12 * math.sin(a), 0)))

        layer = "TEXT_" + key
        t = msp.add_text("Marco " + key, dxfattribs={"layer": layer, "height": 2.0, "rotation": 35,
                                                    "insert": (o.x + 5, o.y - 5, o.z), **ext})
        p = ocs.to_wcs(t.dxf.insert)
        d = ocs.to_wcs(Vec3.from_deg_angle(35))
        if math.hypot(d.x, d.y) > 1e-9:
            rows.append("text %s %s %s %s" % (layer, fmt(p.x), fmt(p.y), "%.12f" % math.atan2(d.y, d.x)))
        else:
            point_row(layer, p)

        layer = "INSERT_" + key
        ref = msp.add_blockref("MARCO", (o.x + 30, o.y - 10, o.z),
                               dxfattribs={"layer": layer, "xscale": 2.0, "yscale": 1.5, "zscale": 1.0,
                                           "rotation": 20, **ext})
        m = ref.matrix44()
        for q in [(0, 0, 0), (4, 0, 0), (3, 0, 0), (3, 2, 0), (0, 2, 0)]:
            point_row(layer, m.transform(q))
        for deg in (0, 90, 180, 270):
            a = math.radians(deg)
            point_row(layer, m.transform((1 + 0.75 * math.cos(a), 1 + 0.75 * math.sin(a), 0)))

        layer = "HATCH_" + key
        h = msp.add_hatch(color=3, dxfattribs={"layer": layer, **ext})
        h.dxf.elevation = (0, 0, o.z)
        square = [(o.x + 50, o.y), (o.x + 70, o.y), (o.x + 70, o.y + 20), (o.x + 50, o.y + 20)]
        h.paths.add_polyline_path(square, is_closed=True)
        for x, y in square:
            point_row(layer, ocs.to_wcs((x, y, o.z)))

        # A partial ellipse in the same plane: centre and major axis are world vectors.
        layer = "ELLIPSE_" + key
        centre = ocs.to_wcs((o.x - 40, o.y - 30, o.z))
        major = ocs.to_wcs((25, 5, 0))
        msp.add_ellipse(centre, major_axis=major, ratio=0.4, start_param=0.3, end_param=2.2,
                        dxfattribs={"layer": layer, **ext})
        e = ConstructionEllipse(centre, major, n, 0.4, 0.3, 2.2)
        for q in e.vertices([0.3, 1.25, 2.2]):
            point_row(layer, q)

    # A quarter ellipse drawn from below, as mirrored files write it.
    centre = ANCHOR + Vec3(200, 0, 0)
    msp.add_ellipse(centre, major_axis=(30, 10, 0), ratio=0.5, start_param=0, end_param=math.pi / 2,
                    dxfattribs={"layer": "ELLIPSE_DOWN", "extrusion": (0, 0, -1)})
    e = ConstructionEllipse(centre, (30, 10, 0), (0, 0, -1), 0.5, 0, math.pi / 2)
    for q in e.vertices([0, math.pi / 4, math.pi / 2]):
        point_row("ELLIPSE_DOWN", q)

    os.makedirs(OUT, exist_ok=True)
    doc.saveas(os.path.join(OUT, "ocs_tilted.dxf"))
    with open(os.path.join(OUT, "ocs_tilted.expect"), "w") as f:
        f.write("\n".join(rows) + "\n")


main()
