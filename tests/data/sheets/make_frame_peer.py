#!/usr/bin/python3
# Reads standard_frame.dxf (written by the program: the standard frame blocks of A1 landscape and
# A4 portrait inserted in model space with the sheets' value texts, see standard_frame_peer_test.cpp)
# with python3-ezdxf and writes standard_frame.ezdxf.txt: every line and polyline of the two
# blocks with its lineweight, and every text of model space with its layer.
# Run: /usr/bin/python3 make_frame_peer.py [dxf] [table]
import sys, zlib
import ezdxf

src = sys.argv[1] if len(sys.argv) > 1 else "standard_frame.dxf"
dst = sys.argv[2] if len(sys.argv) > 2 else "standard_frame.ezdxf.txt"
data = open(src, "rb").read()
doc = ezdxf.read(open(src, "rt", encoding="cp1252", errors="replace"))
lines = ["# made by make_frame_peer.py with ezdxf %s from standard_frame.dxf" % ezdxf.__version__,
         "CRC32 %08x" % (zlib.crc32(data) & 0xffffffff)]
for name in ("FOLHA-PADRAO-A1", "FOLHA-PADRAO-A4-RETRATO"):
    block = doc.blocks.get(name)
    for e in block:
        lw = e.dxf.get("lineweight", -1)
        if e.dxftype() == "LINE":
            s, t = e.dxf.start, e.dxf.end
            lines.append("line %s %s %d %.4f %.4f %.4f %.4f" % (name, e.dxf.layer, lw, s.x, s.y, t.x, t.y))
        elif e.dxftype() == "LWPOLYLINE":
            pts = " ".join("%.4f %.4f" % (p[0], p[1]) for p in e.get_points("xy"))
            lines.append("poly %s %s %d %d %s" % (name, e.dxf.layer, lw, 1 if e.closed else 0, pts))
        elif e.dxftype() == "TEXT":
            lines.append("caption %s %s %s" % (name, e.dxf.layer, e.dxf.text))
for e in doc.modelspace():
    if e.dxftype() == "TEXT":
        lines.append("text %s %s" % (e.dxf.layer, e.dxf.text))
    elif e.dxftype() == "INSERT":
        lines.append("insert %s %s" % (e.dxf.layer, e.dxf.name))
open(dst, "w").write("\n".join(lines) + "\n")
