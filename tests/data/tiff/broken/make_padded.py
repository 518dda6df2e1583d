#!/usr/bin/python3
# Makes the PackBits copies of tests/imagery/tiff/tiff_reader_test.cpp whose blocks carry bytes
# after their runs, beside img_packbits_{faixas,blocos}.tif (make_damaged.py), and writes what
# GDAL makes of them to gdal_padded.txt: the CRC-32 of the RGB pixels `gdal_translate -of PNM`
# gives, or its first error line. Run in this folder (gdal-bin): `python3 make_padded.py [FOLDER]`
# writes the copies and the table into FOLDER (this folder when none is given).
#   *_contagem_mais7.tif: every block's byte count 7 larger than its runs (the bytes after each
#     block are the next block's, or the file's end); the last block's still inside the file,
#     since the copy ends in 7 zero bytes more.
#   *_preenchido.tif: every block followed by one 0x00 byte inside its byte count (a writer that
#     pads each block to an even length), the directory's offsets moved to match.
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def entries(b):
    # (position of the entry, tag, type, count, value) of a little-endian TIFF's first directory.
    ifd = struct.unpack_from("<I", b, 4)[0]
    out = []
    for k in range(struct.unpack_from("<H", b, ifd)[0]):
        at = ifd + 2 + 12 * k
        tag, typ, count, value = struct.unpack_from("<HHII", b, at)
        out.append((at, tag, typ, count, value))
    return out


def values_at(b, entry):
    at, tag, typ, count, value = entry
    size = {3: 2, 4: 4}[typ]
    where = at + 8 if count * size <= 4 else value
    return where, "H" if typ == 3 else "I"


def block_tags(b):
    tags = {e[1]: e for e in entries(b)}
    return (tags[324], tags[325]) if 324 in tags else (tags[273], tags[279])


def read_list(b, entry):
    where, kind = values_at(b, entry)
    return list(struct.unpack_from("<%d%s" % (entry[3], kind), b, where))


def write_list(b, entry, values):
    where, kind = values_at(b, entry)
    struct.pack_into("<%d%s" % (entry[3], kind), b, where, *values)


def count_plus7(original, name):
    b = bytearray(open(original, "rb").read())
    _, counts = block_tags(b)
    write_list(b, counts, [c + 7 for c in read_list(b, counts)])
    b += bytes(7)
    open(name, "wb").write(b)


def padded(original, name):
    # The blocks moved to the end of the file, each followed by a 0x00 its byte count covers.
    b = bytearray(open(original, "rb").read())
    offsets, counts = block_tags(b)
    at, n = read_list(b, offsets), read_list(b, counts)
    if len(b) % 2:
        b += b"\0"
    moved = []
    for o, c in zip(at, n):
        moved.append(len(b))
        b += b[o:o + c] + b"\0"
    write_list(b, offsets, moved)
    write_list(b, counts, [c + 1 for c in n])
    open(name, "wb").write(b)


def gdal_says(path):
    with tempfile.TemporaryDirectory() as out:
        pnm = os.path.join(out, "x.pnm")
        r = subprocess.run(["gdal_translate", "-q", "-of", "PNM", path, pnm], capture_output=True, text=True)
        errors = [l for l in r.stderr.splitlines() if l.startswith("ERROR")]
        if r.returncode != 0 or errors:
            return "recusa: " + (errors[0] if errors else "?")
        data = open(pnm, "rb").read()
    # The pixels after the PNM header's three lines.
    pos = 0
    for _ in range(3):
        pos = data.index(b"\n", pos) + 1
    return "le CRC32 %08x" % (zlib.crc32(data[pos:]) & 0xFFFFFFFF)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else here
    rows = []
    for original in ("img_packbits_faixas", "img_packbits_blocos"):
        source = os.path.join(here, original + ".tif")
        rows.append((original, gdal_says(source)))
        for suffix, make in (("contagem_mais7", count_plus7), ("preenchido", padded)):
            name = os.path.join(folder, original + "_" + suffix)
            make(source, name + ".tif")
            rows.append((original + "_" + suffix, gdal_says(name + ".tif")))
    with open(os.path.join(folder, "gdal_padded.txt"), "w") as t:
        t.write("# file\twhat gdal_translate -q -of PNM makes of it: the CRC-32 of its pixels, or its error (make_padded.py)\n")
        for name, said in rows:
            t.write("%s\t%s\n" % (name, said))
    for f in os.listdir(folder):
        if f.endswith(".aux.xml"):
            os.remove(os.path.join(folder, f))


if __name__ == "__main__":
    sys.exit(main())
