#!/usr/bin/python3
# Writes the cells LibreOffice reads from a volume report's CSV (";" separated, decimal commas,
# Brazilian locale), one "cell ROW COL VALUE" line each, after the CSV's CRC-32, so that a test
# can check what a spreadsheet makes of the file the program writes: numbers become numbers,
# quoted cells keep their ";" and a name beginning with "=" stays a text.
# Run: /usr/bin/python3 make_volume_cells.py volume_report.csv [output]
import csv, os, subprocess, sys, tempfile, zlib

def main():
    src = sys.argv[1]
    out_path = sys.argv[2] if len(sys.argv) > 2 else "volume_report.libreoffice.txt"
    data = open(src, "rb").read()
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                        "--infilter=CSV:59,34,76,1,,1046",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1,,1033,false,false,false,false,false",
                        "--outdir", tmp, src], check=True, capture_output=True, timeout=120)
        name = os.path.splitext(os.path.basename(src))[0] + ".csv"
        rows = list(csv.reader(open(os.path.join(tmp, name), encoding="utf-8"), delimiter="\t"))
    with open(out_path, "w") as out:
        out.write("# made by make_volume_cells.py with LibreOffice from " + os.path.basename(src) + "\n")
        out.write("CRC32 %08x\n" % (zlib.crc32(data) & 0xFFFFFFFF))
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                out.write("cell %d %d %s\n" % (r, c, value))

main()
