#!/usr/bin/env python3
"""Writes the PNG copies of checksums/ whose CRC-32s, zlib stream or rows do not hold, from the
good/ images and a 64 x 64 picture made here, and checksums/peers.txt: what pngcheck says of each
copy and what python3's zlib makes of its joined image data. Standard library and pngcheck only.
Run from this folder: python3 make_checksums.py [FOLDER] (the copies and the table go to FOLDER,
checksums/ when none is given)."""
import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data, crc=None):
    c = zlib.crc32(kind + data) if crc is None else crc
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", c & 0xFFFFFFFF)


def chunks(png):
    """(type, data, crc) of every chunk in order."""
    out, pos = [], 8
    while pos + 12 <= len(png):
        n = struct.unpack_from(">I", png, pos)[0]
        kind = png[pos + 4:pos + 8]
        out.append((kind, png[pos + 8:pos + 8 + n], struct.unpack_from(">I", png, pos + 8 + n)[0]))
        pos += 12 + n
    return out


def join(parts):
    return SIGNATURE + b"".join(chunk(k, d, c) for k, d, c in parts)


def picture():
    """64 x 64 RGB, every pixel other, compressed whole."""
    w = h = 64
    rows = b"".join(b"\0" + bytes(((x * 4 + y * 3 + (x * y) % 7) % 256) for x in range(w * 3)) for y in range(h))
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
    return SIGNATURE + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""), rows


def flip_in(png, kind, where, bit=0x10):
    """The copy with one byte of the first chunk of that type flipped: in its data ("data") or its
    CRC ("crc"); the CRC is left as it was."""
    parts = chunks(png)
    for i, (k, d, c) in enumerate(parts):
        if k != kind:
            continue
        if where == "data":
            b = bytearray(d)
            b[len(b) // 2] ^= bit
            parts[i] = (k, bytes(b), c)
        else:
            parts[i] = (k, d, c ^ 0x01)
        return join(parts)
    raise ValueError(kind)


def with_stream(png, stream):
    """The copy with its image data replaced by one IDAT of that stream, every CRC right."""
    parts = [(k, d, zlib.crc32(k + d)) for k, d, _ in chunks(png) if k != b"IDAT"]
    at = next(i for i, (k, _, _) in enumerate(parts) if k == b"IEND")
    parts.insert(at, (b"IDAT", stream, zlib.crc32(b"IDAT" + stream)))
    return join(parts)


def stream_of(png):
    return b"".join(d for k, d, _ in chunks(png) if k == b"IDAT")


def pngcheck_says(path):
    r = subprocess.run(["pngcheck", "-q", path], capture_output=True, text=True)
    if r.returncode == 0:
        return "OK"
    lines = [l.replace(path, "").strip() for l in r.stdout.splitlines() if l.strip()]
    return "ERRO " + (lines[0] if lines else "?")


def zlib_says(png):
    d = zlib.decompressobj()
    try:
        rows = d.decompress(stream_of(png))
    except zlib.error as e:
        return "erro " + str(e)
    if not d.eof:
        return "erro fluxo sem fim (%d bytes)" % len(rows)
    return "ok %d bytes" % len(rows)


def rows_asked(png):
    """The bytes of filtered rows the header states (every Adam7 pass of an interlaced image)."""
    w, h, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", chunks(png)[0][1])
    bits = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color] * depth
    size = lambda pw, ph: 0 if pw == 0 or ph == 0 else ((pw * bits + 7) // 8 + 1) * ph
    if not interlace:
        return size(w, h)
    passes = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))
    return sum(size((w - x + dx - 1) // dx if w > x else 0, (h - y + dy - 1) // dy if h > y else 0)
               for x, y, dx, dy in passes)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "checksums")
    os.makedirs(folder, exist_ok=True)
    pic, rows = picture()
    sources = {"picture_64x64": pic}
    for name in ("rgba_4x2", "rgba_4x2_interlaced", "palette_4x2", "rgb16_5x3"):
        sources[name] = open(os.path.join(HERE, "good", name + ".png"), "rb").read()
    made = {"picture_64x64": pic}
    for name, png in sources.items():
        made[name + "_idat_byte"] = flip_in(png, b"IDAT", "data")
        made[name + "_idat_crc"] = flip_in(png, b"IDAT", "crc")
        made[name + "_ihdr_crc"] = flip_in(png, b"IHDR", "crc")
        made[name + "_iend_crc"] = flip_in(png, b"IEND", "crc")
    made["palette_4x2_plte_byte"] = flip_in(sources["palette_4x2"], b"PLTE", "data")
    # A text chunk whose CRC fails (an ancillary chunk: libpng would warn and drop it).
    parts = chunks(pic)
    parts.insert(1, (b"tEXt", b"Comment\0feito para o teste", 0))
    made["picture_64x64_text_crc"] = join(parts)
    # The stream itself, every CRC right: its Adler-32 changed, its header changed, cut before its
    # end, rows one byte short, and rows with 300 bytes more (which the decoders pass over).
    z = stream_of(pic)
    made["picture_64x64_adler"] = with_stream(pic, z[:-1] + bytes([z[-1] ^ 0x01]))
    made["picture_64x64_zlib_header"] = with_stream(pic, bytes([0x79]) + z[1:])
    made["picture_64x64_stream_cut"] = with_stream(pic, z[:len(z) - 20])
    made["picture_64x64_rows_short"] = with_stream(pic, zlib.compress(rows[:-1], 9))
    made["picture_64x64_rows_extra"] = with_stream(pic, zlib.compress(rows + bytes(300), 9))
    lines = []
    for name in sorted(made):
        path = os.path.join(folder, name + ".png")
        with open(path, "wb") as f:
            f.write(made[name])
        lines.append("%s\t%s\t%s\t%d" % (name, pngcheck_says(path), zlib_says(made[name]), rows_asked(made[name])))
    with open(os.path.join(folder, "peers.txt"), "w") as t:
        t.write("# file\tpngcheck -q (pngcheck 3.0)\tpython3 zlib on the joined IDAT data\tbytes of rows the "
                "header states (make_checksums.py)\n")
        t.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
