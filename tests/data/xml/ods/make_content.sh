#!/bin/sh
# Makes content.xml (the sheet of a spreadsheet saved by LibreOffice Calc) and content.c14n.xml
# (its canonical form by xmllint) from the small table below: header, coordinates written as
# SIGEF texts, text with "&", quotes and "<", accents, two empty rows (a repeated row of
# repeated cells) and a formula. Needs soffice (libreoffice-calc-nogui), python3 and xmllint.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Vertice;Longitude;Latitude;Descricao\nM-001;-46 37 58,800;-23 30 00,000;Marco & "cerca" <norte>\nM-002;-46 38 01,120;-23 30 02,500;Rua S\303\243o Jo\303\243o\n;;;\n;;;\nP-010;1,5;2,5;=1+2\n' >"$work/tabela.csv"
(cd "$work" && soffice --headless --infilter="CSV:59,34,76,1" --convert-to ods tabela.csv >/dev/null)
python3 -c "import sys, zipfile; open(sys.argv[2], 'wb').write(zipfile.ZipFile(sys.argv[1]).read('content.xml'))" \
    "$work/tabela.ods" "$here/content.xml"
xmllint --c14n "$here/content.xml" >"$here/content.c14n.xml"
