#!/usr/bin/python3
# Writes small point shapefiles whose headers lie about their records, straight from the ESRI
# shapefile and dBase III layouts, for the reader's tests. Run in this folder.
import struct

POINTS = [(333010.0, 7394050.0), (333020.0, 7394060.0), (333030.0, 7394070.0)]
NAMES = ["M1", "M2", "M3"]


def shp_and_shx(points, declared_records=None, numbers=None):
    records = b""
    index = b""
    offset = 50
    for i, (x, y) in enumerate(points):
        content = struct.pack("<i2d", 1, x, y)
        number = i + 1 if numbers is None else numbers[i]
        records += struct.pack(">2i", number, len(content) // 2) + content
        index += struct.pack(">2i", offset, len(content) // 2)
        offset += 4 + len(content) // 2
    n = len(points) if declared_records is None else declared_records
    shp_words = 50 + n * (4 + 10)

    def header(words):
        h = struct.pack(">7i", 9994, 0, 0, 0, 0, 0, words) + struct.pack("<2i", 1000, 1)
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        return h + struct.pack("<8d", min(xs), min(ys), max(xs), max(ys), 0, 0, 0, 0)

    return header(shp_words) + records, header(50 + 4 * len(points)) + index


def dbf(names, count=None):
    n = len(names) if count is None else count
    header = struct.pack("<4BIHH20x", 3, 126, 1, 2, n, 32 + 32 + 1, 1 + 10)
    field = b"NOME".ljust(11, b"\0") + b"C" + b"\0" * 4 + bytes([10, 0]) + b"\0" * 14
    body = b"".join(b" " + name.encode().ljust(10) for name in names)
    return header + field + b"\r" + body + b"\x1a"


def write(stem, shp, shx, table):
    open(stem + ".shp", "wb").write(shp)
    open(stem + ".shx", "wb").write(shx)
    open(stem + ".dbf", "wb").write(table)


# The header's file length counts one record of three: ogrinfo reads three (through the .shx).
shp, shx = shp_and_shx(POINTS, declared_records=1)
write("comprimento_curto", shp, shx, dbf(NAMES))
# A copy cut at 95 %: the third record loses its last bytes.
shp, shx = shp_and_shx(POINTS)
write("cortado", shp[: len(shp) * 95 // 100], shx, dbf(NAMES))
# The .dbf's header counts one record of the three it holds.
write("dbf_conta_curta", shp, shx, dbf(NAMES, count=1))
# The .dbf holds one record for three shapes.
write("dbf_curto", shp, shx, dbf(NAMES[:1]))
# The .dbf cut at 95 %, inside its third record (its count still says three).
table = dbf(NAMES)
write("dbf_cortado", shp, shx, table[: len(table) * 95 // 100])
# The same short header, and record numbers 1, 7, 3 (a writer that numbered them its own way):
# ogrinfo reads three, through the .shx, whatever their numbers.
shp, shx = shp_and_shx(POINTS, declared_records=1, numbers=[1, 7, 3])
write("comprimento_curto_numeros", shp, shx, dbf(NAMES))
