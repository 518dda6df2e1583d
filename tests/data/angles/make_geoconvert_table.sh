#!/bin/sh
# Writes geoconvert_dms.tsv: each angle text of the list below, a TAB, and the angle in decimal
# degrees as GeographicLib's GeoConvert (Debian package geographiclib-tools) reads it, or ERRO
# when GeoConvert refuses it. Each text is given as the longitude of a point on the equator.
#   sh make_geoconvert_table.sh > geoconvert_dms.tsv
set -e
command -v GeoConvert >/dev/null || { echo "GeoConvert missing: apt-get install geographiclib-tools" >&2; exit 1; }
while IFS= read -r text; do
    [ -z "$text" ] && continue
    if out=$(printf '0 %s\n' "$text" | GeoConvert -g -p 9 2>/dev/null) && [ -n "$out" ] && \
        ! printf '%s' "$out" | grep -q ERROR; then
        printf '%s\t%s\n' "$text" "${out#* }"
    else
        printf '%s\tERRO\n' "$text"
    fi
done <<'EOF'
12d30'45"
12°30'45"
12°30′45″
-12d30'45.5"
+12d30'45"
123:45:30
12:30
12d30'
45d05'
12d30.5'
0d00'00.1"
0d0'0.001"
179d59'59.9"
-179d59'59.9"
90°
45d30'15.25"
1d1'1"
-0d30'
12D30'45"
12d60'
12d30'60"
12d59'59.999"
7d7'7"
100d0'0.5"
33d20'
5°
EOF
