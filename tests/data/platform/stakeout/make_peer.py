#!/usr/bin/python3
"""The stake-out files as the peers read them back.

usage: make_peer.py CSV DXF TABLE

Reads the DXF with ezdxf (readfile, audit) and GDAL's `ogrinfo -al` (every POINT Z and the TEXT
labels), the CSV with csvkit's `csvstat` (its columns and row count) and Python's csv module, and
writes TABLE: the CRC-32 of the CSV and DXF bytes one after the other, the audit's error count,
the points and labels ogrinfo saw, the CSV's columns and rows, and whether every POINT equals the
CSV row of its number.
"""
import csv
import re
import subprocess
import sys
import zlib

import ezdxf


def main():
    csv_path, dxf_path, table = sys.argv[1:4]
    with open(csv_path, "rb") as f:
        csv_bytes = f.read()
    with open(dxf_path, "rb") as f:
        dxf_bytes = f.read()
    out = ["# made by tests/data/platform/stakeout/make_peer.py with ezdxf " + ezdxf.__version__ +
           ", ogrinfo and csvstat", "CRC32 %08x" % (zlib.crc32(csv_bytes + dxf_bytes) & 0xFFFFFFFF)]
    doc = ezdxf.readfile(dxf_path)
    out.append("audit errors %d" % len(doc.audit().errors))

    ogr = subprocess.run(["ogrinfo", "-al", dxf_path], capture_output=True, text=True, check=True).stdout
    points = re.findall(r"^\s*POINT Z \(([-\d.e+]+) ([-\d.e+]+) ([-\d.e+]+)\)", ogr, re.M)
    texts = re.findall(r"^\s*Text \(String\) = (.*)$", ogr, re.M)
    layers = re.findall(r"^\s*Layer \(String\) = (.*)$", ogr, re.M)
    marks = [(float(x), float(y), float(z)) for (x, y, z), layer in zip(points, layers) if layer == "LOCACAO-PONTOS"]
    out.append("ogr points %d" % len(marks))
    out.append("ogr texts %d" % len(texts))
    for t in texts:
        out.append("label " + t)

    names = subprocess.run(["csvstat", "-n", csv_path], capture_output=True, text=True, check=True).stdout
    out.append("csv columns %d" % len([l for l in names.splitlines() if l.strip()]))
    count = subprocess.run(["csvstat", "--count", csv_path], capture_output=True, text=True, check=True).stdout
    out.append("csv rows %s" % count.strip())
    with open(csv_path, newline="") as f:
        rows = list(csv.DictReader(f))
    match = len(rows) == len(marks) and all(
        abs(float(r["Este"]) - x) < 5e-5 and abs(float(r["Norte"]) - y) < 5e-5 and abs(float(r["Cota"]) - z) < 5e-4
        for r, (x, y, z) in zip(rows, marks))
    out.append("points equal csv rows %d" % int(match))
    with open(table, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
