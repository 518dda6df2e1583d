#!/usr/bin/python3
# Writes mass_haul.numpy.txt: mass-haul ordinates, compensation segments, moments and mean haul
# distances of a few station-volume lists, computed with numpy on its own (cumulative sums, the
# balance points by linear interpolation, trapezoidal moments of |ordinate| between them).
# Run: /usr/bin/python3 make_mass_haul.py [output]
import sys
import numpy as np

def mass_haul(st, cut, fill, k):
    o = np.cumsum(cut - k * fill)
    xs, ys = [st[0]], [0.0]
    if abs(o[0]) > 1e-12:
        xs.append(st[0]); ys.append(o[0])
    for i in range(1, len(st)):
        a, b = o[i - 1], o[i]
        if a * b < 0:
            xs.append(st[i - 1] + a / (a - b) * (st[i] - st[i - 1])); ys.append(0.0)
        xs.append(st[i]); ys.append(b)
    xs, ys = np.array(xs), np.array(ys)
    zero = np.abs(ys) <= 1e-12
    segs = []
    i = 0
    n = len(xs)
    while i < n - 1:
        # skip runs on the balance line
        if zero[i] and zero[i + 1]:
            i += 1
            continue
        j = i + 1
        while j < n - 1 and not zero[j]:
            j += 1
        x, y = xs[i:j + 1], np.abs(ys[i:j + 1])
        moment = float(np.sum((y[1:] + y[:-1]) / 2 * np.diff(x)))
        vol = float(y.max())
        fwd = 1 if ys[i] + ys[i + 1] > 0 else 0
        if vol > 1e-9:
            segs.append((xs[i], xs[j], vol, moment, moment / vol if vol > 0 else 0.0, fwd))
        i = j
    return o, segs

def main():
    out = open(sys.argv[1] if len(sys.argv) > 1 else "mass_haul.numpy.txt", "w")
    out.write("# made by make_mass_haul.py with numpy " + np.__version__ + "\n")
    rng = np.random.default_rng(84)
    cases = []
    for k, n in ((1.0, 12), (1.25, 30), (0.9, 50)):
        st = np.arange(n) * 20.0
        cut = np.round(rng.uniform(0, 400, n) * (rng.uniform(0, 1, n) < 0.6), 3)
        fill = np.round(rng.uniform(0, 400, n) * (rng.uniform(0, 1, n) < 0.6), 3)
        cut[0] = fill[0] = 0
        cases.append((k, st, cut, fill))
    for k, st, cut, fill in cases:
        out.write("case %r\n" % k)
        for s, c, f in zip(st, cut, fill):
            out.write("row %r %r %r\n" % (float(s), float(c), float(f)))
        o, segs = mass_haul(st, cut, fill, k)
        out.write("ordinates " + " ".join("%.9f" % v for v in o) + "\n")
        out.write("segments %d\n" % len(segs))
        for s in segs:
            out.write("segment %.9f %.9f %.9f %.9f %.9f %d\n" % s)
    out.close()

main()
