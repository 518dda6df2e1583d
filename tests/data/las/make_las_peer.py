#!/usr/bin/python3
# Writes two small LAS clouds straight from the ASPRS LAS 1.2 and 1.4 layouts (public header
# block, no variable-length records, point formats 1 and 6) and, beside each, the thinned points
# an independent numpy computation gives: cells of CELL metres from the header minimum, the
# lowest point of a cell (the first in file order among equal lowest) or the mean of its points,
# optionally of class 2 only; classes 7 and 18 are noise in a classified cloud. The tests read
# the clouds and compare with these tables.
import struct
import numpy as np

CELL = 2.5

def header(minor, fmt, reclen, count, scale, offset, mins, maxs):
    size = 375 if minor >= 4 else 227
    h = bytearray(size)
    h[0:4] = b"LASF"
    h[24], h[25] = 1, minor
    h[26:58] = b"peer generator".ljust(32, b"\0")
    struct.pack_into("<HIIBHI", h, 94, size, size, 0, fmt, reclen, 0 if minor >= 4 else count)
    struct.pack_into("<3d3d", h, 131, *scale, *offset)
    struct.pack_into("<6d", h, 179, maxs[0], mins[0], maxs[1], mins[1], maxs[2], mins[2])
    if minor >= 4:
        struct.pack_into("<Q", h, 247, count)
    return bytes(h)

def cloud(seed, n):
    rng = np.random.default_rng(seed)
    X = rng.integers(0, 4000, n, dtype=np.int64)  # 0 .. 40 m at 1 cm
    Y = rng.integers(0, 3000, n, dtype=np.int64)
    Z = rng.integers(-500, 500, n, dtype=np.int64) // 10 * 10  # equal lowest Z happens
    C = rng.choice(np.array([1, 2, 2, 2, 3, 5, 7, 18]), n)
    return X, Y, Z, C

def write(name, minor, fmt, seed, n):
    X, Y, Z, C = cloud(seed, n)
    scale, offset = (0.01, 0.01, 0.01), (350000.0, 7450000.0, 600.0)
    x = X * scale[0] + offset[0]
    y = Y * scale[1] + offset[1]
    z = Z * scale[2] + offset[2]
    reclen = 28 if fmt == 1 else 30
    mins, maxs = (x.min(), y.min(), z.min()), (x.max(), y.max(), z.max())
    out = bytearray(header(minor, fmt, reclen, n, scale, offset, mins, maxs))
    for i in range(n):
        r = bytearray(reclen)
        struct.pack_into("<3i", r, 0, int(X[i]), int(Y[i]), int(Z[i]))
        if fmt == 1:
            r[14] = 0x09
            r[15] = int(C[i]) | 0x20  # the key-point flag above the class
        else:
            r[14] = 0x11
            r[16] = int(C[i])
        out += r
    open(name + ".las", "wb").write(out)

    with open(name + "_numpy.tsv", "w") as t:
        for ground, average in ((False, False), (False, True), (True, False), (True, True)):
            keep = (C == 2) if ground else ~np.isin(C, (7, 18))
            idx = np.nonzero(keep)[0]
            cx = np.floor((x[idx] - mins[0]) / CELL).astype(np.int64)
            cy = np.floor((y[idx] - mins[1]) / CELL).astype(np.int64)
            cells, inverse = np.unique(np.stack([cx, cy], 1), axis=0, return_inverse=True)
            inverse = inverse.ravel()
            if average:
                cnt = np.bincount(inverse)
                px = np.bincount(inverse, x[idx]) / cnt
                py = np.bincount(inverse, y[idx]) / cnt
                pz = np.bincount(inverse, z[idx]) / cnt
            else:
                order = np.lexsort((idx, z[idx], inverse))  # by cell, then Z, then file order
                first = order[np.unique(inverse[order], return_index=True)[1]]
                px, py, pz = x[idx][first], y[idx][first], z[idx][first]
            o = np.lexsort((px, py))
            t.write("mode %d %d %d\n" % (ground, average, len(o)))
            for k in o:
                t.write("%.10f %.10f %.10f\n" % (px[k], py[k], pz[k]))

write("peer_f1_v12", 2, 1, 7, 1500)
write("peer_f6_v14", 4, 6, 11, 1500)
