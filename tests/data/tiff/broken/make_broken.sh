#!/bin/sh
# Makes the damaged TIFF fixtures of tests/imagery/tiff/tiff_reader_test.cpp and
# tests/survey/dem/dem_reader_test.cpp: gdal_translate (gdal-bin) writes a small picture and an
# elevation model in strips, and python3 cuts or damages the copies. Run in this folder.
set -e
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp" <<'PY'
import sys
from PIL import Image
w, h = 37, 23
rgb = Image.new("RGB", (w, h))
for y in range(h):
    for x in range(w):
        rgb.putpixel((x, y), ((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256))
rgb.save(sys.argv[1] + "/rgb.png")
PY
ref="-a_srs EPSG:31983 -a_ullr 190000 8250023 190037 8250000"
gdal_translate -q $ref -co COMPRESS=LZW -co BLOCKYSIZE=4 "$tmp/rgb.png" rgb_lzw_faixas.tif
gdal_translate -q $ref -co COMPRESS=DEFLATE -co BLOCKYSIZE=4 "$tmp/rgb.png" rgb_deflate_faixas.tif
gdal_translate -q $ref -co COMPRESS=JPEG -co JPEG_QUALITY=90 -co BLOCKYSIZE=8 "$tmp/rgb.png" rgb_jpeg_faixas.tif
gdal_translate -q -co COMPRESS=DEFLATE -co BLOCKYSIZE=3 ../../dem/good/f64_deflate_p3.tif mdt_deflate_faixas.tif
gdal_translate -q -co COMPRESS=LZW -co BLOCKYSIZE=3 ../../dem/good/f64_deflate_p3.tif mdt_lzw_faixas.tif
/usr/bin/python3 - <<'PY'
import struct

def strips(b):
    # The strip offsets and byte counts of a little-endian TIFF's first directory.
    ifd = struct.unpack_from("<I", b, 4)[0]
    n = struct.unpack_from("<H", b, ifd)[0]
    tags = {}
    for k in range(n):
        tag, typ, count, value = struct.unpack_from("<HHII", b, ifd + 2 + 12 * k)
        size = {3: 2, 4: 4}.get(typ, 0)
        if count * size <= 4:
            vals = list(struct.unpack_from("<%d%s" % (count, "H" if typ == 3 else "I"), b, ifd + 2 + 12 * k + 8))
        else:
            vals = list(struct.unpack_from("<%d%s" % (count, "H" if typ == 3 else "I"), b, value))
        tags[tag] = vals
    return tags[273], tags[279]

# Copies cut at 95 %: the last strip loses its end, its byte count now running past the file.
for name in ("rgb_lzw_faixas", "rgb_deflate_faixas", "rgb_jpeg_faixas", "mdt_deflate_faixas", "mdt_lzw_faixas"):
    b = open(name + ".tif", "rb").read()
    offsets, counts = strips(b)
    cut = len(b) * 95 // 100
    assert offsets[-1] < cut < offsets[-1] + counts[-1], name  # inside the last strip
    assert max(o + c for o, c in zip(offsets[:-1], counts[:-1])) <= cut, name
    open(name.replace("_faixas", "_cortado") + ".tif", "wb").write(b[:cut])

# A Deflate strip damaged inside the file (its second strip's stream after the zlib header
# filled with 0xFF): a block that does not decode, its count within the file.
for name in ("rgb_deflate_faixas", "mdt_deflate_faixas"):
    b = bytearray(open(name + ".tif", "rb").read())
    offsets, counts = strips(b)
    b[offsets[1] + 2:offsets[1] + counts[1]] = b"\xff" * (counts[1] - 2)
    open(name.replace("_faixas", "_danificado") + ".tif", "wb").write(b)

# An 8-bit palette image whose ColorMap holds 16 colours where 256 are needed (libtiff, and so
# GDAL, says "Incorrect count for ColorMap; tag ignored" and shows the indices as grey).
w, h = 16, 4
pixels = bytes((x * 16 + y) % 256 for y in range(h) for x in range(w))
colours = 16
cmap = [i * 4096 for i in range(colours)] + [65535 - i * 4096 for i in range(colours)] + [i * 1024 for i in range(colours)]
entries = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 3), (273, 4, 1, 8),
           (277, 3, 1, 1), (278, 3, 1, h), (279, 4, 1, len(pixels)), (320, 3, len(cmap), 8 + len(pixels))]
ifd = 8 + len(pixels) + 2 * len(cmap)
out = bytearray(b"II*\0" + struct.pack("<I", ifd)) + pixels + struct.pack("<%dH" % len(cmap), *cmap)
out += struct.pack("<H", len(entries))
for tag, typ, count, value in entries:
    out += struct.pack("<HHIHH", tag, typ, count, value, 0) if typ == 3 and count == 1 else struct.pack("<HHII", tag, typ, count, value)
out += struct.pack("<I", 0)
open("paleta_curta.tif", "wb").write(out)
# Tags whose values the directory places past the end of the file (a copy cut before them, or
# a writer that did not update an offset): the GeoKeyDirectory (34735) of the picture and of the
# model, the picture's BitsPerSample (258) and its JPEG strips' JPEGTables (347). libtiff
# ignores such a tag and says so.
def tagOutside(name, tag, out):
    b = bytearray(open(name + ".tif", "rb").read())
    ifd = struct.unpack_from("<I", b, 4)[0]
    for k in range(struct.unpack_from("<H", b, ifd)[0]):
        at = ifd + 2 + 12 * k
        if struct.unpack_from("<H", b, at)[0] == tag:
            struct.pack_into("<I", b, at + 8, len(b) + 4096)
            open(out + ".tif", "wb").write(b)
            return
    raise SystemExit(name + ": no tag %d" % tag)

tagOutside("rgb_lzw_faixas", 34735, "rgb_geochaves_fora")
tagOutside("mdt_deflate_faixas", 34735, "mdt_geochaves_fora")
tagOutside("rgb_lzw_faixas", 258, "rgb_bits_fora")
tagOutside("rgb_jpeg_faixas", 347, "rgb_jpeg_tabelas_fora")
PY
rm -f *.aux.xml
