#!/usr/bin/env python3
"""What GDAL reads of three TIFFs of GDAL's own test data (copied beside this script), for
tests/imagery/tiff/tiff_gdal_files_test.cpp:

  python3 make_table.py [FOLDER]        reads FOLDER's copies (default: this script's folder)
                                        and writes FOLDER/gdal_table.txt

Tools: gdallocationinfo (gdal-bin), through ../peer/make_peer_table.py's reading of it; the
Python standard library. The lines are those of
../peer/make_peer_table.py's table:

  FILE name crc32 tolerance
  GDAL name x y v1 [v2 ...]      gdallocationinfo -valonly, band by band (of CIE L*a*b*, which GDAL
                                 shows as RGB with an alpha band, the three colours)
  GDAL name x y refused          gdallocationinfo read nothing there
  SOURCE name x y v              for a pixel GDAL refuses, the byte the file holds for it at its
                                 tile's offset (uncompressed 8-bit grey tiles: row by row)
"""
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # nothing written beside the scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
from make_peer_table import values  # noqa: E402  gdallocationinfo at a list of pixels

FILES = {
    # name: bands kept, pixels
    "rgbsmall_cmyk": (4, [(0, 0), (10, 10), (25, 25), (49, 0), (0, 49), (49, 49), (17, 33), (40, 12)]),
    "cielab": (3, [(0, 0)]),
    "excessive-memory-TIFFFillTile": (1, [(0, 0), (15, 15), (16, 0), (19, 15), (0, 16), (15, 19), (16, 16), (19, 19),
                                          (3, 17), (18, 18)]),
}


def tile_byte(data, x, y):
    """The byte of pixel (x, y) of a little-endian TIFF of 8-bit grey uncompressed tiles."""
    first = struct.unpack_from("<I", data, 4)[0]
    n = struct.unpack_from("<H", data, first)[0]
    tags = {}
    for i in range(n):
        tag, typ, count, value = struct.unpack_from("<HHII", data, first + 2 + 12 * i)
        tags[tag] = (typ, count, value)
    width, tw, th = tags[256][2], tags[322][2], tags[323][2]
    across = (width + tw - 1) // tw
    typ, count, where = tags[324]
    offsets = struct.unpack_from("<%dI" % count, data, where)
    tile = (y // th) * across + x // tw
    return data[offsets[tile] + (y % th) * tw + x % tw]


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
    lines = ["# What GDAL's gdallocationinfo reads of three of GDAL's own test TIFFs: made by",
             "# make_table.py (gdal-bin); see its text for the layout of each line."]
    for name, (bands, pixels) in FILES.items():
        path = os.path.join(folder, name + ".tif")
        with open(path, "rb") as f:
            data = f.read()
        lines.append("FILE %s %08x 0" % (name, zlib.crc32(data) & 0xFFFFFFFF))
        for (x, y), v in zip(pixels, values(path, pixels)):
            if v and len(v) >= bands:
                lines.append("GDAL %s %d %d %s" % (name, x, y, " ".join(v[:bands])))
            else:
                lines.append("GDAL %s %d %d refused" % (name, x, y))
                lines.append("SOURCE %s %d %d %d" % (name, x, y, tile_byte(data, x, y)))
    with open(os.path.join(folder, "gdal_table.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
