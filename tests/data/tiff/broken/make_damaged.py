#!/usr/bin/python3
# Makes the damaged blocks of tests/imagery/tiff/tiff_reader_test.cpp and
# tests/survey/dem/dem_reader_test.cpp beside their originals: gdal_translate (gdal-bin) writes a
# picture in LZW, Deflate, PackBits and JPEG and an elevation model in LZW and Deflate, each in
# strips of 8 rows and in 16 x 16 tiles; this script then fills the second block of a copy with zeros inside
# the file (a download hole) and inverts four bytes in the middle of it in another, and writes
# what GDAL makes of each copy to gdal_damaged.txt. Run in this folder.
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

REF = ["-a_srs", "EPSG:31983", "-a_ullr", "190000", "8250023", "190037", "8250000"]
IMAGES = {"lzw": "LZW", "deflate": "DEFLATE", "packbits": "PACKBITS", "jpeg": "JPEG"}
MODELS = {"lzw": "LZW", "deflate": "DEFLATE"}
LAYOUTS = {"faixas": ["-co", "BLOCKYSIZE=8"], "blocos": ["-co", "TILED=YES", "-co", "BLOCKXSIZE=16", "-co", "BLOCKYSIZE=16"]}


def blocks(b):
    # The block offsets and byte counts of a little-endian TIFF's first directory.
    ifd = struct.unpack_from("<I", b, 4)[0]
    tags = {}
    for k in range(struct.unpack_from("<H", b, ifd)[0]):
        tag, typ, count, value = struct.unpack_from("<HHII", b, ifd + 2 + 12 * k)
        size = {3: 2, 4: 4}.get(typ, 0)
        fmt = "<%d%s" % (count, "H" if typ == 3 else "I")
        at = ifd + 2 + 12 * k + 8 if count * size <= 4 else value
        tags[tag] = list(struct.unpack_from(fmt, b, at)) if size else []
    return (tags[324], tags[325]) if 324 in tags else (tags[273], tags[279])


def gdal_says(path):
    # gdal_translate's verdict on the whole file: "le" when it reads every block, else its first error line.
    with tempfile.TemporaryDirectory() as out:
        r = subprocess.run(["gdal_translate", "-q", path, os.path.join(out, "x.tif")], capture_output=True, text=True)
    errors = [l for l in r.stderr.splitlines() if l.startswith("ERROR")]
    return "le" if r.returncode == 0 and not errors else "recusa: " + (errors[0] if errors else "?")


def damage(original, name, how):
    b = bytearray(open(original, "rb").read())
    offsets, counts = blocks(b)
    at, n = offsets[1], counts[1]
    if how == "zerado":
        b[at:at + n] = bytes(n)
    else:
        middle = at + n // 2
        for k in range(middle, middle + 4):
            b[k] ^= 0xFF
    open(name, "wb").write(b)


def main():
    tmp = tempfile.mkdtemp()
    w, h = 37, 23
    rgb = Image.new("RGB", (w, h))
    for y in range(h):
        for x in range(w):
            rgb.putpixel((x, y), ((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256))
    rgb.save(os.path.join(tmp, "rgb.png"))
    made = []
    for short, codec in IMAGES.items():
        for layout, options in LAYOUTS.items():
            name = "img_%s_%s" % (short, layout)
            extra = ["-co", "JPEG_QUALITY=90"] if codec == "JPEG" else []
            subprocess.run(["gdal_translate", "-q"] + REF + ["-co", "COMPRESS=" + codec] + extra + options +
                           [os.path.join(tmp, "rgb.png"), name + ".tif"], check=True)
            made.append(name)
    for short, codec in MODELS.items():
        for layout, options in LAYOUTS.items():
            name = "dem_%s_%s" % (short, layout)
            subprocess.run(["gdal_translate", "-q", "-co", "COMPRESS=" + codec] + options +
                           ["../../dem/good/f64_deflate_p3.tif", name + ".tif"], check=True)
            made.append(name)
    rows = []
    for name in made:
        rows.append((name, gdal_says(name + ".tif")))
        for how in ("zerado", "invertido"):
            damage(name + ".tif", name + "_" + how + ".tif", how)
            rows.append((name + "_" + how, gdal_says(name + "_" + how + ".tif")))
    with open("gdal_damaged.txt", "w") as t:
        t.write("# file\twhat gdal_translate -q makes of it (make_damaged.py)\n")
        for name, said in rows:
            t.write("%s\t%s\n" % (name, said))
    for f in os.listdir("."):
        if f.endswith(".aux.xml"):
            os.remove(f)


if __name__ == "__main__":
    sys.exit(main())
