#!/usr/bin/env python3
"""Checks the PDF files the plot tests write (tests/sheets/plot_pdf_test.cpp) with independent
PDF tools, qpdf and poppler, and writes what they said of each as a table beside it:

  python3 make_tables.py FOLDER

For every FOLDER/NAME.pdf, NAME.tools.txt, beginning with comment lines and "CRC32 xxxxxxxx",
the CRC-32 of the file it was made from, then:
  CHECK <exit status of qpdf --check>
  PAGE <p> <width> <height>        pdfinfo's page size in points
  WORD <p> <xMin> <yMin> <xMax> <yMax> <text>   pdftotext -bbox, points from the page's top
  PEN <r> <g> <b> <width>          each stroke colour (0-255) and line width pair the content of
                                   qpdf --qdf sets, once, in the order first met
  RENDER <p> <exit status>         pdftoppm of page p at 20 dpi"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import zlib


def run(args):
    r = subprocess.run(args, capture_output=True)
    return r.returncode, (r.stdout + r.stderr).decode("utf-8", "replace")


def table(path):
    with open(path, "rb") as f:
        rows = ["CRC32 %08x" % (zlib.crc32(f.read()) & 0xFFFFFFFF)]
    status, _ = run(["qpdf", "--check", path])
    rows.append("CHECK %d" % status)
    _, info = run(["pdfinfo", "-f", "1", "-l", "99", path])
    pages = 0
    for m in re.finditer(r"Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts", info):
        rows.append("PAGE %s %s %s" % m.groups())
        pages = max(pages, int(m.group(1)))
    for p in range(1, pages + 1):
        _, xml = run(["pdftotext", "-bbox", "-f", str(p), "-l", str(p), path, "-"])
        for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', xml):
            rows.append("WORD %d %s %s %s %s %s" % ((p,) + m.groups()))
    with tempfile.TemporaryDirectory() as scratch:
        qdf = os.path.join(scratch, "qdf.pdf")
        run(["qpdf", "--qdf", "--object-streams=disable", path, qdf])
        with open(qdf, "rb") as f:
            text = f.read().decode("latin-1")
        colour, seen = None, []
        for line in text.splitlines():
            m = re.fullmatch(r"([\d.]+) ([\d.]+) ([\d.]+) RG", line)
            if m:
                colour = tuple(int(round(float(v) * 255)) for v in m.groups())
                continue
            m = re.fullmatch(r"([\d.]+) w", line)
            if m and colour is not None and (colour, m.group(1)) not in seen:
                seen.append((colour, m.group(1)))
        rows += ["PEN %d %d %d %s" % (c + (w,)) for c, w in seen]
        for p in range(1, pages + 1):
            status, _ = run(["pdftoppm", "-f", str(p), "-l", str(p), "-r", "20", path, os.path.join(scratch, "p")])
            rows.append("RENDER %d %d" % (p, status))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.pdf"))):
        head = ["# What qpdf and poppler read of %s (made by make_tables.py)" % os.path.basename(path)]
        with open(path[:-4] + ".tools.txt", "w") as out:
            out.write("\n".join(head + table(path)) + "\n")


main()
