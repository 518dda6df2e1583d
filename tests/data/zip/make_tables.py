#!/usr/bin/env python3
"""Inflates the zlib streams the compressor test writes (tests/exchange/zip/zlib_compress_test.cpp)
with an independent inflater, zlib-flate from qpdf, and writes what came out as a table beside
each stream:

  python3 make_tables.py FOLDER

For every FOLDER/NAME.z, NAME.zlib-flate.txt: comment lines, "CRC32 xxxxxxxx" (the CRC-32 of
the stream), "STATUS n" (zlib-flate's exit status), "LENGTH n" and "OUTCRC32 xxxxxxxx" (the
length and CRC-32 of what it inflated)."""
import glob
import subprocess
import sys
import zlib


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(sys.argv[1] + "/*.z")):
        with open(path, "rb") as f:
            stream = f.read()
        r = subprocess.run(["zlib-flate", "-uncompress"], input=stream, capture_output=True)
        rows = ["# zlib-flate -uncompress (qpdf %s)" % subprocess.run(["qpdf", "--version"], capture_output=True,
                                                                    text=True).stdout.split()[2],
                "# made by make_tables.py",
                "CRC32 %08x" % (zlib.crc32(stream) & 0xFFFFFFFF), "STATUS %d" % r.returncode,
                "LENGTH %d" % len(r.stdout), "OUTCRC32 %08x" % (zlib.crc32(r.stdout) & 0xFFFFFFFF)]
        with open(path[:-2] + ".zlib-flate.txt", "w", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


main()
