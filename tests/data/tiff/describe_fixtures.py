#!/usr/bin/env python3
"""Describes the GeoTIFF fixtures as GDAL reads them, for tests/imagery/tiff/tiff_reader_test.cpp:

  python3 describe_fixtures.py FOLDER

For every FOLDER/NAME.tif, NAME.gdal.txt: comment lines, "CRC32 xxxxxxxx" (of the file), then
"SIZE w h", "GEOTRANSFORM t0 t1 t2 t3 t4 t5" (%.6f, from `gdalinfo -json`; GDAL reports the
pixel corner also for PixelIsPoint files), "EPSG n" (0 without one) and "PIXELS xxxxxxxx": the
CRC-32 of the picture as `gdal_translate -of PNM` (-expand rgb for palettes) gives it, reduced to
8-bit R, G, B per pixel (16-bit values by their high byte, grey repeated in R, G and B); then
"LISTGEO-PCS n" (the projected system code `listgeo` of geotiff-bin reports, 0 without one)
and "TIFFDUMP tag value" for Compression, ImageWidth, TileWidth and RowsPerStrip as `tiffdump` of
libtiff-tools lists them (the first value; tags the file lacks are left out)."""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import zlib


def pnm_rgb(data):
    parts = re.match(rb"(P[56])\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    kind, w, h, maxv = parts.group(1), int(parts.group(2)), int(parts.group(3)), int(parts.group(4))
    body = data[parts.end():]
    channels = 3 if kind == b"P6" else 1
    size = 2 if maxv > 255 else 1
    out = bytearray()
    for i in range(w * h):
        px = []
        for c in range(channels):
            at = (i * channels + c) * size
            px.append(body[at])  # PNM 16-bit samples are big-endian: the first byte is the high one
        out += bytes(px * 3 if channels == 1 else px)
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for path in sorted(glob.glob(sys.argv[1] + "/*.tif")):
        info = json.loads(subprocess.run(["gdalinfo", "-json", path], capture_output=True, text=True).stdout)
        wkt = info.get("coordinateSystem", {}).get("wkt", "")
        codes = re.findall(r'ID\["EPSG",(\d+)\]\]$', wkt.strip())
        palette = any(b.get("colorInterpretation") == "Palette" for b in info.get("bands", []))
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "x.pnm")
            args = ["gdal_translate", "-q", "-of", "PNM"] + (["-expand", "rgb"] if palette else [])
            bands = len(info.get("bands", []))
            if not palette and bands >= 3:
                args += ["-b", "1", "-b", "2", "-b", "3"]
            subprocess.run(args + [path, out], check=True)
            rgb = pnm_rgb(open(out, "rb").read())
        rows = ["# gdalinfo -json and gdal_translate -of PNM (gdal-bin), made by describe_fixtures.py",
                "CRC32 %08x" % (zlib.crc32(open(path, "rb").read()) & 0xFFFFFFFF),
                "SIZE %d %d" % tuple(info["size"]),
                "GEOTRANSFORM " + " ".join("%.6f" % v for v in info["geoTransform"]),
                "EPSG %s" % (codes[0] if codes else "0"), "PIXELS %08x" % (zlib.crc32(rgb) & 0xFFFFFFFF)]
        geo = subprocess.run(["listgeo", path], capture_output=True, text=True).stdout
        pcs = re.search(r"^PCS = (\d+)", geo, re.M)
        rows.append("LISTGEO-PCS %s" % (pcs.group(1) if pcs else "0"))
        dump = subprocess.run(["tiffdump", path], capture_output=True, text=True).stdout
        for tag in (259, 256, 322, 278):
            m = re.search(r"\((%d)\) \w+ \(\d+\) \d+<(\d+)" % tag, dump)
            if m:
                rows.append("TIFFDUMP %d %s" % (tag, m.group(2)))
        with open(path[:-4] + ".gdal.txt", "w", newline="\n") as f:
            f.write("\n".join(rows) + "\n")


main()
