#!/usr/bin/env python3
"""Writes the damaged images of broken/ from nothing but Python's standard library (and, for the
JPEG ones, good/gray_17x9.jpg). Run from this folder: python3 make_broken.py"""
import struct
import zlib


def chunk(kind, data, length=None):
    n = len(data) if length is None else length
    return struct.pack(">I", n) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, idat, color=6, depth=8):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + idat + chunk(b"IEND", b"")


def segments(jpeg):
    """(marker, whole segment bytes) up to the first scan; then ('rest', everything after)."""
    out, pos = [], 2
    while True:
        m = jpeg[pos + 1]
        length = struct.unpack(">H", jpeg[pos + 2:pos + 4])[0]
        if m == 0xDA:
            out.append(("rest", jpeg[pos:]))
            return out
        out.append((m, jpeg[pos:pos + 2 + length]))
        pos += 2 + length


def write(name, data):
    with open("broken/" + name, "wb") as f:
        f.write(data)


# 9 bytes: SOI, then a DHT whose first two code counts are 255 (510 codes); the rest is missing.
write("dht_counts_9_bytes.jpg", bytes([0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00, 0xFF, 0xFF]))

# A complete DHT of 510 codes (255 of 15 bits and 255 of 16 bits: valid code lengths, too many).
counts = bytes(14) + bytes([255, 255])
body = bytes([0x00]) + counts + bytes(510)
write("dht_counts_full.jpg", b"\xFF\xD8\xFF\xC4" + struct.pack(">H", 2 + len(body)) + body + b"\xFF\xD9")

# 20000 x 20000 RGBA stated, a few bytes of data: the decoder would reserve 1.6 GB to inflate.
write("png_huge_dimensions.png", png(20000, 20000, chunk(b"IDAT", zlib.compress(bytes(64)))))

# 8000 x 8000 (within the pixel cap) but nowhere near enough data to fill it.
write("png_dimensions_unbacked.png", png(8000, 8000, chunk(b"IDAT", zlib.compress(bytes(64)))))

# A 1 x 1 image whose IDAT states 2 GiB - 16 bytes: the decoder grows its buffer to that first.
tiny = zlib.compress(b"\x00\x00\x00\x00\xff")
write("png_chunk_length_huge.png",
      png(1, 1, chunk(b"IDAT", tiny, length=0x7FFFFFF0))[:-12])

# The good 4 x 2 PNG cut in half.
with open("good/rgba_4x2.png", "rb") as f:
    good_png = f.read()
write("png_truncated.png", good_png[:len(good_png) // 2])

with open("good/gray_17x9.jpg", "rb") as f:
    gray = f.read()
parts = segments(gray)

# The scan refers to Huffman tables no DHT defined.
write("jpeg_undefined_huffman.jpg",
      b"\xFF\xD8" + b"".join(s for m, s in parts if m != 0xC4))

# A frame and its tables but no scan: the decoder would hand out its buffers unwritten.
write("jpeg_no_scan.jpg",
      b"\xFF\xD8" + b"".join(s for m, s in parts if m != "rest") + b"\xFF\xD9")


def with_size(width, height):
    out = b"\xFF\xD8"
    for m, s in parts:
        if m in (0xC0, 0xC1, 0xC2):
            s = s[:5] + struct.pack(">HH", height, width) + s[9:]
        out += s
    return out


# The frame patched to 8000 x 8000: 1,000,000 blocks stated, about a hundred coded.
write("jpeg_dimensions_unbacked.jpg", with_size(8000, 8000))
# The frame patched to 65000 x 65000: beyond the pixel cap.
write("jpeg_huge_dimensions.jpg", with_size(65000, 65000))

write("not_an_image.txt", b"point;north;east\n")
