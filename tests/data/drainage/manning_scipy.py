#!/usr/bin/python3
"""Uniform flow in the eight drainage section types, computed apart from the program with SciPy.

Each case gives a section (type t, diameter D, width b, height h, side slope z), Manning's n, the
slope S and a discharge Q (m3/s). The wetted geometry is written here from the textbook formulas,
the normal depth is the root of Manning's equation found by scipy.optimize.brentq, the velocity is
Q over the wetted area at that depth, and the capacity is Manning's discharge at the fill limit
(yD = 0.85 of the height of a closed section, yO = 0.8 of an open one).

    /usr/bin/python3 manning_scipy.py > manning_scipy.tsv

Columns: case, t, D, b, h, z, n, S, Q, depth, velocity, capacity (metres, seconds).

After the sections come the reaches of the golden networks of the calculation tests, one row each
(case "network/label"). Their flows are worked out here by the accumulated rational method: the
IDF curve i = K T^a / (t + b)^c (K 5726.64, a 0.159, b 41, c 1.041, T 10 years) at the reach's
time of concentration, the largest of 10 min and the times at the ends of the reaches entering it,
each reach adding its length over its flow velocity (at least 0.05 m/s); Q = sum(C A) i / 360 in
m3/s with A in hectares. The slopes are those the network's terrain and cover give by hand, and a
pipe of the sizing case takes the first diameter of the catalogue that carries its flow at 0.85
of its height.
"""
import math

from scipy.optimize import brentq

# t: 0 trapezoidal ditch, 1 triangular ditch, 2 half-pipe, 3 open channel, 4 covered channel,
# 5 box culvert, 6 pipe, 7 gutter (one sloped side, one vertical kerb).
CASES = [
    ("trapezio", 0, 0.0, 0.5, 0.4, 1.0, 0.030, 0.010, 0.080),
    ("trapezio_largo", 0, 0.0, 1.2, 1.0, 1.5, 0.025, 0.002, 0.900),
    ("triangulo", 1, 0.0, 0.0, 0.3, 2.0, 0.030, 0.020, 0.030),
    ("meia_cana", 2, 0.4, 0.0, 0.0, 1.0, 0.015, 0.010, 0.050),
    ("meia_cana_cheia", 2, 0.8, 0.0, 0.0, 1.0, 0.015, 0.005, 0.300),
    ("canaleta", 3, 0.0, 0.4, 0.4, 1.0, 0.015, 0.008, 0.120),
    ("canaleta_fechada", 4, 0.0, 0.6, 0.5, 1.0, 0.015, 0.005, 0.250),
    ("galeria", 5, 0.0, 2.0, 1.5, 1.0, 0.015, 0.003, 4.000),
    ("tubo_d40", 6, 0.4, 0.0, 0.0, 1.0, 0.013, 0.010, 0.080),
    ("tubo_d60_raso", 6, 0.6, 0.0, 0.0, 1.0, 0.013, 0.005, 0.020),
    ("tubo_d150", 6, 1.5, 0.0, 0.0, 1.0, 0.015, 0.002, 2.500),
    ("sarjeta", 7, 0.0, 0.0, 0.15, 12.5, 0.016, 0.010, 0.060),
]


def segment(diameter, y):
    theta = 2.0 * math.acos(max(-1.0, min(1.0, 1.0 - 2.0 * y / diameter)))
    return diameter ** 2 / 8.0 * (theta - math.sin(theta)), diameter * theta / 2.0


def wetted(t, D, b, h, z, y):
    """Area and perimeter at depth y."""
    if t == 0:
        return (b + z * y) * y, b + 2.0 * y * math.sqrt(1.0 + z * z)
    if t == 1:
        return z * y * y, 2.0 * y * math.sqrt(1.0 + z * z)
    if t == 2:
        return segment(D, min(y, D / 2.0))
    if t == 3:
        return b * y, b + 2.0 * y
    if t in (4, 5):
        y = min(y, h)
        return b * y, b + 2.0 * y + (b if y >= h - 1e-9 else 0.0)
    if t == 6:
        return segment(D, min(y, D))
    return z * y * y / 2.0, y + y * math.sqrt(1.0 + z * z)


def manning(t, D, b, h, z, n, S, y):
    area, perimeter = wetted(t, D, b, h, z, y)
    return area * (area / perimeter) ** (2.0 / 3.0) * math.sqrt(S) / n


def full_depth(t, D, h):
    return D if t == 6 else D / 2.0 if t == 2 else h


def uniform_flow(t, D, b, h, z, n, S, Q):
    """Normal depth, velocity and capacity at the fill limit."""
    H = full_depth(t, D, h)
    top = 0.938 * D if t == 6 else 0.5 * D if t == 2 else 0.999 * h if t in (4, 5) else h
    y = brentq(lambda v: manning(t, D, b, h, z, n, S, v) - Q, 1e-12, top, xtol=1e-15, rtol=1e-15, maxiter=500)
    area, _ = wetted(t, D, b, h, z, min(y, H))
    fill = 0.85 if t in (4, 5, 6) else 0.8
    return y, Q / area, manning(t, D, b, h, z, n, S, fill * H)


def row(name, t, D, b, h, z, n, S, Q):
    y, v, capacity = uniform_flow(t, D, b, h, z, n, S, Q)
    print("\t".join([name] + [repr(x) for x in (t, D, b, h, z, n, S, Q)] + ["%.12e" % x for x in (y, v, capacity)]))


print("case\tt\tD\tb\th\tz\tn\tS\tQ\tdepth\tvelocity\tcapacity")
for case in CASES:
    row(*case)

PIPES = [0.30, 0.40, 0.50, 0.60, 0.70, 0.80, 0.90, 1.00, 1.10, 1.20, 1.50, 1.75, 2.00]


def intensity(minutes):
    return 5726.64 * 10.0 ** 0.159 / (minutes + 41.0) ** 1.041


# Pipes of concrete (n 0.013), runoff coefficient 0.7, in calculation order: label, the reaches
# entering its upstream end (positions in the list), own area (ha), length and slope (m, m/m), D.
NETWORKS = {
    "tubo_unico": [("T-01", [], 1.0, 50.0, 0.02, 0.6)],
    "geratriz": [("T-01", [], 0.1, 40.0, 0.005, 0.4), ("T-02", [0], 0.1, 40.0, 0.005, 0.6)],
    "cota_relativa": [("T-01", [], 0.2, 30.0, 0.01, 0.6), ("T-02", [0], 0.2, 30.0, 0.01, 0.6)],
    "duas_saidas": [("T-01", [], 1.0, 10.0, 0.02, 0.6), ("T-02", [0], 0.0, 10.0, 0.02, 0.6),
                    ("T-03", [0], 0.0, 10.0, 0.005, 0.6)],
    "d30_d50": [("T-01", [], 1.1, 30.0, 0.01, 0.3)],
}

for network, reaches in NETWORKS.items():
    done = []
    for label, ups, area, length, slope, D in reaches:
        ca = 0.7 * area + sum(done[k]["ca"] for k in ups)
        tc = max([10.0] + [done[k]["tc_out"] for k in ups])
        Q = ca * intensity(tc) / 360.0
        if network == "d30_d50":
            D = max(D, 0.4)  # the smallest pipe of the network's criteria
            while Q > manning(6, D, 0.0, 0.0, 1.0, 0.013, slope, 0.85 * D):
                D = next(d for d in PIPES if d > D + 1e-9)
        y, v, capacity = uniform_flow(6, D, 0.0, 0.0, 1.0, 0.013, slope, Q)
        wet, _ = wetted(6, D, 0, 0, 1, max(1e-9, min(D, y)))
        travel = max(0.05, Q / wet)
        done.append({"ca": ca, "tc_out": tc + length / travel / 60.0})
        row(network + "/" + label, 6, D, 0.0, 0.0, 1.0, 0.013, slope, Q)
