#!/bin/sh
# Writes latlon_geoconvert.txt: latitude and longitude texts in the notations GNSS files use,
# each pair followed by the decimal degrees GeographicLib's GeoConvert reads from it
# (geographiclib-tools). The tests compare parseLatLon with this table.
cd "$(dirname "$0")"
out=latlon_geoconvert.txt
: > $out
while IFS='|' read -r lat lon; do
    [ -z "$lat" ] && continue
    value=$(printf '%s %s\n' "$lat" "$lon" | GeoConvert -g -p 9) || exit 1
    case "$value" in ERROR*) echo "$value"; exit 1;; esac
    printf '%s|%s|%s\n' "$lat" "$lon" "$value" >> $out
done <<'CASES'
23d30'00"S|46d30'W
S23.5|W46.5
23.5S|46.5W
-23.5|-46.5
23:30:30S|46:30:15W
12d15'36.5"N|046d30'15"E
0.5N|179.999E
89:59:59.9S|179:59:59.9W
15.25|-47.75
CASES
