#!/bin/sh
# Makes the elevation-model fixtures of tests/survey/dem/dem_reader_test.cpp with gdal_translate
# (gdal-bin) from one small ASCII grid, then describes them with gdalinfo and gdal_translate -of
# XYZ into NAME.gdal.txt and NAME.xyz. Run in this folder: sh make_fixtures.sh
set -e
cd good
python3 - <<'PY'
cols, rows = 23, 17
lines = ["ncols %d" % cols, "nrows %d" % rows, "xllcorner 190000", "yllcorner 8250000", "cellsize 2",
         "NODATA_value -9999"]
for r in range(rows):
    row = []
    for c in range(cols):
        v = 800 + c * 0.37 + r * 1.1 + (c * r % 7) * 0.013
        if (r, c) in ((0, 0), (5, 9), (16, 22)):
            v = -9999
        row.append("%.4f" % v)
    lines.append(" ".join(row))
open("src.asc", "w").write("\n".join(lines) + "\n")
PY
s="-a_srs EPSG:31983"
gdal_translate -q $s -ot Float32 -co COMPRESS=LZW -co PREDICTOR=3 -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 src.asc f32_lzw_p3_tiled.tif
gdal_translate -q $s -ot Float64 -co COMPRESS=DEFLATE -co PREDICTOR=3 src.asc f64_deflate_p3.tif
gdal_translate -q $s -ot Float32 -co COMPRESS=LZW -co ENDIANNESS=BIG -co BLOCKYSIZE=4 src.asc f32_big_lzw.tif
gdal_translate -q $s -ot Int16 -co COMPRESS=DEFLATE -co PREDICTOR=2 -co ENDIANNESS=BIG src.asc i16_big_deflate_p2.tif
gdal_translate -q $s -ot Int16 -co COMPRESS=LZW -co PREDICTOR=2 src.asc i16_lzw_p2.tif
gdal_translate -q $s -ot UInt16 -co ENDIANNESS=BIG -a_nodata 0 src.asc u16_big_none.tif
gdal_translate -q $s -ot Int32 -co COMPRESS=DEFLATE -co PREDICTOR=2 -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 src.asc i32_deflate_p2_tiled.tif
gdal_translate -q $s -ot Byte -scale 800 830 0 250 -a_nodata 255 -co COMPRESS=DEFLATE src.asc byte_deflate.tif
gdal_translate -q -a_srs EPSG:4674 -a_ullr -47.93 -15.78 -47.92 -15.79 -ot Float32 src.asc geographic.tif
rm -f src.asc *.aux.xml
cd ..
python3 describe_fixtures.py good
