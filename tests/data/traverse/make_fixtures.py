#!/usr/bin/env python3
"""Writes the traverse field books of this folder (observation CSV, packed DMS angles).

Each book is made from true coordinates and heights: every sight's horizontal reading is the
true azimuth minus the station's circle orientation, its zenith angle and slope distance follow
from the true positions, instrument and target heights, and then fixed pseudo-random errors of a
few seconds and millimetres are added, so that the books do not close exactly. Plain Python, no
code of the program; the same seed always writes the same files.

    python3 make_fixtures.py
"""
import math
import random

rnd = random.Random(13133)


def packed(deg):
    """Degrees in [0, 360) as DDD.MMSSss (hundredths of seconds)."""
    total = round((deg % 360.0) * 360000.0)
    d, rest = divmod(total, 360000)
    m, s = divmod(rest, 6000)
    return "%d.%02d%04d" % (d % 360, m, s)


class Book:
    def __init__(self, points):
        self.points = points  # name -> (E, N, H)
        self.lines = ["estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo"]
        self.circle = {}

    def known(self, name, height=True):
        e, n, h = self.points[name]
        if height:
            self.lines.append("PC;%s;%.4f;%.4f;%.4f" % (name, e, n, h))
        else:
            self.lines.append("PC;%s;%.4f;%.4f" % (name, e, n))

    def azimuth(self, a, b):
        ea, na, _ = self.points[a]
        eb, nb, _ = self.points[b]
        az = math.degrees(math.atan2(eb - ea, nb - na)) % 360.0
        self.lines.append("AZ;%s;%s;%s" % (a, b, packed(az)))

    def sight(self, station, target, kind, hi=1.55, ht=1.60, desc="", err=True, zenith=True):
        if station not in self.circle:
            self.circle[station] = rnd.uniform(0, 360)
        es, ns, hs = self.points[station]
        et, nt, htrue = self.points[target]
        hd = math.hypot(et - es, nt - ns)
        az = math.degrees(math.atan2(et - es, nt - ns))
        dz = (htrue + ht) - (hs + hi)
        slope = math.hypot(hd, dz)
        zen = math.degrees(math.atan2(hd, dz))
        if err:
            az += rnd.uniform(-6, 6) / 3600.0
            zen += rnd.uniform(-6, 6) / 3600.0
            slope += rnd.uniform(-0.004, 0.004)
            hd += rnd.uniform(-0.004, 0.004)
        hz = packed(az - self.circle[station])
        if zenith:
            self.lines.append("%s;%s;%s;%s;%.4f;%.3f;%.3f;%s;%s" % (station, target, hz, packed(zen), slope, hi, ht, desc, kind))
        else:
            self.lines.append("%s;%s;%s;;%.4f;%.3f;%.3f;%s;%s" % (station, target, hz, hd, hi, ht, desc, kind))

    def side_shots(self, station, count, prefix):
        es, ns, hs = self.points[station]
        for k in range(count):
            name = "%s%d" % (prefix, k + 1)
            r, a = rnd.uniform(8, 60), rnd.uniform(0, 2 * math.pi)
            self.points[name] = (es + r * math.sin(a), ns + r * math.cos(a), hs + rnd.uniform(-3, 3))
            self.sight(station, name, "I", ht=rnd.choice([1.5, 1.8, 2.0]), desc="detalhe", zenith=(k != 1))

    def write(self, path):
        with open(path, "w", newline="\n") as f:
            f.write("\n".join(self.lines) + "\n")


def traverse(book, stations, backsight, foresight, shots=2):
    """Stations in order; the first backsights `backsight`, the last foresights `foresight`."""
    for i, s in enumerate(stations):
        back = stations[i - 1] if i > 0 else backsight
        fore = stations[i + 1] if i + 1 < len(stations) else foresight
        hi = round(rnd.uniform(1.45, 1.65), 3)
        if back is not None:
            book.sight(s, back, "R", hi=hi)
        if fore is not None:
            book.sight(s, fore, "V", hi=hi)
        book.side_shots(s, shots, "P" + s)


def polygon(names, centre, radius, base_height):
    pts = {}
    for k, n in enumerate(names):
        a = 2 * math.pi * k / len(names) + 0.3
        r = radius * (1 + 0.15 * math.sin(3 * a))
        pts[n] = (centre[0] + r * math.sin(a), centre[1] + r * math.cos(a), base_height + 4 * math.cos(2 * a))
    return pts


# Closed: E1 .. E5 and back to E1; E1 backsights E5 along a given azimuth.
pts = polygon(["E1", "E2", "E3", "E4", "E5"], (312400.0, 7412300.0), 120.0, 812.0)
b = Book(pts)
b.known("E1")
b.azimuth("E1", "E5")
traverse(b, ["E1", "E2", "E3", "E4", "E5"], "E5", "E1")
b.write("fechada.csv")

# Closed, oriented on an outside reference R; E1 also sights E5 for the angular closure.
pts = polygon(["F1", "F2", "F3", "F4"], (500100.0, 8800200.0), 90.0, 35.0)
pts["R"] = (500400.0, 8800600.0, 40.0)
b = Book(pts)
b.known("F1")
b.known("R", height=False)
b.sight("F1", "R", "R", hi=1.5, err=False)
b.sight("F1", "F2", "V", hi=1.5)
b.sight("F1", "F4", "I", hi=1.5)
b.side_shots("F1", 2, "PF1")
for i, s in enumerate(["F2", "F3", "F4"]):
    prev, nxt = ["F1", "F2", "F3"][i], ["F3", "F4", "F1"][i]
    b.sight(s, prev, "R", hi=1.5)
    b.sight(s, nxt, "V", hi=1.5)
    b.side_shots(s, 2, "P" + s)
b.write("fechada_re_externa.csv")

# Tied: from A (backsight R) to B (foresight C), all four known.
pts = {"R": (250000.0, 7500500.0, 700.0), "A": (250100.0, 7500300.0, 702.0)}
e, n, h = pts["A"]
for k, name in enumerate(["T1", "T2", "T3", "B"]):
    e += 130 + 20 * math.sin(k)
    n += 40 * math.cos(1.3 * k) - 15
    h += 1.5 * math.sin(k + 1)
    pts[name] = (e, n, h)
pts["C"] = (e + 200.0, n + 350.0, h)
b = Book(pts)
for name in ["R", "A", "B", "C"]:
    b.known(name, height=name in ("A", "B"))
traverse(b, ["A", "T1", "T2", "T3", "B"], "R", "C")
b.write("enquadrada.csv")

# Open, ending on a sight to the known point K (not a station).
pts = {"S": (400000.0, 7000000.0, 100.0), "Q": (399900.0, 7000150.0, 100.0),
       "U1": (400140.0, 7000060.0, 101.2), "U2": (400300.0, 7000020.0, 99.7), "K": (400420.0, 7000110.0, 98.9)}
b = Book(pts)
for name in ["S", "Q", "K"]:
    b.known(name, height=name != "Q")
traverse(b, ["S", "U1", "U2"], "Q", "K")
b.write("aberta_ponto_conhecido.csv")

# Open with no check: an azimuth to an unknown X, stations S, O1, O2 and their side shots.
pts = {"S": (600000.0, 9000000.0, 20.0), "X": (600050.0, 9000100.0, 21.0),
       "O1": (600080.0, 8999900.0, 22.0), "O2": (600190.0, 8999950.0, 23.5)}
b = Book(pts)
b.known("S")
b.azimuth("S", "X")
traverse(b, ["S", "O1", "O2"], "X", None, shots=3)
b.write("aberta.csv")
