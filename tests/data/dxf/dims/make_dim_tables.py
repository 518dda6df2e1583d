#!/usr/bin/env python3
"""Reads the DXF files of dimensions the writer tests write (tests/io/dxf/dxf_dims_peer_test.cpp)
with ezdxf (Debian python3-ezdxf) and writes what it makes of each as a table beside it:

  /usr/bin/python3 make_dim_tables.py FOLDER

For every FOLDER/NAME.dxf, NAME.ezdxf.txt: comment lines, "CRC32 xxxxxxxx" (the CRC-32 of the
file it was made from), then
  ERRORS n / FIXES n      after ezdxf's audit, then one ERROR or FIX line each
  COUNT <type> <layer> n  per entity type and layer of model space (each dimension of the
                          drawing lies on a layer of its own, so these are counts per dimension)
  LINE <layer> x1 y1 x2 y2            each line
  ARC <layer> cx cy r start end       each arc, angles in degrees
  TEXT <layer> x y rotation height <text>   each text: its insertion point (the left end of
                          its baseline), rotation in degrees
Numbers with 9 decimals."""
import collections
import glob
import os
import sys
import zlib

import ezdxf


def f9(v):
    return "%.9f" % v


def table(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    w = ["ERRORS %d" % len(auditor.errors), "FIXES %d" % len(auditor.fixes)]
    w += ["ERROR " + e.message for e in auditor.errors]
    w += ["FIX " + f.message for f in auditor.fixes]
    msp = doc.modelspace()
    counts = collections.Counter((e.dxftype(), e.dxf.layer) for e in msp)
    for (kind, layer), n in sorted(counts.items()):
        w.append("COUNT %s %s %d" % (kind, layer, n))
    for e in msp:
        kind, layer = e.dxftype(), e.dxf.layer
        if kind == "LINE":
            a, b = e.dxf.start, e.dxf.end
            w.append("LINE %s %s" % (layer, " ".join(f9(v) for v in (a.x, a.y, b.x, b.y))))
        elif kind == "ARC":
            c = e.dxf.center
            w.append("ARC %s %s" % (layer, " ".join(f9(v) for v in (c.x, c.y, e.dxf.radius, e.dxf.start_angle,
                                                                      e.dxf.end_angle))))
        elif kind == "TEXT":
            p = e.dxf.insert
            w.append("TEXT %s %s %s" % (layer, " ".join(f9(v) for v in (p.x, p.y, e.dxf.rotation, e.dxf.height)),
                                        ezdxf.decode_dxf_unicode(e.dxf.text)))
    return ["# ezdxf %s" % ezdxf.__version__] + w


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.dxf"))):
        with open(path, "rb") as f:
            crc = "CRC32 %08x" % (zlib.crc32(f.read()) & 0xFFFFFFFF)
        lines = table(path)
        with open(path[:-4] + ".ezdxf.txt", "wb") as f:
            text = lines[:1] + ["# made by make_dim_tables.py from " + os.path.basename(path), crc] + lines[1:]
            f.write(("\n".join(text) + "\n").encode("utf-8"))


main()
