#!/bin/sh
# Makes the geoid fixtures of tests/survey/geoid/geoid_reader_test.cpp: a 9 x 7 grid of
# undulations near the northeast coast (longitudes -36 to -34, where a longitude looks like a
# southern latitude) as an XYZ list (longitude first, as GDAL writes it), the ESRI ASCII grid
# gdal_translate -of AAIGrid (gdal-bin) makes of it, a latitude-first list with a heading, and
# bilinear values at some points computed with python3-numpy. Run in this folder.
set -e
/usr/bin/python3 - <<'PY'
import numpy as np
lons = np.arange(-36.0, -34.0 + 1e-9, 0.25)
lats = np.arange(-8.0, -6.5 + 1e-9, 0.25)
N = np.array([[-5.0 + 0.3 * i - 0.2 * j + 0.01 * i * j for i in range(len(lons))] for j in range(len(lats))])
with open("nordeste_lonlat.xyz", "w") as f:
    for j in range(len(lats) - 1, -1, -1):
        for i in range(len(lons)):
            f.write("%.2f %.2f %.4f\n" % (lons[i], lats[j], N[j, i]))
with open("nordeste_latlon.txt", "w") as f:
    f.write("lat;lon;N\n")
    for j in range(len(lats)):
        for i in range(len(lons)):
            f.write("%.2f;%.2f;%.4f\n" % (lats[j], lons[i], N[j, i]))
rng = np.random.default_rng(76)
with open("bilinear.txt", "w") as f:
    f.write("# lat lon N: bilinear interpolation of the grid with python3-numpy, made by make_fixtures.sh\n")
    for _ in range(20):
        lat = rng.uniform(lats[0], lats[-1]); lon = rng.uniform(lons[0], lons[-1])
        fj = (lat - lats[0]) / 0.25; fi = (lon - lons[0]) / 0.25
        j = min(int(np.floor(fj)), len(lats) - 2); i = min(int(np.floor(fi)), len(lons) - 2)
        tj = fj - j; ti = fi - i
        v = (N[j, i] * (1 - ti) * (1 - tj) + N[j, i + 1] * ti * (1 - tj) + N[j + 1, i] * (1 - ti) * tj
             + N[j + 1, i + 1] * ti * tj)
        f.write("%.9f %.9f %.9f\n" % (lat, lon, v))
PY
gdal_translate -q -of AAIGrid nordeste_lonlat.xyz nordeste.asc
rm -f *.aux.xml nordeste.prj
