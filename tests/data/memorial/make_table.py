#!/usr/bin/env python3
"""Checks the memorial the memorial-document test writes (tests/survey/memorial/memorial_tools_test.cpp)
with poppler, and its RTF copy with unrtf and LibreOffice where they are installed:

  python3 make_table.py FOLDER     reads FOLDER/lote_memorial.pdf and .rtf, writes FOLDER/memorial.tools.txt

The table begins with comment lines and "CRC32 xxxxxxxx", the CRC-32 of the PDF's bytes followed
by the RTF's, then:
  info <line>      per line of pdfinfo -f 1 -l <pages>
  text<p> <line>   per line of pdftotext -enc UTF-8 of page p
  images <line>    per line of pdfimages -list
  unrtf <line>     per line of unrtf --text, which writes the RTF's own code page (cp1252)
                   (only when unrtf is installed)
  office <line>    per line of LibreOffice's --convert-to txt (only when soffice can load RTF)"""
import os
import shutil
import subprocess
import sys
import tempfile
import zlib


def run(args, cwd, encoding="utf-8"):
    r = subprocess.run(args, capture_output=True, cwd=cwd)
    return r.returncode, (r.stdout + r.stderr).decode(encoding, "replace").splitlines()


def main(folder):
    pdf, rtf = "lote_memorial.pdf", "lote_memorial.rtf"
    with open(os.path.join(folder, pdf), "rb") as f:
        data = f.read()
    with open(os.path.join(folder, rtf), "rb") as f:
        data += f.read()
    rows = ["# pdfinfo, pdftotext and pdfimages -list of lote_memorial.pdf; unrtf and LibreOffice of its RTF",
            "CRC32 %08x" % (zlib.crc32(data) & 0xFFFFFFFF)]
    _, out = run(["pdfinfo", pdf], folder)
    pages = 0
    for l in out:
        if l.startswith("Pages:"):
            pages = int(l.split()[1])
    rows += ["info " + l for l in run(["pdfinfo", "-f", "1", "-l", str(pages), pdf], folder)[1]]
    for p in range(1, pages + 1):
        rows += ["text%d %s" % (p, l.rstrip())
                 for l in run(["pdftotext", "-enc", "UTF-8", "-f", str(p), "-l", str(p), pdf, "-"], folder)[1]]
    rows += ["images " + l for l in run(["pdfimages", "-list", pdf], folder)[1]]
    if shutil.which("unrtf"):
        rows += ["unrtf " + l for l in run(["unrtf", "--text", rtf], folder, "cp1252")[1] if not l.startswith("###")]
    if shutil.which("soffice"):
        with tempfile.TemporaryDirectory() as scratch:
            status, _ = run(["soffice", "--headless", "-env:UserInstallation=file://" + scratch + "/profile",
                             "--convert-to", "txt:Text (encoded):UTF8", "--outdir", scratch,
                             os.path.join(os.path.abspath(folder), rtf)], folder)
            txt = os.path.join(scratch, "lote_memorial.txt")
            if status == 0 and os.path.exists(txt):
                with open(txt, encoding="utf-8-sig") as f:
                    rows += ["office " + l.rstrip() for l in f.read().splitlines()]
    with open(os.path.join(folder, "memorial.tools.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
