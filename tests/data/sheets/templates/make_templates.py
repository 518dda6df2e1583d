#!/usr/bin/python3
# Writes the company-template fixtures with python3-ezdxf and templates.ezdxf.txt, what ezdxf
# reads back from them: each paper-space viewport's centre, size and scale, and each file's
# paper-space or model-space border box. The sheet-template tests import the fixtures and compare
# the views, the recognised format and the placement with this table.
# Run: /usr/bin/python3 make_templates.py [folder]
import sys, os, zlib
import ezdxf

out = sys.argv[1] if len(sys.argv) > 1 else "."

def border(layout, x0, y0, w, h):
    layout.add_lwpolyline([(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)], close=True)

def paper_sheet(name, w, h, unit, viewports):
    doc = ezdxf.new("R2000")
    ps = doc.layouts.get("Layout1")
    border(ps, 0, 0, w * unit, h * unit)
    ps.add_text("CARIMBO", dxfattribs={"height": 3 * unit, "insert": (w * unit - 60 * unit, 10 * unit)})
    for (cx, cy, vw, vh, scale) in viewports:
        vp = ps.add_viewport(center=(cx * unit, cy * unit), size=(vw * unit, vh * unit),
                             view_center_point=(1000, 2000), view_height=vh * scale / 1000.0)
    doc.saveas(os.path.join(out, name))

def model_block(name, w, h):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    border(msp, 100, 50, w, h)
    msp.add_text("EMPRESA", dxfattribs={"height": 2.5, "insert": (105, 55)})
    doc.saveas(os.path.join(out, name))

def nested(name):
    doc = ezdxf.new("R2000")
    inner = doc.blocks.new("LOGO")
    inner.add_circle((0, 0), 5)
    carimbo = doc.blocks.new("CARIMBO")
    border(carimbo, 0, 0, 180, 60)
    carimbo.add_blockref("LOGO", (20, 30))
    carimbo.add_text("PROJETO", dxfattribs={"height": 2.5, "insert": (40, 40)})
    doc.modelspace().add_blockref("CARIMBO", (0, 0))
    doc.saveas(os.path.join(out, name))

paper_sheet("a1_views.dxf", 841, 594, 1, [(300, 300, 400, 300, 500), (700, 450, 150, 100, 2000)])
paper_sheet("a3_metres.dxf", 420, 297, 0.001, [])
paper_sheet("a4_portrait.dxf", 210, 297, 1, [(105, 150, 150, 200, 1000)])
paper_sheet("a3_104.dxf", 420 * 1.04, 297 * 1.04, 1, [])
paper_sheet("a3_106.dxf", 420 * 1.06, 297 * 1.06, 1, [])
model_block("title_180x60.dxf", 180, 60)
nested("nested_carimbo.dxf")

lines = ["# made by make_templates.py with ezdxf %s" % ezdxf.__version__]
for name in sorted(f for f in os.listdir(out) if f.endswith(".dxf")):
    doc = ezdxf.readfile(os.path.join(out, name))
    lines.append("file %s %08x" % (name, zlib.crc32(open(os.path.join(out, name), "rb").read()) & 0xffffffff))
    for layout in doc.layouts:
        if layout.name == "Model":
            continue
        for vp in layout.query("VIEWPORT"):
            if vp.dxf.id == 1:
                continue
            c = vp.dxf.center
            scale = vp.dxf.view_height / vp.dxf.height * 1000.0
            lines.append("view %s %.4f %.4f %.4f %.4f %.0f" % (name, c.x - vp.dxf.width / 2, c.y + vp.dxf.height / 2,
                                                              vp.dxf.width, vp.dxf.height, scale))
open(os.path.join(out, "templates.ezdxf.txt"), "w").write("\n".join(lines) + "\n")
