#!/usr/bin/env python3
"""Reads the spreadsheets the ODS writer test writes (tests/exchange/ods/ods_writer_test.cpp) with
LibreOffice and writes what it read as a table beside each one:

  python3 convert_ods.py FOLDER

For every FOLDER/NAME.ods, NAME.soffice.txt: comment lines, "CRC32 xxxxxxxx" (of the file), then
"ROW " + each line of `soffice --headless --convert-to csv` with every text cell quoted (so a
number shows bare and a text in double quotes). LibreOffice runs with a profile of its own in
the folder, so that it never meets another instance."""
import glob
import os
import subprocess
import sys
import zlib


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    profile = "file://" + os.path.join(folder, "lo-profile")
    for path in sorted(glob.glob(folder + "/*.ods")):
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true", "--outdir", folder, path],
                       capture_output=True, timeout=240)
        csv = open(path[:-4] + ".csv", encoding="utf-8").read().splitlines()
        rows = ["# soffice --headless --convert-to csv (LibreOffice), made by convert_ods.py",
                "CRC32 %08x" % (zlib.crc32(open(path, "rb").read()) & 0xFFFFFFFF)] + ["ROW " + l for l in csv]
        with open(path[:-4] + ".soffice.txt", "w", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


main()
