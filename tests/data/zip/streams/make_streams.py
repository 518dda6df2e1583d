#!/usr/bin/env python3
"""Writes the deflate streams the inflater test reads (tests/exchange/zip/inflate_test.cpp), made
by python3's zlib so that the decoder is checked against an independent encoder:

  python3 make_streams.py          (in this folder)

sample.bin: 32000 bytes of text-like data (repeated words with numbers, then a stretch of
pseudo-random bytes); levelN.deflate (N = 0..9): raw deflate of sample.bin at that level (level
0 gives stored blocks, 1 mostly fixed-code blocks with matches, 6 and 9 dynamic blocks);
fixed.deflate: the strategy Z_FIXED (fixed codes only); huffman.deflate: Z_HUFFMAN_ONLY
(dynamic, literals only); rle.deflate: Z_RLE (distance 1 only) of the same sample; empty.deflate
of no bytes; sample.checksums.txt: its CRC-32 and Adler-32 by python3."""
import random
import zlib

words = ["estaca", "cota", "ponto", "marco", "vertice", "azimute", "distancia", "norte", "leste"]
rng = random.Random(74)
parts = []
while sum(len(p) for p in parts) < 24000:
    parts.append("%s %d.%03d;" % (rng.choice(words), rng.randrange(1000), rng.randrange(1000)))
data = "".join(parts).encode()[:24000] + bytes(rng.randrange(256) for _ in range(8000))
open("sample.bin", "wb").write(data)


def raw(level, strategy=zlib.Z_DEFAULT_STRATEGY, payload=data):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
    return c.compress(payload) + c.flush()


for level in range(10):
    open("level%d.deflate" % level, "wb").write(raw(level))
open("fixed.deflate", "wb").write(raw(6, zlib.Z_FIXED))
open("huffman.deflate", "wb").write(raw(6, zlib.Z_HUFFMAN_ONLY))
open("rle.deflate", "wb").write(raw(6, zlib.Z_RLE))
open("empty.deflate", "wb").write(raw(6, payload=b""))
with open("sample.checksums.txt", "w", newline="\n") as f:
    f.write("# python3 zlib.crc32 and zlib.adler32 of sample.bin, made by make_streams.py\n")
    f.write("CRC32 %08x\nADLER32 %08x\n" % (zlib.crc32(data) & 0xFFFFFFFF, zlib.adler32(data) & 0xFFFFFFFF))
