#!/usr/bin/env python3
"""Reads a volumes CSV with two independent spreadsheet readers and lists every cell they saw.

- csvkit (Debian package csvkit): `csvjson -d ';' -I`, the cells as texts.
- LibreOffice (Debian package libreoffice-calc-nogui): the file opened as ";"-separated UTF-8
  text in the pt-BR locale (`soffice --headless --convert-to ods`), so that decimal commas read
  as numbers, and saved again as tab-separated text in the en-US locale to show what it read.

One line per cell: tool, row (0 = header), column (1..), value, tab-separated, with a line feed
inside a value written as \\n. Python only carries the cells from the tools to this list.

    /usr/bin/python3 make_peer_tables.py              # peer_cells.tsv from golden.csv
    /usr/bin/python3 make_peer_tables.py --cells F    # the same list for F, on standard output
"""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile


def cells_csvkit(path):
    out = subprocess.run(["csvjson", "-d", ";", "-I", path], check=True, capture_output=True).stdout
    records = json.loads(out.decode("utf-8"))
    header = list(records[0].keys()) if records else []
    rows = [header] + [["" if r[k] is None else str(r[k]) for k in header] for r in records]
    return rows


def cells_libreoffice(path):
    work = tempfile.mkdtemp(prefix="kz_volumes_lo_")
    try:
        profile = "file://" + os.path.join(work, "profile")
        source = os.path.join(work, "volumes.csv")
        shutil.copyfile(path, source)
        soffice = ["soffice", "--headless", "-env:UserInstallation=" + profile]
        subprocess.run(soffice + ["--infilter=CSV:59,34,76,1,,1046", "--convert-to", "ods", "--outdir", work, source],
                       check=True, capture_output=True, timeout=300)
        back = os.path.join(work, "back")
        subprocess.run(soffice + ["--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1,,1033", "--outdir", back,
                                  os.path.join(work, "volumes.ods")], check=True, capture_output=True, timeout=300)
        with open(os.path.join(back, "volumes.csv"), newline="", encoding="utf-8") as f:
            return [row for row in csv.reader(f, delimiter="\t")]
    finally:
        shutil.rmtree(work, ignore_errors=True)


def listing(path):
    lines = []
    for tool, rows in (("csvkit", cells_csvkit(path)), ("libreoffice", cells_libreoffice(path))):
        for r, row in enumerate(rows):
            for c, value in enumerate(row, start=1):
                lines.append("%s\t%d\t%d\t%s\n" % (tool, r, c, value.replace("\n", "\\n").replace("\t", "\\t")))
    return "".join(lines)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--cells":
        sys.stdout.write(listing(sys.argv[2]))
    else:
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "peer_cells.tsv"), "w", encoding="utf-8") as f:
            f.write("# tool\trow\tcolumn\tvalue, made by make_peer_tables.py from golden.csv\n")
            f.write(listing(os.path.join(here, "golden.csv")))
