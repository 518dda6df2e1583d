#!/usr/bin/env python3
"""Independent figures for the inquiry command tests: distance, angle, azimuth (DMS),
shoelace area and perimeter, circle and arc measures. Run: python3 expected.py"""
import math

def dms(rad):
    deg = math.degrees(rad) % 360.0
    d = int(deg)
    m = int((deg - d) * 60)
    s = round(((deg - d) * 60 - m) * 60, 1)
    if s >= 60.0:
        s -= 60.0; m += 1
    if m >= 60:
        m -= 60; d += 1
    return "%dd%02d'%04.1f\"" % (d % 360, m, s)

def dist(a, b):
    de, dn = b[0] - a[0], b[1] - a[1]
    d = math.hypot(de, dn)
    ang = math.degrees(math.atan2(dn, de)) % 360.0
    return "Distancia = %.4f   dE = %.4f   dN = %.4f   Angulo = %.4f graus   Azimute = %s" % (
        d, de, dn, ang, dms(math.atan2(de, dn)))

def shoelace(ring):
    s = 0.0
    for i in range(len(ring)):
        x1, y1 = ring[i]
        x2, y2 = ring[(i + 1) % len(ring)]
        s += x1 * y2 - x2 * y1
    return abs(s) / 2

def perimeter(ring):
    return sum(math.dist(ring[i], ring[(i + 1) % len(ring)]) for i in range(len(ring)))

for a, b in [((0, 0), (3, 4)), ((10, 10), (0, 10)), ((1, 1), (1, 1)),
             ((500000.5, 7400000.25), (500123.75, 7399876.5))]:
    print(dist(a, b))
for ring in [[(0, 0), (10, 0), (10, 10), (0, 10)], [(0, 0), (4, 0), (4, 3)],
             [(500000, 7400000), (500100, 7400000), (500100, 7400050), (500050, 7400080), (500000, 7400050)]]:
    a = shoelace(ring)
    print("Area = %.3f m2  (%.4f ha)   Perimetro = %.3f" % (a, a / 10000, perimeter(ring)))
open_pl = [(0, 0), (10, 0), (10, 10)]
a = shoelace(open_pl)
print("Area = %.3f m2  (%.4f ha)   Perimetro/Compr. = %.3f" % (a, a / 10000, perimeter(open_pl)))
a = math.pi * 4
print("Area = %.3f m2  (%.4f ha)   Perimetro/Compr. = %.3f" % (a, a / 10000, 2 * math.pi * 2))
print("Area = 0.000 m2  (0.0000 ha)   Perimetro/Compr. = %.3f" % (10 * math.pi / 2))
print("slope: dZ = %.3f   rampa = %.2f%%   dist. inclinada = %.4f" % (2.0, 10.0, math.hypot(20, 2)))
