#!/usr/bin/env python3
"""Writes the archives of damaged/ whose CRC-32s and sizes do not hold (a KMZ of a deflated doc.kml
and a stored image, the same with data descriptors, and LibreOffice's ODS of archives/), and
damaged/peers.txt: what `unzip -tq` (Info-ZIP) and `7z t` (p7zip) say of each. Standard library,
unzip and 7z. Run from this folder: python3 make_damaged.py [FOLDER] (the archives and the table go
to FOLDER, damaged/ when none is given)."""
import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def kml():
    marks = "".join("<Placemark><name>P%d</name><Point><coordinates>-46.%04d,-23.%04d,0</coordinates></Point>"
                    "</Placemark>\n" % (i, i * 37 % 10000, i * 91 % 10000) for i in range(200))
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml><Document>\n" + marks + "</Document></kml>\n").encode()


def raw_deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def archive(entries, descriptors=False, wide=False, zip64_local=False):
    """entries: (name, data, deflated). Offsets of each entry's local header and data kept in
    archive.places as (local, data start, packed size). zip64_local: each local header gives its
    sizes as 0xFFFFFFFF and in a ZIP64 extra field (as zip reading a pipe and python's zipfile with
    force_zip64 write them), the directory its sizes in its own fields."""
    out, central, places = bytearray(), bytearray(), []
    for name, data, deflated in entries:
        packed = raw_deflate(data) if deflated else data
        crc = zlib.crc32(data) & 0xFFFFFFFF
        flags = 8 if descriptors else 0
        method = 8 if deflated else 0
        local = len(out)
        head = (0, 0, 0) if descriptors else (crc, len(packed), len(data))
        extra = b""
        if zip64_local:
            head = (head[0], 0xFFFFFFFF, 0xFFFFFFFF)
            extra = struct.pack("<HHQQ", 1, 16, len(data), len(packed))
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45 if zip64_local else 20, flags, method, 0, 0x21, *head,
                           len(name), len(extra)) + name.encode() + extra
        places.append((local, len(out), len(packed)))
        out += packed
        if descriptors and wide:  # sizes in 8 bytes each, as a writer reading a pipe gives them
            out += struct.pack("<IIQQ", 0x08074B50, crc, len(packed), len(data))
        elif descriptors:
            out += struct.pack("<IIII", 0x08074B50, crc, len(packed), len(data))
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, 0, 0x21, crc, len(packed),
                               len(data), len(name), 0, 0, 0, 0, 0, local) + name.encode()
    start = len(out)
    out += central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), start, 0)
    return bytes(out), places


def central_at(b, k):
    pos = struct.unpack_from("<I", b, len(b) - 22 + 16)[0]
    for _ in range(k):
        n, e, c = struct.unpack_from("<HHH", b, pos + 28)
        pos += 46 + n + e + c
    return pos


def patched(b, edits):
    """The copy with each (offset, format, value) written, or (offset, None, xor) for a byte flipped."""
    out = bytearray(b)
    for at, fmt, value in edits:
        if fmt is None:
            out[at] ^= value
        else:
            struct.pack_into(fmt, out, at, value)
    return bytes(out)


def add32(b, at, delta):
    return struct.unpack_from("<I", b, at)[0] + delta


def inflates_past(stream, at, bit, size):
    b = bytearray(stream)
    b[at] ^= bit
    try:
        return len(zlib.decompressobj(-15).decompress(bytes(b))) > size
    except zlib.error:
        return False


def tool_says(command):
    r = subprocess.run(command, capture_output=True, text=True)
    text = (r.stdout + r.stderr).splitlines()
    return r.returncode, [l.strip() for l in text if l.strip()]


def unzip_says(path):
    code, lines = tool_says(["unzip", "-tq", path])
    name = os.path.basename(path)
    said = [l.replace(path, name) for l in lines]
    return ("OK " if code == 0 else "ERRO ") + " | ".join(said)


def sevenzip_says(path):
    code, lines = tool_says(["7z", "t", path])
    keep = []
    for l in lines:
        if l.startswith(("ERROR", "WARNING", "Headers Error", "Everything is Ok", "Sub items Errors", "Unexpected",
                         "There are data")) and l not in keep:
            keep.append(l)
    return ("OK " if code == 0 else "ERRO ") + " | ".join(keep)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "damaged")
    os.makedirs(folder, exist_ok=True)
    doc = kml()
    image = bytes(range(256)) * 8
    kmz, places = archive([("doc.kml", doc, True), ("files/marca.png", image, False)])
    kmzd, placesd = archive([("doc.kml", doc, True), ("files/marca.png", image, False)], descriptors=True)
    local, data, packed = places[0]
    c0 = central_at(kmz, 0)
    made = {"kmz": kmz, "kmz_descritor": kmzd}
    made["kmz_descritor_largo"] = archive([("doc.kml", doc, True), ("files/marca.png", image, False)],
                                          descriptors=True, wide=True)[0]
    # A bit flipped in the deflated doc.kml at a quarter, a half and three quarters of its bytes.
    for part, at in (("1_4", packed // 4), ("1_2", packed // 2), ("3_4", packed * 3 // 4)):
        made["kmz_bit_deflate_" + part] = patched(kmz, [(data + at, None, 0x04)])
    # The first bit from the middle on whose flip makes the stream inflate past the declared size
    # (other codes, a longer text): the case a reader told by the size alone calls "too large".
    longer = next((at, bit) for at in range(packed // 2, packed) for bit in (1, 2, 4, 8, 16, 32, 64, 128)
                  if inflates_past(kmz[data:data + packed], at, bit, len(doc)))
    made["kmz_bit_deflate_mais_longo"] = patched(kmz, [(data + longer[0], None, longer[1])])
    made["kmz_bit_guardado"] = patched(kmz, [(places[1][1] + 100, None, 0x01)])
    made["kmz_crc_central"] = patched(kmz, [(c0 + 16, None, 0x01)])
    made["kmz_crc_local"] = patched(kmz, [(local + 14, None, 0x01)])
    made["kmz_tamanho_local"] = patched(kmz, [(local + 22, "<I", add32(kmz, local + 22, 1))])
    made["kmz_compactado_local"] = patched(kmz, [(local + 18, "<I", add32(kmz, local + 18, -1))])
    made["kmz_tamanho_mais_1"] = patched(kmz, [(local + 22, "<I", add32(kmz, local + 22, 1)),
                                               (c0 + 24, "<I", add32(kmz, c0 + 24, 1))])
    made["kmz_tamanho_menos_1"] = patched(kmz, [(local + 22, "<I", add32(kmz, local + 22, -1)),
                                                (c0 + 24, "<I", add32(kmz, c0 + 24, -1))])
    # The deflated stream ends 3 bytes before the size both headers give (a writer's padding).
    padded, p2 = archive([("doc.kml", doc, True), ("files/marca.png", image, False)])
    l2, d2, n2 = p2[0]
    grown = bytearray(padded[:d2 + n2] + bytes(3) + padded[d2 + n2:])
    struct.pack_into("<I", grown, l2 + 18, n2 + 3)
    dir_at = struct.unpack_from("<I", grown, len(grown) - 22 + 16)[0] + 3
    struct.pack_into("<I", grown, len(grown) - 22 + 16, dir_at)
    struct.pack_into("<I", grown, dir_at + 20, n2 + 3)
    second = central_at(bytes(grown), 1)
    struct.pack_into("<I", grown, second + 42, struct.unpack_from("<I", grown, second + 42)[0] + 3)
    made["kmz_fluxo_antes_do_fim"] = bytes(grown)
    made["kmz_cabecalho_local_fora"] = patched(kmz, [(c0 + 42, "<I", 5)])
    ld, dd, nd = placesd[0]
    made["kmz_descritor_crc"] = patched(kmzd, [(dd + nd + 4, None, 0x01)])
    made["kmz_descritor_tamanho"] = patched(kmzd, [(dd + nd + 12, "<I", add32(kmzd, dd + nd + 12, 1))])
    made["kmz_descritor_bit_deflate"] = patched(kmzd, [(dd + nd // 2, None, 0x04)])
    # Local headers that give their sizes in a ZIP64 extra field, whole and with the field's
    # compressed size one less than the directory's; one whose 0xFFFFFFFF has no field at all.
    z64, p64 = archive([("doc.kml", doc, True), ("files/marca.png", image, False)], zip64_local=True)
    made["kmz_zip64_local"] = z64
    made["kmz_zip64_local_compactado"] = patched(z64, [(p64[0][0] + 30 + 7 + 12, "<Q", p64[0][2] - 1)])
    made["kmz_zip64_local_sem_campo"] = patched(z64, [(p64[0][0] + 30 + 7, "<H", 0x9999)])
    # Empty members: a stored empty file, a folder and a deflated empty file (its stream 03 00).
    made["kmz_vazias"] = archive([("doc.kml", doc, True), ("vazio.txt", b"", False), ("files/", b"", False),
                                  ("vazio_deflate.txt", b"", True)])[0]
    ods = open(os.path.join(HERE, "archives", "libreoffice.ods"), "rb").read()
    made["ods"] = ods
    # content.xml of LibreOffice's ODS (deflated, with a data descriptor): a bit flipped in it.
    pos, k = central_at(ods, 0), 0
    while True:
        n, e, c = struct.unpack_from("<HHH", ods, pos + 28)
        if ods[pos + 46:pos + 46 + n] == b"content.xml":
            break
        pos += 46 + n + e + c
    lo = struct.unpack_from("<I", ods, pos + 42)[0]
    start = lo + 30 + sum(struct.unpack_from("<HH", ods, lo + 26))
    made["ods_bit_content"] = patched(ods, [(start + struct.unpack_from("<I", ods, pos + 20)[0] // 2, None, 0x04)])
    lines = []
    for name in sorted(made):
        path = os.path.join(folder, name + ("." + name.split("_")[0]))
        with open(path, "wb") as f:
            f.write(made[name])
        lines.append("%s\t%s\t%s" % (os.path.basename(path), unzip_says(path), sevenzip_says(path)))
    with open(os.path.join(folder, "peers.txt"), "w") as t:
        t.write("# archive\tunzip -tq (Info-ZIP 6.0)\t7z t (p7zip 16.02) (make_damaged.py)\n")
        t.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
