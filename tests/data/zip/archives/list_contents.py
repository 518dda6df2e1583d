#!/usr/bin/env python3
"""Lists the members of the archives in this folder with python3's zipfile, as the ZIP reader
test (tests/exchange/zip/zip_archive_test.cpp) compares them:

  python3 list_contents.py > contents.txt

One line per member, in central-directory order: archive, name, uncompressed size, CRC-32.

zip9.zip was made by Info-ZIP `zip -q -9 -X zip9.zip i74_a.txt i74_b.txt` (a two-line text and
3000 lines of "ponto N X.XXX" text); libreoffice.ods by `soffice --headless --convert-to ods` of
a two-row CSV (entries with data descriptors, folders, a stored mimetype)."""
import glob
import zipfile

for path in sorted(glob.glob("*.zip") + glob.glob("*.ods")):
    with zipfile.ZipFile(path) as z:
        for info in z.infolist():
            print("%s %s %d %08x" % (path, info.filename, info.file_size, info.CRC))
