#!/usr/bin/env python3
"""Checks the PDF files the writer tests write (tests/pdf/pdf_tools_test.cpp) with independent
PDF tools, qpdf and poppler, and writes what they said of each as a table beside it:

  python3 make_tables.py FOLDER

For every FOLDER/NAME.pdf, NAME.tools.txt, beginning with comment lines and "CRC32 xxxxxxxx",
the CRC-32 of the file it was made from, then:
  CHECK <exit status of qpdf --check>, and "check <line>" per line it printed
  NPAGES <n>                    qpdf --show-npages
  xref <line>                   per line of qpdf --show-xref
  info <line>                   per line of pdfinfo -f 1 -l <n>
  fonts <line>                  per line of pdffonts
  text<p> <line>                per line of pdftotext -enc UTF-8 of page p
  RENDER <p> <exit status>, and "render <line>" per line pdftoppm printed, for each page p that
  NAME.probes names
  PIXEL <p> <x> <y> <rrggbb>    the colour at each pixel NAME.probes lists ("p x y" per line), on
                                page p rendered at 72 dpi"""
import glob
import os
import subprocess
import sys
import tempfile
import zlib


def run(args, cwd=None):
    r = subprocess.run(args, capture_output=True, cwd=cwd)
    return r.returncode, (r.stdout + r.stderr).decode("utf-8", "replace").splitlines()


def ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or parts[3] != b"255":
        sys.exit("%s: not a binary 8-bit PPM" % path)
    return int(parts[1]), int(parts[2]), parts[4]


def table(path):
    with open(path, "rb") as f:
        rows = ["CRC32 %08x" % (zlib.crc32(f.read()) & 0xFFFFFFFF)]
    # The tools run in the file's folder and are given its bare name, which is all they print of it.
    folder, name = os.path.split(os.path.abspath(path))

    def run(args):
        return globals()["run"]([name if a == path else a for a in args], folder)

    status, out = run(["qpdf", "--check", path])
    rows += ["CHECK %d" % status] + ["check " + l for l in out]
    status, out = run(["qpdf", "--show-npages", path])
    pages = int(out[0]) if status == 0 and out else 0
    rows.append("NPAGES %d" % pages)
    rows += ["xref " + l for l in run(["qpdf", "--show-xref", path])[1]]
    if pages:
        rows += ["info " + l for l in run(["pdfinfo", "-f", "1", "-l", str(pages), path])[1]]
        rows += ["fonts " + l for l in run(["pdffonts", path])[1]]
        for p in range(1, pages + 1):
            rows += ["text%d %s" % (p, l) for l in run(["pdftotext", "-enc", "UTF-8", "-f", str(p), "-l", str(p),
                                                        path, "-"])[1]]
    probes = path[:-4] + ".probes"
    if os.path.exists(probes):
        wanted = [tuple(int(v) for v in l.split()) for l in open(probes) if l.strip()]
        for page in sorted({w[0] for w in wanted}):
            with tempfile.TemporaryDirectory() as scratch:
                prefix = os.path.join(scratch, "page")
                status, out = run(["pdftoppm", "-f", str(page), "-l", str(page), "-r", "72", "-singlefile", path,
                                   prefix])
                rows += ["RENDER %d %d" % (page, status)] + ["render " + l for l in out]
                w, h, pixels = ppm(prefix + ".ppm")
                for p, x, y in wanted:
                    if p != page:
                        continue
                    i = (y * w + x) * 3
                    rows.append("PIXEL %d %d %d %02x%02x%02x" % (p, x, y, pixels[i], pixels[i + 1], pixels[i + 2]))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    versions = "# %s; %s" % (run(["qpdf", "--version"])[1][0], run(["pdfinfo", "-v"])[1][0].replace(" version", ""))
    for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.pdf"))):
        rows = [versions, "# made by make_tables.py from " + os.path.basename(path)] + table(path)
        with open(path[:-4] + ".tools.txt", "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


main()
