#!/bin/sh
# UTM -> geographic -> UTM, 1,000,000 round trips on the committed points, ours and PROJ's side by
# side in the same run, alternating three times. Needs the native build's benchmarks
# (build/native/bench_utm_geo) and Debian's python3-pyproj for PROJ's side.
#     bench/utm_geo_vs_proj.sh [build folder]
set -e
here=$(dirname "$0")
bench="${1:-$here/../build/native}/bench_utm_geo"
[ -x "$bench" ] || { echo "falta $bench (compile a versao nativa)"; exit 1; }
proj=yes
/usr/bin/python3 -c 'import pyproj' 2>/dev/null || proj=
for run in 1 2 3; do
    "$bench" --benchmark_format=console 2>/dev/null | grep BM_UtmGeoRoundTrip
    if [ -n "$proj" ]; then /usr/bin/python3 "$here/utm_geo_proj.py"; else echo "PROJ: python3-pyproj nao instalado"; fi
done
