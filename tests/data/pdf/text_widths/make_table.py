#!/usr/bin/env python3
"""Where poppler draws the texts of the drawing the text-width test plots
(tests/sheets/drawn_text_widths_test.cpp):

  python3 make_table.py FOLDER     reads FOLDER/text_widths.pdf, writes FOLDER/text_widths.pdftotext.txt

The table begins with comment lines and "CRC32 xxxxxxxx", the CRC-32 of the PDF's bytes, then one
line per text line pdftotext -bbox-layout finds, in its order:
  line <xMin> <xMax> <yMin> <yMax> <words joined by one blank>
with the box in points from the page's top-left corner, as pdftotext gives it."""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

NS = "{http://www.w3.org/1999/xhtml}"


def main(folder):
    pdf = os.path.join(folder, "text_widths.pdf")
    with open(pdf, "rb") as f:
        data = f.read()
    version = subprocess.run(["pdftotext", "-v"], capture_output=True, text=True)
    rows = ["# pdftotext -bbox-layout of text_widths.pdf (" + (version.stdout + version.stderr).splitlines()[0] + ")",
            "# line xMin xMax yMin yMax text, points from the page's top-left corner",
            "CRC32 %08x" % (zlib.crc32(data) & 0xFFFFFFFF)]
    with tempfile.TemporaryDirectory() as scratch:
        html = os.path.join(scratch, "bbox.html")
        subprocess.run(["pdftotext", "-enc", "UTF-8", "-bbox-layout", pdf, html], check=True)
        root = ET.parse(html).getroot()
    for line in root.iter(NS + "line"):
        words = [w.text or "" for w in line.iter(NS + "word")]
        box = [float(line.get(k)) for k in ("xMin", "xMax", "yMin", "yMax")]
        rows.append("line %.6f %.6f %.6f %.6f %s" % (box[0], box[1], box[2], box[3], " ".join(words)))
    with open(os.path.join(folder, "text_widths.pdftotext.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
