#!/bin/sh
# Counts, with xmllint (Debian package libxml2-utils), the point records of each well-formed
# JobXML fixture that carry a horizontal circle reading, those of them marked deleted and those
# inside back-bearing records, into peer_counts.tsv:
#
#   sh make_peer_counts.sh > peer_counts.tsv
#
# Columns: file (relative to tests/data), circle, deleted, inside back-bearing records.
set -e
cd "$(dirname "$0")/.."
circle="//PointRecord[.//HorizontalCircle[normalize-space()!='']]"
for f in jobxml/good/*.jxl traverse/seis_formatos/poligonal.jxl; do
    c=$(xmllint --xpath "count($circle)" "$f")
    d=$(xmllint --xpath "count($circle[.//Deleted='true'])" "$f")
    b=$(xmllint --xpath "count(//BackBearingRecord$circle)" "$f")
    printf '%s\t%s\t%s\t%s\n' "$f" "$c" "$d" "$b"
done
