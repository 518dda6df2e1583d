#!/usr/bin/python3
# Writes LAS files whose headers lie about their records, straight from the ASPRS LAS 1.2 public
# header layout (no variable-length records), for the reader's tests. Run in this folder.
import struct


def header(fmt, reclen, count, n_real, mins, maxs):
    h = bytearray(227)
    h[0:4] = b"LASF"
    h[24], h[25] = 1, 2
    h[26:58] = b"cabecalho que mente".ljust(32, b"\0")
    struct.pack_into("<HIIBHI", h, 94, 227, 227, 0, fmt, reclen, count)
    struct.pack_into("<3d3d", h, 131, 0.01, 0.01, 0.01, 500000.0, 7400000.0, 0.0)
    struct.pack_into("<6d", h, 179, maxs[0], mins[0], maxs[1], mins[1], maxs[2], mins[2])
    return h


def records(fmt, size, n):
    out = bytearray()
    for i in range(n):
        r = bytearray(size)
        struct.pack_into("<3i", r, 0, (i % 20) * 100 + 50, (i // 20) * 100 + 50, 1000 + i)
        r[14] = 0x09  # return 1 of 1
        r[15] = 2 if i % 2 else 1
        if fmt == 3:
            struct.pack_into("<d3H", r, 20, float(i), 1000, 2000, 3000)  # GPS time, RGB
        out += r
    return out


def write(name, fmt, reclen, size, count, n):
    mins = (500000.0, 7400000.0, 10.0)
    maxs = (500020.0, 7400000.0 + (n // 20 + 1), 10.0 + n * 0.01)
    open(name, "wb").write(header(fmt, reclen, count, n, mins, maxs) + records(fmt, size, n))


# Point format 3 has 34-byte records; the header says 20, as in laspy's simple.las rewritten by a
# tool that kept format 0's length: laspy refuses it ("Incoherent point size").
write("registro_curto.las", 3, 20, 34, 30, 30)
# 1,000 points declared, 400 written (a writer that died, a copy cut short).
write("pontos_faltando.las", 1, 28, 28, 1000, 400)


# A cloud laid out as laspy's simple.las is (LAS 1.2, point format 3, 34-byte records, no
# variable-length records, scale 0.01) with 1,065 points on survey-sized coordinates, its header's
# box holding them, then copies whose headers lie in the ways other writers' headers do.
def simple(reclen=34, offset=227, scale_x=0.01, box_shrink=0.0):
    n = 1065
    pts = []
    for i in range(n):
        x = 714000.0 + (i % 41) * 12.5 + (i * 7 % 13) * 0.37
        y = 7460000.0 + (i // 41) * 9.75 + (i * 11 % 17) * 0.29
        z = 820.0 + (i % 41) * 0.8 - (i // 41) * 0.45 + (i * 3 % 7) * 0.11
        pts.append((x, y, z))
    xs, ys, zs = zip(*pts)
    mins = (min(xs) + box_shrink, min(ys), min(zs))
    maxs = (max(xs) - box_shrink, max(ys), max(zs))
    h = bytearray(227)
    h[0:4] = b"LASF"
    h[24], h[25] = 1, 2
    h[26:58] = b"nuvem como simple.las".ljust(32, b"\0")
    struct.pack_into("<HIIBHI", h, 94, 227, offset, 0, 3, reclen, n)
    struct.pack_into("<3d3d", h, 131, scale_x, 0.01, 0.01, 714000.0, 7460000.0, 0.0)
    struct.pack_into("<6d", h, 179, maxs[0], mins[0], maxs[1], mins[1], maxs[2], mins[2])
    out = bytearray()
    for i, (x, y, z) in enumerate(pts):
        r = bytearray(34)
        # The records hold what the true scale (0.01) gives, whatever the header says.
        struct.pack_into("<3i", r, 0, round((x - 714000.0) / 0.01), round((y - 7460000.0) / 0.01), round(z / 0.01))
        r[14] = 0x09
        r[15] = 2 if i % 3 else 1
        struct.pack_into("<d3H", r, 20, float(i), 1000, 2000, 3000)
        out += r
    return bytes(h) + bytes(out)


open("simples.las", "wb").write(simple())
# The header says 35 bytes a record for records of 34 (laspy refuses the file).
open("simples_registro_35.las", "wb").write(simple(reclen=35))
# The offset of the points one byte late (laspy refuses the file).
open("simples_deslocamento_mais_1.las", "wb").write(simple(offset=228))
# An X scale of -0.01: every point mirrored about the X offset.
open("simples_escala_negativa.las", "wb").write(simple(scale_x=-0.01))
# An X scale of 0.1 for records written at 0.01: every X ten times as far from the offset, most of
# the points off the header's box, which the records were made for.
open("simples_escala_x10.las", "wb").write(simple(scale_x=0.1))
# A box 5 m narrower in X than the points on each side: the box lies, the records do not.
open("simples_caixa_estreita.las", "wb").write(simple(box_shrink=5.0))
# Cut at 95 % of its length, inside a record (a copy or a download that stopped).
whole = simple()
cut = len(whole) * 95 // 100
assert (cut - 227) % 34 != 0
open("simples_cortado.las", "wb").write(whole[:cut])


# A variable-length record of 100 bytes put between the header and the points of simples.las, the
# header counting `count` of them; the record's header gives `said` bytes after it, and the offset
# of the points is moved by `early` bytes before the points.
def with_vlr(said=100, early=0, count=1):
    whole = bytearray(simple())
    body = bytes(range(100))
    vlr = struct.pack("<H16sHH32s", 0, b"teste".ljust(16, b"\0"), 1000, said, b"registro variavel".ljust(32, b"\0"))
    out = whole[:227] + vlr + body + whole[227:]
    struct.pack_into("<II", out, 96, 227 + len(vlr) + len(body) - early, count)
    return bytes(out)


# The record says 160 bytes where 100 are: the records run 60 bytes past the offset of the points,
# which is right (the points lie in the box).
open("simples_vlr_mais_longo.las", "wb").write(with_vlr(said=160))
# The offset of the points 60 bytes early, inside the record: the points are read from its bytes.
open("simples_vlr_deslocamento_cedo.las", "wb").write(with_vlr(early=60))
# The header counts 3 records where there is one: the second is read from the points' bytes.
open("simples_vlr_contagem_3.las", "wb").write(with_vlr(count=3))


# simples.las as LAS 1.4 (a 375-byte header), its 64-bit count `extended` and its 32-bit legacy
# count `legacy`, which for point format 3 must be the same.
def as_14(extended, legacy):
    whole = simple()
    out = bytearray(whole[:227]) + bytearray(375 - 227) + bytearray(whole[227:])
    out[25] = 4
    struct.pack_into("<HI", out, 94, 375, 375)
    struct.pack_into("<I", out, 107, legacy)
    struct.pack_into("<Q", out, 247, extended)
    return bytes(out)


# The legacy count 1,000 beside the 64-bit count 1,065 the records bear out.
open("simples_14_contagem_antiga.las", "wb").write(as_14(1065, 1000))
# The 64-bit count 2,000 beside the legacy count 1,065 the records bear out.
open("simples_14_contagem_longa.las", "wb").write(as_14(2000, 1065))
