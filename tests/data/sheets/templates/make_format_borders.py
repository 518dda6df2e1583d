#!/usr/bin/python3
# Writes with python3-ezdxf one paper-space border per standard format (A0 to A4), orientation
# and unit (millimetres, metres), offset from the origin, into the given folder, named
# <format>_<landscape|portrait>_<mm|m>.dxf. The sheet-template test imports each and checks the
# recognised format and where the border lands.
# Run: /usr/bin/python3 make_format_borders.py folder
import sys, os
import ezdxf

out = sys.argv[1]
sizes = {"A0": (1189, 841), "A1": (841, 594), "A2": (594, 420), "A3": (420, 297), "A4": (297, 210)}
for name, (w, h) in sizes.items():
    for orient in ("landscape", "portrait"):
        for unit, f in (("mm", 1.0), ("m", 0.001)):
            W, H = (w, h) if orient == "landscape" else (h, w)
            doc = ezdxf.new("R2000")
            ps = doc.layouts.get("Layout1")
            x0, y0 = 30 * f, 20 * f
            ps.add_lwpolyline([(x0, y0), (x0 + W * f, y0), (x0 + W * f, y0 + H * f), (x0, y0 + H * f)], close=True)
            doc.saveas(os.path.join(out, "%s_%s_%s.dxf" % (name, orient, unit)))
