#!/usr/bin/python3
"""The report drawings of a platform as ezdxf reads them back.

usage: make_reports_peer.py DXF TABLE

DXF is the drawing platform_reports_peer_test.cpp writes through the program's DXF writer, every
report entity on a layer named for its drawing: G-PRF-<alignment> (profiles), G-SEC (cross-section
cells), G-TSUM, G-TVOL, G-TCOT (the tables), G-PLAN (everything else) and G-SHEET (the outline of
the sheet's view in the drawing). TABLE gets: the audit's error count, each drawing's box, the
pairs of drawings whose boxes meet, the drawings the sheet's view does not hold, and the rows of
the volume table that name a section, as their texts read from left to right.
"""
import re
import sys
import zlib

import ezdxf
from ezdxf import bbox


def main():
    dxf, table = sys.argv[1], sys.argv[2]
    with open(dxf, "rb") as f:
        crc = zlib.crc32(f.read()) & 0xFFFFFFFF
    doc = ezdxf.readfile(dxf)
    auditor = doc.audit()
    msp = doc.modelspace()
    layers = sorted({e.dxf.layer for e in msp if e.dxf.layer.startswith("G-")})
    boxes = {}
    for layer in layers:
        ext = bbox.extents(msp.query('*[layer=="%s"]' % layer), fast=True)
        if ext.has_data:
            boxes[layer] = (ext.extmin.x, ext.extmin.y, ext.extmax.x, ext.extmax.y)
    out = ["# made by tests/data/platform/make_reports_peer.py with ezdxf " + ezdxf.__version__,
           "CRC32 %08x" % crc,
           "audit errors %d" % len(auditor.errors)]
    drawings = [k for k in sorted(boxes) if k != "G-SHEET"]
    for k in drawings:
        out.append("box %s %.3f %.3f %.3f %.3f" % ((k,) + boxes[k]))
    meets = 0
    for i, a in enumerate(drawings):
        for b in drawings[i + 1:]:
            if a == "G-PLAN" and b == "G-PLAN":
                continue
            A, B = boxes[a], boxes[b]
            if A[0] <= B[2] and B[0] <= A[2] and A[1] <= B[3] and B[1] <= A[3]:
                out.append("overlap %s %s" % (a, b))
                meets += 1
    out.append("overlaps %d" % meets)
    outside = 0
    if "G-SHEET" in boxes:
        S = boxes["G-SHEET"]
        for k in drawings:
            if k == "G-PLAN":
                continue
            B = boxes[k]
            if not (B[0] >= S[0] - 1e-6 and B[1] >= S[1] - 1e-6 and B[2] <= S[2] + 1e-6 and B[3] <= S[3] + 1e-6):
                out.append("outside sheet %s" % k)
                outside += 1
    out.append("outside sheet %d" % outside)
    rows = {}
    for t in msp.query('TEXT[layer=="G-TVOL"]'):
        y = round(t.dxf.insert.y, 3)
        rows.setdefault(y, []).append((t.dxf.insert.x, t.dxf.text))
    for y in sorted(rows, reverse=True):
        texts = [text for _, text in sorted(rows[y])]
        if len(texts) == 8 and re.fullmatch(r"S\d+", texts[1]):
            out.append("row " + " ".join(texts))
    with open(table, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
