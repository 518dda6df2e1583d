#!/usr/bin/env python3
"""Writes how ImageMagick's convert decodes every good image fixture, for the decoder test
(tests/imagery/raster/decode_image_test.cpp):

  python3 make_imagemagick_table.py tests/data/images/good tests/data/images/imagemagick.txt

For each file, in name order: "IMAGE <name> <width> <height>", then one line per row of pixels,
each pixel as RRGGBBAA in hexadecimal (8 bits per channel)."""
import os
import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    version = subprocess.run(["convert", "-version"], capture_output=True, text=True).stdout.splitlines()[0]
    rows = ["# " + version, "# made by make_imagemagick_table.py"]
    folder = sys.argv[1]
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], capture_output=True, text=True,
                              check=True).stdout.split()
        w, h = int(size[0]), int(size[1])
        rgba = subprocess.run(["convert", path, "-depth", "8", "RGBA:-"], capture_output=True, check=True).stdout
        if len(rgba) != w * h * 4:
            sys.exit("%s: %d bytes for %d x %d pixels" % (name, len(rgba), w, h))
        rows.append("IMAGE %s %d %d" % (name, w, h))
        for y in range(h):
            rows.append(" ".join(rgba[i:i + 4].hex() for i in range(y * w * 4, (y + 1) * w * 4, 4)))
    with open(sys.argv[2], "w", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


main()
