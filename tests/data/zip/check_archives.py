#!/usr/bin/env python3
"""Checks the archives the ZIP writer test writes (tests/exchange/zip/zip_archive_test.cpp) with
independent tools and writes what they said as a table beside each archive:

  python3 check_archives.py FOLDER

For every FOLDER/NAME.zip, NAME.peer.txt: comment lines, "CRC32 xxxxxxxx" (of the archive),
"UNZIP-T n" (exit status of `unzip -t`), "ZIPINFO-V n" (exit status of `zipinfo -v`), then
one line per member from `zipinfo -v`: its name, "none" (stored) or "deflated", its size and CRC-32
as zipinfo prints them. `7z t` is not part of the table (its status varies with the version);
the live test runs it where installed."""
import glob
import re
import subprocess
import sys
import zlib


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(sys.argv[1] + "/*.zip")):
        data = open(path, "rb").read()
        t = subprocess.run(["unzip", "-t", path], capture_output=True, text=True)
        v = subprocess.run(["zipinfo", "-v", path], capture_output=True, text=True)
        rows = ["# unzip -t and zipinfo -v (Info-ZIP), made by check_archives.py",
                "CRC32 %08x" % (zlib.crc32(data) & 0xFFFFFFFF), "UNZIP-T %d" % t.returncode,
                "ZIPINFO-V %d" % v.returncode]
        for block in v.stdout.split("Central directory entry #")[1:]:
            name = block.split("\n")[3].strip()
            method = re.search(r"compression method:\s+(\w+)", block).group(1)
            crc = re.search(r"32-bit CRC value \(hex\):\s+(\w+)", block).group(1)
            size = re.search(r"uncompressed size:\s+(\d+)", block).group(1)
            rows.append("%s %s %s %s" % (name, method, size, crc))
        with open(path[:-4] + ".peer.txt", "w", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


main()
