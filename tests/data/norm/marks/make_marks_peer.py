#!/usr/bin/python3
# Reads verify_marks.dxf (written by the program: the verification marks of three findings of
# severity 1, 2 and 3 far apart and two close ones, see verify_marks_dxf_test.cpp) with
# python3-ezdxf and writes verify_marks.ezdxf.txt: the colour of the layer VERIFICACAO, per
# entity type, colour and lineweight on it the count, the transparency of the fills (HATCH, SOLID),
# and the groups (the program's DXF writer writes none).
# Run: /usr/bin/python3 make_marks_peer.py [dxf] [table]
import sys, zlib
import ezdxf

src = sys.argv[1] if len(sys.argv) > 1 else "verify_marks.dxf"
dst = sys.argv[2] if len(sys.argv) > 2 else "verify_marks.ezdxf.txt"
data = open(src, "rb").read()
doc = ezdxf.read(open(src, "rt", encoding="cp1252", errors="replace"))
lines = ["# made by make_marks_peer.py with ezdxf %s from verify_marks.dxf" % ezdxf.__version__,
         "CRC32 %08x" % (zlib.crc32(data) & 0xffffffff),
         "layer VERIFICACAO %d" % doc.layers.get("VERIFICACAO").dxf.color]
counts = {}
for e in doc.modelspace():
    if e.dxf.layer != "VERIFICACAO":
        continue
    key = "%s %d %d" % (e.dxftype(), e.dxf.get("color", 256), e.dxf.get("lineweight", -1))
    if e.dxftype() in ("SOLID", "HATCH"):
        key += " %.2f" % e.transparency
    if e.dxftype() == "TEXT":
        lines.append("text %d %s" % (e.dxf.get("color", 256), e.dxf.text))
    counts[key] = counts.get(key, 0) + 1
for key in sorted(counts):
    lines.append("entities %s %d" % (key, counts[key]))
lines.append("groups %d" % len(list(doc.groups)))
open(dst, "w").write("\n".join(lines) + "\n")
