#!/usr/bin/python3
# Writes utm23s_points.txt: 10,000 points of SIRGAS 2000 / UTM zone 23 south spread over the
# zone (E 220,000 to 780,000, N 6,700,000 to 9,990,000, a fixed pseudo-random sequence), each
# with the geographic position PROJ gives for it (Debian's python3-pyproj, EPSG:31983 to
# EPSG:4674), as "E N lat lon". Run once, offline, and commit the output:
#     /usr/bin/python3 bench/data/make_utm_points.py
import os
import random

from pyproj import Transformer

HERE = os.path.dirname(os.path.abspath(__file__))

rng = random.Random(23)
# Rounded to the millimetre first, so the file holds exactly the points PROJ converted.
pts = [(round(rng.uniform(220000, 780000), 3), round(rng.uniform(6700000, 9990000), 3)) for _ in range(10000)]
to_geo = Transformer.from_crs("EPSG:31983", "EPSG:4674", always_xy=True)
lon, lat = to_geo.transform([p[0] for p in pts], [p[1] for p in pts])
with open(os.path.join(HERE, "utm23s_points.txt"), "w") as f:
    for (e, n), la, lo in zip(pts, lat, lon):
        f.write("%.3f %.3f %.11f %.11f\n" % (e, n, la, lo))
