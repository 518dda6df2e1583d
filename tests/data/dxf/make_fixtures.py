#!/usr/bin/python3
# Writes the DXF fixtures of good/ with Debian's python3-ezdxf (an independent DXF library) and,
# beside each, a .expect file with what that library reports for the same file: entities per
# type and layer, first coordinates, bulge arcs, MTEXT plain text and spline points. Run once,
# offline: /usr/bin/python3 tests/data/dxf/make_fixtures.py ; the outputs are committed.
import math
import os

import ezdxf
from ezdxf.math import bulge_to_arc

HERE = os.path.dirname(os.path.abspath(__file__))
GOOD = os.path.join(HERE, "good")


def common(doc, msp, modern):
    doc.layers.add("MUROS", color=1)
    doc.layers.add("COTAS", color=3).off()
    doc.layers.add("TEXTOS", color=2)
    msp.add_line((0, 0, 0), (10, 0, 5), dxfattribs={"layer": "MUROS"})
    msp.add_line((1, 2), (3, 4), dxfattribs={"layer": "MUROS", "color": 5})
    msp.add_point((7, 8, 9), dxfattribs={"layer": "0"})
    msp.add_circle((5, 5), 2.5, dxfattribs={"layer": "MUROS"})
    msp.add_arc((20, 0), 4, 90, 0, dxfattribs={"layer": "MUROS"})
    msp.add_text("45%%d Ola", dxfattribs={"layer": "TEXTOS", "insert": (1, 1), "height": 2.0})
    t = msp.add_text("Centro", dxfattribs={"layer": "TEXTOS", "height": 1.5})
    t.dxf.insert = (0, 0)
    t.dxf.halign = 1
    t.dxf.align_point = (30, 40)
    msp.add_polyline2d([(0, 0, 0), (10, 0, 1), (10, 10, 0), (0, 10, 0)], format="xyb",
                       close=True, dxfattribs={"layer": "LOTES"})
    msp.add_polyline3d([(0, 0, 1), (5, 5, 2), (9, 1, 3)], dxfattribs={"layer": "EIXO"})
    msp.add_solid([(0, 0), (4, 0), (0, 4), (4, 4)], dxfattribs={"layer": "MUROS"})
    # A block of a surveyed point and an ordinary block with attributes.
    marco = doc.blocks.new("MARCO")
    marco.add_circle((0, 0), 0.5)
    marco.add_attdef("PONTO", (0.6, 0))
    marco.add_attdef("COTA", (0.6, -0.6))
    marco.add_attdef("DESC", (0.6, -1.2))
    ref = msp.add_blockref("MARCO", (100, 200, 0), dxfattribs={"layer": "PONTOS"})
    ref.add_attrib("PONTO", "15", (100.6, 200))
    ref.add_attrib("COTA", "812,35", (100.6, 199.4))
    ref.add_attrib("DESC", "canto", (100.6, 198.8))
    carimbo = doc.blocks.new("CARIMBO")
    carimbo.add_line((0, 0), (50, 0))
    carimbo.add_line((50, 0), (50, 20))
    carimbo.add_attdef("NOME", (1, 1))
    ref = msp.add_blockref("CARIMBO", (500, 0), dxfattribs={"layer": "FOLHA"})
    ref.add_attrib("NOME", "Fazenda Boa Vista", (501, 1))
    porta = doc.blocks.new("PORTA")
    porta.add_arc((0, 0), 0.9, 0, 90)
    porta.add_attdef("H", (0, 1))
    ref = msp.add_blockref("PORTA", (60, 60), dxfattribs={"layer": "MUROS", "xscale": -1})
    ref.add_attrib("H", "2.10", (60, 61))
    if not modern:
        return
    msp.add_lwpolyline([(0, 0, 0), (10, 0, 1), (10, 10, 0), (0, 10, 0)], format="xyb", close=True,
                       dxfattribs={"layer": "LOTES", "lineweight": 35, "linetype": "DASHED"})
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "MUROS", "true_color": 0xFF8000})
    msp.add_mtext("{\\fArial|b0|i0;Primeira linha}\\PSegunda \\Llinha\\l",
                  dxfattribs={"layer": "TEXTOS", "insert": (50, 50), "char_height": 2.5,
                              "attachment_point": 7})
    msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.pi,
                    dxfattribs={"layer": "CURVAS"})
    msp.add_ellipse((30, 0), major_axis=(0, 6), ratio=0.5, dxfattribs={"layer": "CURVAS"})
    msp.add_spline(fit_points=[(0, 0, 0), (5, 5, 0), (10, 0, 0)], dxfattribs={"layer": "CURVAS"})
    sp = msp.add_open_spline([(0, 0, 0), (2, 6, 0), (6, 6, 0), (8, 0, 0), (12, 2, 0)], degree=3,
                             dxfattribs={"layer": "CONTROLE"})
    h = msp.add_hatch(color=3, dxfattribs={"layer": "HACH"})
    h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10), (0, 0)], is_closed=True)
    h.set_pattern_fill("ANSI37", scale=2, angle=45)
    h = msp.add_hatch(color=4, dxfattribs={"layer": "HACH"})
    ep = h.paths.add_edge_path()
    ep.add_arc((50, 50), 5, 0, 360)
    h.set_solid_fill(color=4)
    h = msp.add_hatch(dxfattribs={"layer": "HACH"})
    ep = h.paths.add_edge_path()
    ep.add_line((0, 0), (20, 0))
    ep.add_line((20, 0), (20, 5))
    ep.add_line((20, 5), (0, 5))
    ep.add_line((0, 5), (0, 0))
    h.set_pattern_fill("MEUPADRAO", definition=[[30, (0, 0), (0.2, 1.5), [1.0, -0.5]]])


def expect(doc, path):
    msp = doc.modelspace()
    lines = []
    counts = {}
    for e in msp:
        key = (e.dxftype(), e.dxf.layer)
        counts[key] = counts.get(key, 0) + 1
    for (t, layer), n in sorted(counts.items()):
        lines.append("count %s %s %d" % (t, layer, n))
    for e in msp:
        t = e.dxftype()
        if t == "LINE":
            s, f = e.dxf.start, e.dxf.end
            lines.append("line %s %.9g %.9g %.9g %.9g %.9g %.9g" % (e.dxf.layer, s.x, s.y, s.z, f.x, f.y, f.z))
        elif t == "MTEXT":
            plain = e.plain_text(split=True)
            lines.append("mtext " + "|".join(plain))
        elif t == "LWPOLYLINE":
            pts = list(e.get_points("xyb"))
            for i, (x, y, b) in enumerate(pts):
                if abs(b) > 1e-9:
                    nx, ny, _ = pts[(i + 1) % len(pts)]
                    c, _, _, r = bulge_to_arc((x, y), (nx, ny), b)
                    lines.append("bulgearc LWPOLYLINE %.9g %.9g %.9g %.9g %.9g" % (x, y, c.x, c.y, r))
        elif t == "SPLINE" and e.dxf.n_fit_points == 0:
            bs = e.construction_tool()
            n = len(bs.control_points)
            samples = (n - 1) * 8
            k0, k1 = bs.knots()[bs.degree], bs.knots()[n]
            for k in range(samples + 1):
                p = bs.point(k0 + (k1 - k0) * k / samples)
                lines.append("splinepoint %d %.9g %.9g %.9g" % (k, p.x, p.y, p.z))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def tin(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    # A 3 x 3 grid of quads (18 triangles) on TERRENO, heights z = x + 2y.
    for i in range(3):
        for j in range(3):
            p = [(i * 10, j * 10), ((i + 1) * 10, j * 10), ((i + 1) * 10, (j + 1) * 10), (i * 10, (j + 1) * 10)]
            msp.add_3dface([(x, y, x + 2 * y) for x, y in p], dxfattribs={"layer": "TERRENO"})
    # Three triangles alone on RASCUNHO: polylines, no surface.
    for k in range(3):
        msp.add_3dface([(k, 0, 0), (k + 1, 0, 0), (k, 1, 0), (k, 1, 0)], dxfattribs={"layer": "RASCUNHO"})
    pf = msp.add_polyface(dxfattribs={"layer": "MALHA"})
    pf.append_face([(0, 0, 1), (10, 0, 2), (10, 10, 3), (0, 10, 4)])
    pf.append_face([(10, 0, 2), (20, 0, 5), (20, 10, 6), (10, 10, 3)])
    pf.optimize()
    doc.saveas(path)


def main():
    for version, name, modern in (("R12", "r12_entities", False), ("R2000", "r2000_entities", True),
                                  ("R2018", "r2018_entities", True)):
        doc = ezdxf.new(version)
        common(doc, doc.modelspace(), modern)
        if version == "R2018":
            doc.modelspace().add_text("Ação €", dxfattribs={"layer": "TEXTOS", "insert": (9, 9)})
        path = os.path.join(GOOD, name + ".dxf")
        doc.saveas(path)
        expect(ezdxf.readfile(path), os.path.join(GOOD, name + ".expect"))
    tin(os.path.join(GOOD, "tin_faces.dxf"))


if __name__ == "__main__":
    main()
