# Reads a DXF file with ezdxf, runs its audit and prints what the writer tests compare:
#   ERRORS n / FIXES n, then one ERROR or FIX line each
#   COUNT <type> <layer> <n> per entity type and layer of model space
#   LAYER <name>            per layer of the layer table
#   POINT x y z, LINE x y z x y z, TEXT <text>, INSERT <block> x y z  for those entities
# With --recover the file is loaded by ezdxf's recovering loader, which (like CAD programs) turns
# \U+XXXX codes in names back into their characters; the audit runs on the result all the same.
# Layer names and texts are printed in UTF-8; in COUNT lines the layer is written as the file
# writes it (cp1252 with \U+XXXX for characters cp1252 lacks), so the test can match its bytes.
import collections
import sys

import ezdxf


def as_cp1252(s):
    out = bytearray()
    for ch in s:
        try:
            out += ch.encode("cp1252")
        except UnicodeEncodeError:
            units = ch.encode("utf-16-be")
            for i in range(0, len(units), 2):
                out += b"\\U+%04X" % int.from_bytes(units[i:i + 2], "big")
    return bytes(out)


def fmt(v):
    return "%.6f" % v


if sys.argv[1] == "--recover":
    from ezdxf import recover
    doc, loaded = recover.readfile(sys.argv[2])
    auditor = doc.audit()
    auditor.errors.extend(loaded.errors)
    auditor.fixes.extend(loaded.fixes)
else:
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
w = sys.stdout.buffer
w.write(b"ERRORS %d\nFIXES %d\n" % (len(auditor.errors), len(auditor.fixes)))
for e in auditor.errors:
    w.write(("ERROR " + e.message + "\n").encode("utf-8"))
for f in auditor.fixes:
    w.write(("FIX " + f.message + "\n").encode("utf-8"))
counts = collections.Counter((e.dxftype(), e.dxf.layer) for e in doc.modelspace())
for (kind, layer), n in sorted(counts.items()):
    w.write(b"COUNT " + kind.encode() + b" " + as_cp1252(layer) + b" %d\n" % n)
for layer in doc.layers:
    w.write(("LAYER " + layer.dxf.name + "\n").encode("utf-8"))
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "POINT":
        p = e.dxf.location
        w.write(("POINT %s %s %s\n" % (fmt(p.x), fmt(p.y), fmt(p.z))).encode())
    elif kind == "LINE":
        a, b = e.dxf.start, e.dxf.end
        w.write(("LINE " + " ".join(fmt(v) for v in (a.x, a.y, a.z, b.x, b.y, b.z)) + "\n").encode())
    elif kind == "TEXT":
        w.write(("TEXT " + ezdxf.decode_dxf_unicode(e.dxf.text) + "\n").encode("utf-8"))
    elif kind == "INSERT":
        p = e.dxf.insert
        w.write(("INSERT %s %s %s %s\n" % (e.dxf.name, fmt(p.x), fmt(p.y), fmt(p.z))).encode("utf-8"))
