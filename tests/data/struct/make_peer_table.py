#!/usr/bin/env python3
"""Recomputes the worked examples of the norm formulas and the structural designs independently.

Written from the formulas of NBR 6118, NBR 11682 and the road-design tables, not from the
program: the roots (the steepest safe slope, the neutral axis and the steel of a column) are
found with SciPy's brentq (Debian python3-scipy) instead of the program's bisections. Each row is
key, value and the decimals the program prints it with; a row with decimals -1 is a root that
the program must match within 1e-6.

    /usr/bin/python3 make_peer_table.py > peer_struct.tsv
"""
import math

from scipy.optimize import brentq

rows = []


def row(key, value, decimals):
    rows.append((key, value, decimals))


# Road geometry at 70 km/h, 8 %, friction 0.15 of the table.
rmin = 70 ** 2 / (127 * (0.08 + 0.15))
row("rmin", rmin, 2)
row("e500", 8 * (2 * rmin / 500 - rmin ** 2 / 500 ** 2), 2)


def fs(c, phi, gamma, z, beta, ru=0.0):
    z = max(z, 0.1)
    return (1 - ru / math.cos(beta) ** 2) * math.tan(math.radians(phi)) / math.tan(beta) + c / (
        z * gamma * math.sin(beta) * math.cos(beta))


row("fs_cut_1", fs(15, 30, 18, 1, math.pi / 4), 2)
row("fs_cut_25", fs(15, 30, 18, 2.5, math.pi / 4), 2)
row("fs_fill_25", fs(15, 30, 19, 2.5, math.pi / 4), 2)
row("fs_30_30", fs(0, 30, 18, 3, math.pi / 6), 2)
# The ratio n (H per 1 V) where the cut at 2.5 m reaches 1.4.
row("safe_ratio_cut", brentq(lambda n: fs(15, 30, 18, 2.5, math.atan(1 / n)) - 1.4, 1, 20, xtol=1e-14), -1)

fcd = 2.5 / 1.4
fyd = 50 / 1.15


def beam(b, h, dp, mk):
    d = h - dp
    m = 1.4 * mk * 100
    # 0.68 b fcd x (d - 0.4 x) = M, the smaller root
    f = lambda x: 0.68 * b * fcd * x * (d - 0.4 * x) - m
    x = brentq(f, 1e-9, 1.25 * d) if f(1.25 * d) > 0 else math.inf  # beyond the block's moment
    if x <= 0.45 * d:
        return x, m / (fyd * (d - 0.4 * x)), 0.0, None
    xl = 0.45 * d
    ml = 0.68 * b * fcd * xl * (d - 0.4 * xl)
    sig = min(21000 * 0.0035 * (xl - dp) / xl, fyd)
    return x, ml / (fyd * (d - 0.4 * xl)) + (m - ml) / (fyd * (d - dp)), (m - ml) / (sig * (d - dp)), ml


x, As, _, _ = beam(20, 50, 4, 60)
row("beam1_x", x, 2)
row("beam1_xd", x / 46, 3)
row("beam1_as", As, 2)
d = 46
row("beam1_vrd2", 0.27 * (1 - 25 / 250) * fcd * 20 * d, 1)
fctm = 0.3 * 25 ** (2 / 3)
row("beam1_vc", 0.6 * 0.7 * fctm / 1.4 / 10 * 20 * d, 1)
row("beam1_aswmin", 0.2 * fctm / 500 * 20 * 100, 2)
ecs = 5600 * math.sqrt(25) * (0.8 + 0.2 * 25 / 80) / 10
lc = 500.0
q = 8 * 6000 / lc ** 2
row("beam1_defl", 10 * 5 * q * lc ** 4 / (384 * ecs * 20 * 50 ** 3 / 12), 1)
_, As, Ast, ml = beam(20, 40, 4, 150)
row("beam2_mlim", ml / 100, 2)
row("beam2_as", As, 2)
row("beam2_ast", Ast, 2)


def section(bw, hd, dp, As, x):
    dd = hd - dp
    y = min(0.8 * x, hd)
    nc = 0.85 * fcd * bw * y
    n, m = nc, nc * (hd / 2 - y / 2)
    for di in (dp, dd):
        if x <= 0.259 * dd:
            e = 0.01 * (x - di) / (dd - x)
        elif x <= hd:
            e = 0.0035 * (x - di) / x
        else:
            e = 0.002 * (x - di) / (x - 3 * hd / 7)
        s = max(-fyd, min(fyd, 21000 * e))
        n += s * As / 2
        m += s * As / 2 * (hd / 2 - di)
    return n, m


def capacity(bw, hd, dp, As, nd):
    x = brentq(lambda x: section(bw, hd, dp, As, x)[0] - nd, 1e-4 * hd, 60 * hd, xtol=1e-13)
    return section(bw, hd, dp, As, x)[1]


# Column 20 x 40, Nk 500, buckling 3 m: direction b (hd 20).
nd = 700.0
nu = nd / (800 * fcd)
row("col_nu", nu, 3)
e2 = (300 ** 2 / 10) * 0.005 / (max(nu + 0.5, 1) * 20)
mtot = (1.5 + 0.03 * 20) * nd + nd * e2
row("col_e2", e2, 2)
row("col_mdtot", mtot / 100, 2)
row("col_as_b", brentq(lambda a: capacity(40, 20, 4, a, nd) - mtot, 0, 64, xtol=1e-13), -1)

# Footing 20 x 40, Nk 500, 200 kPa.
area = 1.05 * 500 / 200
az = 0.2
Bm = (math.sqrt(az ** 2 + 4 * area) - az) / 2
A = max(60, 5 * math.ceil(100 * (Bm + az) / 5 - 1e-9))
B = max(40, 5 * math.ceil(100 * Bm / 5 - 1e-9))
h = 5 * math.ceil(max(25, (A - 40) / 3, (B - 20) / 3) / 5 - 1e-9)
dd = h - 5
row("foot_area", area, 3)
row("foot_A", A, 0)
row("foot_B", B, 0)
row("foot_stress", 1.05 * 500 / (A * B / 1e4), 1)
tx = nd * (A - 40) / (8 * dd)
row("foot_tx", tx, 1)
row("foot_asA", tx / fyd, 2)
row("foot_minA", 0.0015 * B * h, 2)
row("foot_minB", 0.0015 * A * h, 2)
row("foot_tsd", 10 * nd / (2 * 60 * dd), 2)
row("foot_trd2", 10 * 0.27 * 0.9 * fcd, 2)
row("foot_vol", A * B * h / 1e6, 3)


def slab(lx, ly):
    p = 1.5 + 2.5 + 2
    r = ly / lx
    if r > 2:
        return p, 1, p * lx ** 2 / 8, 0
    kx = ly ** 4 / (ly ** 4 + lx ** 4)
    return p, kx, p * kx * lx ** 2 / 8 * (1 - 5 / 6 * kx / r ** 2), p * (1 - kx) * ly ** 2 / 8 * (
        1 - 5 / 6 * (1 - kx) * r ** 2)


p, kx, mx, my = slab(4, 5)
row("slab_p", p, 2)
row("slab_kx", kx, 3)
row("slab_mx", mx, 2)
row("slab_my", my, 2)


def strip(d, md):
    x = brentq(lambda x: 0.68 * 100 * fcd * x * (d - 0.4 * x) - md, 0, 1.25 * d)
    return md / (fyd * (d - 0.4 * x))


row("slab_asx", strip(7.5, 1.4 * mx * 100), 2)
row("slab_asy", strip(6.5, 1.4 * my * 100), 2)
ecs = 5600 * 5 * (0.8 + 0.2 * 25 / 80) * 1000
d0 = (2.5 + 1.5 + 0.6) * 5 * kx * 4 ** 4 / (384 * ecs * 0.1 ** 3 / 12) * 1000
row("slab_d0", d0, 1)
row("slab_dinf", 2.5 * d0, 1)
p, kx, mx, my = slab(2, 5)
row("slab1_mx", mx, 2)

# Caisson Nk 800, 300 kPa, 5 MPa, 80 cm minimum, 6 m deep.
S = math.sqrt(4 * 800 / (math.pi * 5000)) * 100
V = math.sqrt(4 * 800 / (math.pi * 300)) * 100
D = 5 * math.ceil(V / 5 - 1e-9)
H = 5 * math.ceil(0.866 * (D - 80) / 5 - 1e-9)
rs, rb = 0.4, D / 200
base = math.pi * H / 100 * (rs * rs + rs * rb + rb * rb) / 3 + math.pi * rb * rb * 0.2
shaft = math.pi * rs * rs * (6 - H / 100 - 0.2)
row("cais_S", S, 1)
row("cais_V", V, 1)
row("cais_stress", 800 / (math.pi * D * D / 4 / 1e4), 1)
row("cais_H", H, 0)
row("cais_shaft", shaft, 2)
row("cais_base", base, 2)
row("cais_total", shaft + base, 2)
row("cais_bars", max(6, math.ceil(0.005 * math.pi * 80 ** 2 / 4 / (math.pi * 12.5 ** 2 / 400))), 0)

print("# key\tvalue\tdecimals (python3-scipy, see make_peer_table.py)")
for k, v, dec in rows:
    print(f"{k}\t{v:.12f}\t{dec}")
