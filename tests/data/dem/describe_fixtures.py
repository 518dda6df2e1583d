#!/usr/bin/env python3
"""Describes the elevation-model fixtures as GDAL reads them, for tests/survey/dem/dem_reader_test.cpp:

  python3 describe_fixtures.py FOLDER

For every FOLDER/NAME.tif: NAME.gdal.txt with comment lines, "CRC32 xxxxxxxx" (of the file), "SIZE
w h", "ORIGIN x y", "PIXEL sx sy" (from `gdalinfo -json`), "NODATA v" (or "NODATA none") and "EPSG
n"; and NAME.xyz, `gdal_translate -of XYZ` of the band: one line per pixel centre, row by row."""
import glob
import json
import re
import subprocess
import sys
import zlib


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(sys.argv[1] + "/*.tif")):
        info = json.loads(subprocess.run(["gdalinfo", "-json", path], capture_output=True, text=True).stdout)
        gt = info["geoTransform"]
        band = info["bands"][0]
        codes = re.findall(r'ID\["EPSG",(\d+)\]\]$', info.get("coordinateSystem", {}).get("wkt", "").strip())
        rows = ["# gdalinfo -json and gdal_translate -of XYZ (gdal-bin), made by describe_fixtures.py",
                "CRC32 %08x" % (zlib.crc32(open(path, "rb").read()) & 0xFFFFFFFF),
                "SIZE %d %d" % tuple(info["size"]), "ORIGIN %.6f %.6f" % (gt[0], gt[3]),
                "PIXEL %.9f %.9f" % (gt[1], -gt[5]),
                "NODATA %s" % (repr(band["noDataValue"]) if "noDataValue" in band else "none"),
                "EPSG %s" % (codes[0] if codes else "0")]
        with open(path[:-4] + ".gdal.txt", "w", newline="\n") as f:
            f.write("\n".join(rows) + "\n")
        subprocess.run(["gdal_translate", "-q", "-of", "XYZ", path, path[:-4] + ".xyz"], check=True)


main()
