#!/usr/bin/env python3
"""Checks the report the report-builder test writes (tests/pdf/pdf_report_tools_test.cpp) with
qpdf and poppler, and writes what they said of it beside it:

  python3 make_table.py FOLDER        reads FOLDER/report.pdf, writes FOLDER/report.tools.txt

The table begins with comment lines and "CRC32 xxxxxxxx", the CRC-32 of the file, then:
  CHECK <exit status of qpdf --check>
  info <line>            per line of pdfinfo -f 1 -l <pages>
  fonts <line>           per line of pdffonts
  layout <line>          per line of pdftotext -layout -enc UTF-8
  word <p> <xMin> <yMin> <xMax> <yMax> <text>   per word of pdftotext -bbox (points, from the top)"""
import html
import os
import re
import subprocess
import sys
import zlib


def run(args, cwd):
    r = subprocess.run(args, capture_output=True, cwd=cwd)
    return r.returncode, (r.stdout + r.stderr).decode("utf-8", "replace").splitlines()


def main(folder):
    path = os.path.join(folder, "report.pdf")
    with open(path, "rb") as f:
        rows = ["# qpdf --check, pdfinfo, pdffonts, pdftotext -layout and -bbox of report.pdf",
                "CRC32 %08x" % (zlib.crc32(f.read()) & 0xFFFFFFFF)]
    status, out = run(["qpdf", "--check", "report.pdf"], folder)
    rows.append("CHECK %d" % status)
    status, out = run(["qpdf", "--show-npages", "report.pdf"], folder)
    pages = int(out[0]) if status == 0 and out else 0
    rows += ["info " + l for l in run(["pdfinfo", "-f", "1", "-l", str(pages), "report.pdf"], folder)[1]]
    rows += ["fonts " + l for l in run(["pdffonts", "report.pdf"], folder)[1]]
    rows += ["layout " + l.rstrip() for l in run(["pdftotext", "-layout", "-enc", "UTF-8", "report.pdf", "-"], folder)[1]]
    _, out = run(["pdftotext", "-bbox", "-enc", "UTF-8", "report.pdf", "-"], folder)
    page = 0
    word = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>')
    for l in out:
        if "<page " in l:
            page += 1
        m = word.search(l)
        if m:
            rows.append("word %d %s %s %s %s %s" % ((page,) + m.groups()[:4] + (html.unescape(m.group(5)),)))
    with open(os.path.join(folder, "report.tools.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
