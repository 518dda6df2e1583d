#!/bin/sh
# The samples of ../good/geographic.tif (gdal_translate -of XYZ, no-data left out) projected by
# PROJ's cs2cs from SIRGAS 2000 geographic (EPSG 4674) into SIRGAS 2000 / UTM 23S (EPSG 31983):
# one line "E N Z" per sample, millimetres and better. Run in this folder: sh make_projected.sh
set -e
xyz=$(mktemp)
trap 'rm -f "$xyz"' EXIT
gdal_translate -q -of XYZ ../good/geographic.tif "$xyz"
awk '$3 != -9999 { print $2, $1, $3 }' "$xyz" |
    cs2cs -f %.6f EPSG:4674 EPSG:31983 | awk '{ print $1, $2, $3 }' > geographic_31983.enz
