#!/usr/bin/env python3
"""Reads the DXF files the writer tests write (tests/io/dxf/dxf_write_peer_test.cpp) with two
independent readers and writes what they make of each as a table beside it:

  /usr/bin/python3 make_tables.py FOLDER

For every FOLDER/NAME.dxf, NAME.ezdxf.txt from ezdxf (Debian python3-ezdxf) and, for the files
whose name begins with "rich", NAME.ogrinfo.txt from GDAL's ogrinfo (gdal-bin). Each table
begins with comment lines and "CRC32 xxxxxxxx", the CRC-32 of the file it was made from.

ezdxf runs its audit and prints:
  ERRORS n / FIXES n, then one ERROR or FIX line each
  COUNT <type> <layer> <n> per entity type and layer of model space
  LAYER <name>            per layer of the layer table
  POINT x y z, LINE x y z x y z, TEXT <text>, INSERT <block> x y z  for those entities
Files whose name begins with "names" are loaded by ezdxf's recovering loader, which (like CAD
programs) turns \\U+XXXX codes in names back into their characters; the audit runs on the result
all the same. Layer names and texts are printed in UTF-8; in COUNT lines the layer is written as
the file writes it (cp1252 with \\U+XXXX for characters cp1252 lacks), so that the test can match
its bytes. ogrinfo lists the distinct layers of the file's entities."""
import collections
import glob
import os
import subprocess
import sys
import zlib

import ezdxf
from ezdxf import recover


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


def ezdxf_table(path):
    if os.path.basename(path).startswith("names"):
        doc, loaded = recover.readfile(path)
        auditor = doc.audit()
        auditor.errors.extend(loaded.errors)
        auditor.fixes.extend(loaded.fixes)
    else:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
    w = [b"ERRORS %d" % len(auditor.errors), b"FIXES %d" % len(auditor.fixes)]
    w += [("ERROR " + e.message).encode("utf-8") for e in auditor.errors]
    w += [("FIX " + f.message).encode("utf-8") for f in auditor.fixes]
    counts = collections.Counter((e.dxftype(), e.dxf.layer) for e in doc.modelspace())
    for (kind, layer), n in sorted(counts.items()):
        w.append(b"COUNT " + kind.encode() + b" " + as_cp1252(layer) + b" %d" % n)
    for layer in doc.layers:
        w.append(("LAYER " + layer.dxf.name).encode("utf-8"))
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "POINT":
            p = e.dxf.location
            w.append(("POINT %s %s %s" % (fmt(p.x), fmt(p.y), fmt(p.z))).encode())
        elif kind == "LINE":
            a, b = e.dxf.start, e.dxf.end
            w.append(("LINE " + " ".join(fmt(v) for v in (a.x, a.y, a.z, b.x, b.y, b.z))).encode())
        elif kind == "TEXT":
            w.append(("TEXT " + ezdxf.decode_dxf_unicode(e.dxf.text)).encode("utf-8"))
        elif kind == "INSERT":
            p = e.dxf.insert
            w.append(("INSERT %s %s %s %s" % (e.dxf.name, fmt(p.x), fmt(p.y), fmt(p.z))).encode("utf-8"))
    return [("# ezdxf %s" % ezdxf.__version__).encode()] + w


def ogrinfo_table(path):
    out = subprocess.run(["ogrinfo", "-ro", "-q", path, "-sql", "SELECT DISTINCT Layer FROM entities"],
                         capture_output=True, check=True).stdout
    version = subprocess.run(["ogrinfo", "--version"], capture_output=True, text=True).stdout.strip()
    return [("# " + version).encode()] + out.splitlines()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.dxf"))):
        with open(path, "rb") as f:
            crc = b"CRC32 %08x" % (zlib.crc32(f.read()) & 0xFFFFFFFF)
        stem = path[:-4]
        made = [(".ezdxf.txt", ezdxf_table)]
        if os.path.basename(path).startswith("rich"):
            made.append((".ogrinfo.txt", ogrinfo_table))
        for suffix, table in made:
            lines = table(path)
            with open(stem + suffix, "wb") as f:
                f.write(b"\n".join(lines[:1] + [b"# made by make_tables.py from " + os.path.basename(path).encode(),
                                                crc] + lines[1:]) + b"\n")


main()
