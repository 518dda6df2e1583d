#!/usr/bin/env python3
"""Reads the SIGEF spreadsheets the SIGEF sheet test writes (tests/survey/sigef/sigef_peer_test.cpp)
with independent tools and writes what they read as a table beside each one:

  python3 read_sigef_ods.py FOLDER

For every FOLDER/NAME.ods, NAME.peers.txt: comment lines, "CRC32 xxxxxxxx" (of the file), then
  ZIP <first entry> <method>            the first line of `unzip -Z` (mimetype first and stored)
  XMLLINT <entry> ok|failed             `xmllint --noout` of content.xml and styles.xml when present
  SHEET <name>                          each sheet LibreOffice exports on its own
  ROW <csv line>                        `soffice --headless --convert-to csv`, text cells quoted
  ODF <sheet> <row> <col> <type> <value> python3-odf's reading of every typed vertex-row cell
                                        (rows from 0, repeated rows and cells counted)
LibreOffice runs with a profile of its own in the folder, so that it never meets another
instance."""
import glob
import os
import subprocess
import sys
import zlib


def zip_lines(path):
    out = subprocess.run(["unzip", "-Z", path], capture_output=True, text=True).stdout.splitlines()
    files = [l.split() for l in out if l[:1] in "-d" and len(l.split()) >= 9]
    return ["ZIP %s %s" % (files[0][-1], files[0][5])] if files else ["ZIP none"]


def xmllint_lines(path, folder):
    names = subprocess.run(["unzip", "-Z1", path], capture_output=True, text=True).stdout.split()
    lines = []
    for entry in ("content.xml", "styles.xml"):
        if entry not in names:
            continue
        data = subprocess.run(["unzip", "-p", path, entry], capture_output=True).stdout
        ok = subprocess.run(["xmllint", "--noout", "-"], input=data, capture_output=True).returncode == 0
        lines.append("XMLLINT %s %s" % (entry, "ok" if ok else "failed"))
    return lines


def soffice_lines(path, folder):
    profile = "file://" + os.path.join(folder, "lo-profile")
    stem = os.path.splitext(os.path.basename(path))[0]
    out = os.path.join(folder, "csv-" + stem)
    os.makedirs(out, exist_ok=True)
    # Token 12, -1: every sheet into a file of its own, NAME-SHEET.csv.
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false,-1",
                    "--outdir", out, path], capture_output=True, timeout=240)
    lines = []
    from odf.opendocument import load
    from odf.table import Table
    for table in load(path).spreadsheet.getElementsByType(Table):
        name = table.getAttribute("name")
        lines.append("SHEET " + name)
        csv = os.path.join(out, "%s-%s.csv" % (stem, name))
        if os.path.exists(csv):
            lines += ["ROW " + l for l in open(csv, encoding="utf-8").read().splitlines()]
    return lines


def odf_lines(path):
    from odf.opendocument import load
    from odf.table import Table, TableRow, TableCell
    from odf.namespaces import OFFICENS, TABLENS
    lines = []
    for table in load(path).spreadsheet.getElementsByType(Table):
        name = table.getAttribute("name")
        r = 0
        for row in table.getElementsByType(TableRow):
            reps = int(row.attributes.get((TABLENS, "number-rows-repeated"), "1"))
            if r >= 11:
                c = 0
                for cell in row.childNodes:
                    creps = int(cell.attributes.get((TABLENS, "number-columns-repeated"), "1"))
                    kind = cell.attributes.get((OFFICENS, "value-type"))
                    if kind and c < 12:
                        value = cell.attributes.get((OFFICENS, "value"), str(cell))
                        lines.append("ODF %s %d %d %s %s" % (name, r, c, kind, value))
                    c += creps
            r += reps
    return lines


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    for path in sorted(glob.glob(folder + "/*.ods")):
        rows = ["# unzip -Z, xmllint --noout, soffice --convert-to csv and python3-odf; made by read_sigef_ods.py",
                "CRC32 %08x" % (zlib.crc32(open(path, "rb").read()) & 0xFFFFFFFF)]
        rows += zip_lines(path) + xmllint_lines(path, folder) + soffice_lines(path, folder) + odf_lines(path)
        with open(path[:-4] + ".peers.txt", "w", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


main()
