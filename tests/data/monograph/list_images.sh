#!/bin/sh
# Writes FILE.pdfimages.txt beside each FILE.pdf of the folder given: "CRC32 xxxxxxxx" of the
# PDF, then the rows of poppler's `pdfimages -list` (page, number, type, width, height, colour,
# components, bits per component), the header lines left out. The monograph test compares the
# photo sizes of its PDF with this table.
for pdf in "$1"/*.pdf; do
    out="${pdf%.pdf}.pdfimages.txt"
    {
        echo "# pdfimages -list (poppler-utils), made by list_images.sh"
        printf 'CRC32 %s\n' "$(python3 -c 'import sys, zlib; print("%08x" % (zlib.crc32(open(sys.argv[1], "rb").read()) & 0xFFFFFFFF))' "$pdf")"
        pdfimages -list "$pdf" | tail -n +3 | awk '{print "IMAGE", $1, $2, $3, $4, $5, $6, $7, $8}'
    } > "$out"
done
