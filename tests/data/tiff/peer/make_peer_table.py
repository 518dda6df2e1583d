#!/usr/bin/env python3
"""Makes small TIFFs in every layout the two TIFF readers meet and what GDAL reads at a few pixels
of each, for tests/imagery/tiff/tiff_peer_test.cpp and tests/survey/dem/dem_peer_test.cpp:

  python3 make_peer_table.py [FOLDER]        (default: this script's folder)

Tools: gdal_translate, gdalbuildvrt and gdallocationinfo (gdal-bin), tiffcp and tiffset
(libtiff-tools); the Python standard library only. Every picture is 40 x 40 pixels:

  dem_*  one band of heights from the same 2 m grid in SIRGAS 2000 / UTM 23S, as Byte, Int16,
         UInt16, Int32, UInt32, Int64, UInt64, Float32 and Float64, in strips and tiles, none, LZW
         and Deflate, predictors 2 and 3, little- and big-endian, NBITS 4, 10, 12, 16 (half
         floats) and 24, and strips whose RowsPerStrip tiffset turned into 2^32 - 1 ("one
         strip") while the file still lists eight;
  img_*  a picture of 1, 3 or 4 bands (the fourth alpha, transparent on its first ten columns)
         of 8 or 16 bits, the same layouts, JPEG in RGB, RGBA, YCbCr and grey, a JPEG whose last
         strip tiffset made taller than the rows left (ImageLength 37 of 40), strips rewritten by
         tiffcp, and samples of 12 and 32 bits, which the image reader refuses; CMYK (in strips and
         LZW tiles) and CIE L*a*b*, which GDAL shows as RGB with an alpha of 255 (the table keeps
         the three colours of L*a*b*);
  dem_*  also two bands stored one after the other (INTERLEAVE=BAND, PlanarConfiguration 2) in
         strips and in LZW tiles, of which the table keeps the first, the heights.

FOLDER/peer_table.txt, lines after the "#" comments:

  FILE name crc32 tolerance              a picture (CRC-32 of its bytes) and the largest difference
                                         allowed per value (0 but for JPEG, whose decoders differ)
  GDAL name x y v1 [v2 ...]              gdallocationinfo -valonly at column x, row y, band by band
  GDAL name x y refused                  gdallocationinfo read nothing there
  SOURCE name x y v1 [v2 ...]            for a file tiffset or tiffcp rewrote: what GDAL reads at
                                         that pixel of the file it was made from
"""
import os
import subprocess
import sys
import zlib

W = H = 40
PIXELS = [(0, 0), (39, 0), (0, 39), (39, 39), (17, 23), (5, 31), (33, 12), (20, 36), (9, 4), (10, 4)]


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def grid(path, value):
    rows = ["ncols %d" % W, "nrows %d" % H, "xllcorner 190000", "yllcorner 8250000", "cellsize 2"]
    for r in range(H):
        rows.append(" ".join(value(c, r) for c in range(W)))
    with open(path, "w") as f:
        f.write("\n".join(rows) + "\n")


def translate(out, src, *options):
    run("gdal_translate", "-q", "-a_srs", "EPSG:31983", *options, src, out)


def values(path, pixels=PIXELS):
    """What gdallocationinfo reads at the pixels: per pixel the list of band values, [] where it
    reads nothing there, None where the pixel lies off the picture."""
    stdin = "".join("%d %d\n" % p for p in pixels)
    done = subprocess.run(["gdallocationinfo", path], input=stdin, capture_output=True, text=True)
    out = {}
    at = None
    for line in done.stdout.splitlines():
        line = line.strip()
        if line.startswith("Location: ("):
            x, y = line[len("Location: ("):].rstrip(")").split(",")
            at = (int(x.rstrip("P")), int(y.rstrip("L")))
            out[at] = []
        elif line.startswith("Value: ") and at is not None:
            out[at].append(line[len("Value: "):])
        elif line.startswith("Location is off this file") and at is not None:
            out[at] = None
    return [out.get(p, []) for p in pixels]


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(folder, exist_ok=True)
    os.chdir(folder)
    for name in os.listdir("."):
        if name.endswith(".tif"):
            os.remove(name)
    grid("height.asc", lambda c, r: "%.4f" % (800 + c * 0.37 + r * 1.1 + (c * r % 7) * 0.013))
    grid("red.asc", lambda c, r: "%d" % ((c * 6 + r) % 256))
    grid("green.asc", lambda c, r: "%d" % ((r * 6 + 40) % 256))
    grid("blue.asc", lambda c, r: "%d" % ((c + r) * 3 % 256))
    grid("alpha.asc", lambda c, r: "%d" % (0 if c < 10 else 255))
    run("gdalbuildvrt", "-q", "-separate", "rgb.vrt", "red.asc", "green.asc", "blue.asc")
    run("gdalbuildvrt", "-q", "-separate", "rgba.vrt", "red.asc", "green.asc", "blue.asc", "alpha.asc")
    run("gdalbuildvrt", "-q", "-separate", "height_red.vrt", "height.asc", "red.asc")

    made = []  # (name, bands, tolerance, source or None)

    def tif(name, src, bands, *options, tolerance=0):
        translate(name + ".tif", src, *options)
        made.append((name, bands, tolerance, None))

    lzw, deflate = ["-co", "COMPRESS=LZW"], ["-co", "COMPRESS=DEFLATE"]
    big = ["-co", "ENDIANNESS=BIG"]
    p2, p3 = ["-co", "PREDICTOR=2"], ["-co", "PREDICTOR=3"]
    tiles = ["-co", "TILED=YES", "-co", "BLOCKXSIZE=16", "-co", "BLOCKYSIZE=16"]
    signed = ["-scale", "800", "890", "-500", "500"]

    # Elevation models.
    tif("dem_u8_none_strips", "height.asc", 1, "-ot", "Byte", "-scale", "800", "890", "0", "250", "-co", "BLOCKYSIZE=8")
    tif("dem_i16_lzw_p2_tiles", "height.asc", 1, "-ot", "Int16", *signed, *lzw, *p2, *tiles)
    tif("dem_u16_big_deflate_p2", "height.asc", 1, "-ot", "UInt16", *big, *deflate, *p2, "-co", "BLOCKYSIZE=7")
    tif("dem_i32_big_lzw_p2_tiles", "height.asc", 1, "-ot", "Int32", *signed, *big, *lzw, *p2, *tiles)
    tif("dem_u32_none", "height.asc", 1, "-ot", "UInt32")
    tif("dem_i64_deflate_p2", "height.asc", 1, "-ot", "Int64", *signed, *deflate, *p2)
    tif("dem_u64_big_lzw_p2_tiles", "height.asc", 1, "-ot", "UInt64", *big, *lzw, *p2, *tiles)
    tif("dem_f32_lzw_p3_tiles", "height.asc", 1, "-ot", "Float32", *lzw, *p3, *tiles)
    tif("dem_f32_big_deflate_p3", "height.asc", 1, "-ot", "Float32", *big, *deflate, *p3, "-co", "BLOCKYSIZE=6")
    tif("dem_f32_deflate_p2", "height.asc", 1, "-ot", "Float32", *deflate, *p2)
    tif("dem_f64_deflate_p2", "height.asc", 1, "-ot", "Float64", *deflate, *p2)
    tif("dem_f64_big_lzw_p2", "height.asc", 1, "-ot", "Float64", *big, *lzw, *p2)
    tif("dem_f64_big_lzw_p3_tiles", "height.asc", 1, "-ot", "Float64", *big, *lzw, *p3, *tiles)
    tif("dem_f16_nbits16", "height.asc", 1, "-ot", "Float32", "-co", "NBITS=16")
    tif("dem_u8_nbits4", "height.asc", 1, "-ot", "Byte", "-scale", "800", "890", "0", "15", "-co", "NBITS=4")
    tif("dem_u16_nbits10", "height.asc", 1, "-ot", "UInt16", "-scale", "800", "890", "0", "1000", "-co", "NBITS=10")
    tif("dem_u16_nbits12_lzw", "height.asc", 1, "-ot", "UInt16", "-scale", "800", "890", "0", "4000", "-co", "NBITS=12",
        *lzw, "-co", "BLOCKYSIZE=9")
    tif("dem_u16_big_nbits12_tiles", "height.asc", 1, "-ot", "UInt16", "-scale", "800", "890", "0", "4000", "-co",
        "NBITS=12", *big, *tiles)
    tif("dem_u32_nbits24", "height.asc", 1, "-ot", "UInt32", "-co", "NBITS=24")

    # Pictures.
    tif("img_rgb_none_strips", "rgb.vrt", 3, "-ot", "Byte", "-co", "BLOCKYSIZE=8")
    tif("img_rgb_lzw_p2_tiles", "rgb.vrt", 3, "-ot", "Byte", *lzw, *p2, *tiles)
    tif("img_rgba_deflate", "rgba.vrt", 4, "-ot", "Byte", "-co", "ALPHA=YES", *deflate, "-co", "BLOCKYSIZE=11")
    tif("img_grey16_big_lzw_p2", "red.asc", 1, "-ot", "UInt16", "-scale", "0", "255", "0", "65535", *big, *lzw, *p2)
    tif("img_rgb16_big_deflate_tiles", "rgb.vrt", 3, "-ot", "UInt16", "-scale", "0", "255", "0", "65535", *big, *deflate,
        *tiles)
    jpeg = ["-co", "COMPRESS=JPEG"]
    tif("img_rgb_jpeg_strips", "rgb.vrt", 3, "-ot", "Byte", *jpeg, "-co", "PHOTOMETRIC=RGB", "-co", "BLOCKYSIZE=8",
        tolerance=8)
    tif("img_rgb_jpeg_tiles", "rgb.vrt", 3, "-ot", "Byte", *jpeg, "-co", "PHOTOMETRIC=RGB", *tiles, tolerance=8)
    tif("img_ycbcr_jpeg_tiles", "rgb.vrt", 3, "-ot", "Byte", *jpeg, "-co", "PHOTOMETRIC=YCBCR", *tiles, tolerance=24)
    tif("img_rgba_jpeg", "rgba.vrt", 4, "-ot", "Byte", "-co", "ALPHA=YES", *jpeg, "-co", "BLOCKYSIZE=8", tolerance=8)
    tif("img_rgba_jpeg_tiles", "rgba.vrt", 4, "-ot", "Byte", "-co", "ALPHA=YES", *jpeg, *tiles, tolerance=8)
    tif("img_grey_jpeg", "red.asc", 1, "-ot", "Byte", *jpeg, "-co", "BLOCKYSIZE=8", tolerance=8)
    tif("img_grey12", "red.asc", 1, "-ot", "UInt16", "-scale", "0", "255", "0", "4095", "-co", "NBITS=12")
    tif("img_grey32", "red.asc", 1, "-ot", "UInt32")
    # Inks and L*a*b*: GDAL shows both as RGB (and an alpha of 255), as libtiff converts them.
    tif("img_cmyk_none_strips", "rgba.vrt", 4, "-ot", "Byte", "-co", "PHOTOMETRIC=CMYK", "-co", "BLOCKYSIZE=8")
    tif("img_cmyk_lzw_tiles", "rgba.vrt", 4, "-ot", "Byte", "-co", "PHOTOMETRIC=CMYK", *lzw, *tiles)
    tif("img_cielab_deflate", "rgb.vrt", 3, "-ot", "Byte", "-co", "PHOTOMETRIC=CIELAB", *deflate)
    # Elevation models whose second band is stored after the first (INTERLEAVE=BAND): the
    # heights are the first band.
    tif("dem_f32_planar2_strips", "height_red.vrt", 1, "-ot", "Float32", "-co", "INTERLEAVE=BAND", "-co",
        "BLOCKYSIZE=8")
    tif("dem_i16_planar2_lzw_tiles", "height_red.vrt", 1, "-ot", "Int16", "-co", "INTERLEAVE=BAND", *lzw, *tiles)

    def rewrite(name, source, bands, *commands, tolerance=0):
        """name.tif made from source.tif by libtiff's tools; `commands` are argument lists where
        IN and OUT stand for the files."""
        current = source + ".tif"
        for k, command in enumerate(commands):
            out = name + ".tif" if k == len(commands) - 1 else name + ".step%d.tif" % k
            if command[0] == "tiffset":
                if current != out:
                    with open(current, "rb") as a, open(out, "wb") as b:
                        b.write(a.read())
                run(*command, out)
            else:
                run(*command, current, out)
            if current != source + ".tif":
                os.remove(current)
            current = out
        made.append((name, bands, tolerance, source))

    one = ["tiffset", "-s", "278", "4294967295"]
    # Eight strips of five rows that RowsPerStrip now calls one strip: GDAL reads the
    # uncompressed one because its strips happen to follow each other, and refuses the LZW one.
    tif("src_dem_f32_strips5", "height.asc", 1, "-ot", "Float32", "-co", "BLOCKYSIZE=5")
    tif("src_dem_f32_lzw_strips5", "height.asc", 1, "-ot", "Float32", *lzw, "-co", "BLOCKYSIZE=5")
    tif("src_dem_f32_one_strip", "height.asc", 1, "-ot", "Float32", "-co", "BLOCKYSIZE=40")
    rewrite("dem_f32_rows_one_8strips", "src_dem_f32_strips5", 1, one)
    rewrite("dem_f32_lzw_rows_one_8strips", "src_dem_f32_lzw_strips5", 1, one)
    rewrite("dem_f32_one_strip_rows_max", "src_dem_f32_one_strip", 1, one)
    tif("src_img_rgb_strips5", "rgb.vrt", 3, "-ot", "Byte", "-co", "BLOCKYSIZE=5")
    tif("src_img_rgb_one_strip", "rgb.vrt", 3, "-ot", "Byte", "-co", "BLOCKYSIZE=40")
    rewrite("img_rgb_rows_one_8strips", "src_img_rgb_strips5", 3, one)
    # libtiff's own rewrite of a one-strip picture into strips of 6 rows, plain and LZW, and the
    # plain one with RowsPerStrip set to one strip afterwards.
    rewrite("img_rgb_tiffcp_r6", "src_img_rgb_one_strip", 3, ["tiffcp", "-r", "6"])
    rewrite("img_rgb_tiffcp_lzw_r6", "src_img_rgb_one_strip", 3, ["tiffcp", "-r", "6", "-c", "lzw"])
    rewrite("img_rgb_tiffcp_r6_rows_one", "src_img_rgb_one_strip", 3, ["tiffcp", "-r", "6"], one)
    rewrite("img_rgb_tiffcp_lzw_r6_rows_one", "src_img_rgb_one_strip", 3, ["tiffcp", "-r", "6", "-c", "lzw"], one)
    # A JPEG of 16-row strips cut to 37 rows: its last strip holds 8 rows for the 5 left.
    tif("src_img_ycbcr_jpeg_strips16", "rgb.vrt", 3, "-ot", "Byte", *jpeg, "-co", "PHOTOMETRIC=YCBCR", "-co",
        "BLOCKYSIZE=16", tolerance=24)
    rewrite("img_ycbcr_jpeg_height37", "src_img_ycbcr_jpeg_strips16", 3, ["tiffset", "-s", "257", "37"], tolerance=24)
    tif("src_img_rgb_jpeg_strips8", "rgb.vrt", 3, "-ot", "Byte", *jpeg, "-co", "PHOTOMETRIC=RGB", "-co", "BLOCKYSIZE=8",
        tolerance=8)
    rewrite("img_rgb_jpeg_height37", "src_img_rgb_jpeg_strips8", 3, ["tiffset", "-s", "257", "37"], tolerance=8)

    lines = ["# What GDAL reads of small TIFFs made by gdal_translate, tiffcp and tiffset: made by",
             "# make_peer_table.py (gdal-bin, libtiff-tools); see its text for the layout of each line."]
    read = {name: values(name + ".tif") for name, bands, tolerance, source in made}
    for name, bands, tolerance, source in made:
        if name.startswith("src_"):
            continue
        with open(name + ".tif", "rb") as f:
            lines.append("FILE %s %08x %d" % (name, zlib.crc32(f.read()) & 0xFFFFFFFF, tolerance))
        for kind, of in (("GDAL", name), ("SOURCE", source)):
            if not of:
                continue
            for (x, y), here, v in zip(PIXELS, read[name], read[of]):
                if here is None:
                    continue  # off the picture
                # The first `bands` values: GDAL adds an alpha band to L*a*b* and shows a
                # second band of a model that only its first is read of.
                lines.append("%s %s %d %d %s" % (kind, name, x, y, " ".join(v[:bands]) if len(v) >= bands else "refused"))
    for name, bands, tolerance, source in made:
        if name.startswith("src_"):
            os.remove(name + ".tif")
    for name in ("height.asc", "red.asc", "green.asc", "blue.asc", "alpha.asc", "rgb.vrt", "rgba.vrt", "height_red.vrt"):
        os.remove(name)
    for name in os.listdir("."):
        if name.endswith(".aux.xml") or name.endswith(".prj"):
            os.remove(name)
    with open("peer_table.txt", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
