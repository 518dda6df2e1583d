#!/usr/bin/python3
# Reads profile.dxf (written by the program: a longitudinal profile sheet with marked stations and
# a sheet of two cross sections, see tests/commands/alignment/profile_dxf_peer_test.cpp) with
# python3-ezdxf and writes profile.ezdxf.txt: ezdxf's audit, the colours of the sheet layers, the
# entity types per layer, the fill records (solid HATCHes, or SOLID pieces) by colour and
# transparency, the elevation range of the terrain vertices, and the texts standing up (rotation
# 90 degrees) or justified middle-centre (halign 1, valign 2) per layer.
# Run: /usr/bin/python3 make_profile_peer.py [dxf] [table]
import sys, zlib
import ezdxf

src = sys.argv[1] if len(sys.argv) > 1 else "profile.dxf"
dst = sys.argv[2] if len(sys.argv) > 2 else "profile.ezdxf.txt"
data = open(src, "rb").read()
doc = ezdxf.read(open(src, "rt", encoding="cp1252", errors="replace"))
auditor = doc.audit()
lines = ["# made by make_profile_peer.py with ezdxf %s from profile.dxf" % ezdxf.__version__,
         "CRC32 %08x" % (zlib.crc32(data) & 0xffffffff),
         "audit errors %d" % len(auditor.errors)]
for layer in sorted(doc.layers, key=lambda l: l.dxf.name):
    if layer.dxf.name.startswith(("PRF-", "SEC-")):
        lines.append("layer %s %d" % (layer.dxf.name, layer.dxf.color))
counts, solids, standing, centred = {}, {}, {}, {}
zmin, zmax = {}, {}
for e in doc.modelspace():
    layer, kind = e.dxf.layer, e.dxftype()
    key = "%s %s" % (layer, kind)
    counts[key] = counts.get(key, 0) + 1
    if kind in ("SOLID", "HATCH"):
        t = e.transparency if e.dxf.hasattr("transparency") else 0.0
        k = "%s %d %.2f" % (layer, e.dxf.get("color", 256), t)
        solids[k] = solids.get(k, 0) + 1
    if kind == "POLYLINE" and e.is_3d_polyline:
        for v in e.vertices:
            z = v.dxf.location.z
            zmin[layer] = min(zmin.get(layer, z), z)
            zmax[layer] = max(zmax.get(layer, z), z)
    if kind == "TEXT":
        if abs(e.dxf.get("rotation", 0.0) - 90.0) < 1e-9:
            standing[layer] = standing.get(layer, 0) + 1
        if e.dxf.get("halign", 0) == 1 and e.dxf.get("valign", 0) == 2:
            centred[layer] = centred.get(layer, 0) + 1
for key in sorted(counts):
    lines.append("entities %s %d" % (key, counts[key]))
for key in sorted(solids):
    lines.append("solid %s %d" % (key, solids[key]))
for layer in sorted(zmin):
    lines.append("terrainz %s %.4f %.4f" % (layer, zmin[layer], zmax[layer]))
for layer in sorted(standing):
    lines.append("standing %s %d" % (layer, standing[layer]))
for layer in sorted(centred):
    lines.append("centred %s %d" % (layer, centred[layer]))
open(dst, "w").write("\n".join(lines) + "\n")
