#!/usr/bin/env python3
"""Checks the PNG files the PNG writer test writes (tests/exchange/png/png_writer_test.cpp) with
pngcheck and python3-pil, and writes what they said as a table beside each image:

  /usr/bin/python3 check_pngs.py FOLDER

For every FOLDER/NAME.png, NAME.peer.txt: comment lines, "CRC32 xxxxxxxx" (of the file),
"PNGCHECK n" (exit status of `pngcheck -v`), "SIZE w h MODE" and "PIXELS xxxxxxxx", the CRC-32
of the pixel bytes PIL decoded (R, G, B and, for RGBA, A per pixel, rows from the top)."""
import glob
import subprocess
import sys
import zlib

from PIL import Image


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(sys.argv[1] + "/*.png")):
        data = open(path, "rb").read()
        check = subprocess.run(["pngcheck", "-v", path], capture_output=True)
        image = Image.open(path)
        image.load()
        rows = ["# pngcheck -v and python3-pil %s, made by check_pngs.py" % Image.__version__,
                "CRC32 %08x" % (zlib.crc32(data) & 0xFFFFFFFF), "PNGCHECK %d" % check.returncode,
                "SIZE %d %d %s" % (image.width, image.height, image.mode),
                "PIXELS %08x" % (zlib.crc32(image.tobytes()) & 0xFFFFFFFF)]
        with open(path[:-4] + ".peer.txt", "w", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


main()
