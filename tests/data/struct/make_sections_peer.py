#!/usr/bin/python3
# Reads sections.dxf (written by the program: a beam and a column section, a footing plan and
# the structure table, see struct_dxf_peer_test.cpp) with python3-ezdxf and writes
# sections.ezdxf.txt: the layer colours, per layer the entity types with their lineweights,
# and every group with its entity count.
# Run: /usr/bin/python3 make_sections_peer.py [dxf] [table]
import sys, zlib
import ezdxf

src = sys.argv[1] if len(sys.argv) > 1 else "sections.dxf"
dst = sys.argv[2] if len(sys.argv) > 2 else "sections.ezdxf.txt"
data = open(src, "rb").read()
doc = ezdxf.read(open(src, "rt", encoding="cp1252", errors="replace"))
lines = ["# made by make_sections_peer.py with ezdxf %s from sections.dxf" % ezdxf.__version__,
         "CRC32 %08x" % (zlib.crc32(data) & 0xffffffff)]
for name in ("EST-CONCRETO", "EST-ARMADURA", "EST-TEXTO"):
    lines.append("layer %s %d" % (name, doc.layers.get(name).dxf.color))
counts = {}
for e in doc.modelspace():
    lw = e.dxf.get("lineweight", -1)
    key = "%s %s %d" % (e.dxf.layer, e.dxftype(), lw)
    counts[key] = counts.get(key, 0) + 1
for key in sorted(counts):
    lines.append("entities %s %d" % (key, counts[key]))
for name, group in sorted(doc.groups, key=lambda g: g[0]):
    lines.append("group %s %d" % (group.dxf.description, len(group)))
open(dst, "w").write("\n".join(lines) + "\n")
