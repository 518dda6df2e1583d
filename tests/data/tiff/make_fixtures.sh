#!/bin/sh
# Makes the GeoTIFF fixtures of tests/imagery/tiff/tiff_reader_test.cpp with gdal_translate
# (gdal-bin) from two small pictures python3-pil draws, then their tables with
# describe_fixtures.py. Run in this folder: sh make_fixtures.sh
set -e
cd good
/usr/bin/python3 - <<'PY'
from PIL import Image
w, h = 37, 23
rgb = Image.new("RGB", (w, h))
for y in range(h):
    for x in range(w):
        rgb.putpixel((x, y), ((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256))
for x in range(5):
    rgb.putpixel((x, 0), (0, 0, 0))  # black pixels for the nodata case
rgb.save("src_rgb.png")
p = Image.new("P", (w, h))
p.putpalette([c for i in range(256) for c in ((i * 3) % 256, (255 - i) % 256, (i * 7) % 256)])
for y in range(h):
    for x in range(w):
        p.putpixel((x, y), (x * 3 + y) % 256)
p.save("src_palette.tif")
PY
ref="-a_srs EPSG:31983 -a_ullr 190000 8250023 190037 8250000"
gdal_translate -q $ref -co COMPRESS=NONE src_rgb.png rgb_none.tif
gdal_translate -q $ref -co COMPRESS=LZW src_rgb.png rgb_lzw.tif
gdal_translate -q $ref -co COMPRESS=DEFLATE -co PREDICTOR=2 -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 src_rgb.png rgb_deflate_tiled.tif
gdal_translate -q $ref -co COMPRESS=PACKBITS -co BLOCKYSIZE=5 src_rgb.png rgb_packbits.tif
gdal_translate -q $ref -co COMPRESS=LZW -co BIGTIFF=YES -co WORLDFILE=YES src_rgb.png rgb_bigtiff.tif
gdal_translate -q $ref -co COMPRESS=JPEG -co PHOTOMETRIC=YCBCR -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 src_rgb.png rgb_jpeg.tif
gdal_translate -q $ref -a_nodata 0 src_rgb.png rgb_nodata.tif
gdal_translate -q -a_srs EPSG:29193 -a_ullr 190000 8250023 190037 8250000 -co COMPRESS=DEFLATE src_rgb.png sad69.tif
gdal_translate -q -a_srs EPSG:32723 -a_ullr 190000 8250023 190037 8250000 -ot UInt16 -scale 0 255 0 65535 -b 1 -co COMPRESS=LZW -co PREDICTOR=2 src_rgb.png grey16_lzw.tif
gdal_translate -q -a_srs EPSG:4674 -a_ullr -47.93 -15.78 -47.92 -15.79 -mo AREA_OR_POINT=Point src_rgb.png geographic_point.tif
gdal_translate -q $ref -co COMPRESS=LZW src_palette.tif palette_lzw.tif
rm -f src_rgb.png src_palette.tif *.aux.xml
cd ..
python3 describe_fixtures.py good
