#!/usr/bin/env python3
"""Writes the LandXML alignment fixtures of good/ and the table of what they must give.

Each alignment is built from its circle (centre, radius, where the curve starts and ends) and the
lengths of the clothoids that enter and leave it; the clothoids are integrated numerically
(Simpson, 20,000 steps), so every point of the files comes from this script and not from the
program that reads them. The table lists, per alignment, the tangent polygon the reader must
find (PI coordinates, radius, entering spiral length) and the key points of the curve.

    python3 tests/data/landxml/make_fixtures.py      (rewrites good/arcs_spirals.xml and
                                                      good/arcs_spirals_expected.txt)
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def clothoid(s, a2, steps=20000):
    """Local coordinates of the point at arc length s of a clothoid with parameter A^2 = a2."""
    if s <= 0:
        return 0.0, 0.0
    h = s / steps
    sx = sy = 0.0
    for j in range(steps + 1):
        t = j * h
        w = 1 if j in (0, steps) else (4 if j % 2 else 2)
        th = t * t / (2 * a2)
        sx += w * math.cos(th)
        sy += w * math.sin(th)
    return sx * h / 3, sy * h / 3


def rot(v, a):
    c, s = math.cos(a), math.sin(a)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def add(p, q, k=1.0):
    return (p[0] + k * q[0], p[1] + k * q[1])


def meet(p, d, q, e):
    c = d[0] * e[1] - d[1] * e[0]
    t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / c
    return add(p, d, t)


def unit(a):
    return (math.cos(a), math.sin(a))


def build(name, centre, radius, a_sc, a_cs, l_in, l_out, ccw, lead, tail, sta_start):
    """The elements of Line, Spiral, Curve, Spiral, Line around one circle.

    a_sc, a_cs: polar angles (degrees) of the spiral-to-curve and curve-to-spiral points seen from
    the centre; ccw: the direction of travel. Returns the element texts and the expected row."""
    sign = 1 if ccw else -1
    sc = add(centre, unit(math.radians(a_sc)), radius)
    cs = add(centre, unit(math.radians(a_cs)), radius)
    d_sc = math.radians(a_sc) + sign * math.pi / 2  # direction of travel at SC
    d_cs = math.radians(a_cs) + sign * math.pi / 2
    th_in, th_out = l_in / (2 * radius), l_out / (2 * radius)
    d_in, d_out = d_sc - sign * th_in, d_cs + sign * th_out
    # Entering clothoid, measured from TS along the incoming tangent, turning with the curve.
    xi, yi = clothoid(l_in, radius * l_in) if l_in > 0 else (0.0, 0.0)
    ts = add(sc, rot((xi, sign * yi), d_in), -1)
    # Leaving clothoid, measured back from ST against the outgoing tangent, turning the other way.
    xo, yo = clothoid(l_out, radius * l_out) if l_out > 0 else (0.0, 0.0)
    st = add(cs, rot((xo, -sign * yo), d_out + math.pi), -1)
    pi = meet(ts, unit(d_in), st, unit(d_out))
    start = add(ts, unit(d_in), -lead)
    end = add(st, unit(d_out), tail)

    def ne(p):
        return "%.6f %.6f" % (p[1], p[0])

    rotation = "ccw" if ccw else "cw"
    els = ['<Line><Start>%s</Start><End>%s</End></Line>' % (ne(start), ne(ts))]
    if l_in > 0:
        spi = meet(ts, unit(d_in), sc, unit(d_sc))
        els.append('<Spiral length="%.6f" radiusStart="INF" radiusEnd="%.6f" rot="%s" spiType="clothoid">'
                   '<Start>%s</Start><PI>%s</PI><End>%s</End></Spiral>' % (l_in, radius, rotation, ne(ts), ne(spi), ne(sc)))
    sweep = (math.radians(a_cs) - math.radians(a_sc)) * sign % (2 * math.pi)
    els.append('<Curve rot="%s" radius="%.6f" length="%.6f"><Start>%s</Start><Center>%s</Center><End>%s</End></Curve>'
               % (rotation, radius, radius * sweep, ne(sc), ne(centre), ne(cs)))
    if l_out > 0:
        spo = meet(cs, unit(d_cs), st, unit(d_out))
        els.append('<Spiral length="%.6f" radiusStart="%.6f" radiusEnd="INF" rot="%s" spiType="clothoid">'
                   '<Start>%s</Start><PI>%s</PI><End>%s</End></Spiral>' % (l_out, radius, rotation, ne(cs), ne(spo), ne(st)))
    els.append('<Line><Start>%s</Start><End>%s</End></Line>' % (ne(st), ne(end)))
    xml = ('    <Alignment name="%s" length="0" staStart="%.4f">\n      <CoordGeom>\n        %s\n'
           '      </CoordGeom>\n    </Alignment>\n') % (name, sta_start, "\n        ".join(els))
    rows = ["%s 0 %.6f %.6f 0 0" % (name, start[0], start[1]),
            "%s 1 %.6f %.6f %.6f %.6f" % (name, pi[0], pi[1], radius, l_in),
            "%s 2 %.6f %.6f 0 0" % (name, end[0], end[1])]
    points = ["%s TS %.6f %.6f" % (name, ts[0], ts[1]), "%s SC %.6f %.6f" % (name, sc[0], sc[1]),
              "%s CS %.6f %.6f" % (name, cs[0], cs[1]), "%s ST %.6f %.6f" % (name, st[0], st[1])]
    return xml, rows, points, l_out


def main():
    cases = [
        # name, centre (E, N), radius, polar angles of SC and CS, spiral lengths, ccw, tangents, start station
        # (the leaving tangent is longer than the curve's tangent length, as an alignment needs: a
        # curve may use only half of the tangent it shares with the next one)
        ("ESPIRAL", (312500.0, 7412300.0), 300.0, 250.0, 320.0, 60.0, 60.0, True, 120.0, 400.0, 1000.0),
        ("DIREITA", (313000.0, 7411800.0), 450.0, 140.0, 95.0, 80.0, 80.0, False, 200.0, 400.0, 0.0),
        ("ARCO", (311800.0, 7413000.0), 200.0, 200.0, 260.0, 0.0, 0.0, True, 80.0, 400.0, 0.0),
        ("ASSIMETRICO", (314000.0, 7412000.0), 350.0, 230.0, 300.0, 50.0, 90.0, True, 150.0, 400.0, 0.0),
    ]
    body, rows, points, notes = [], [], [], []
    for c in cases:
        xml, r, p, l_out = build(*c)
        body.append(xml)
        rows += r
        points += p
        if abs(l_out - c[5]) > 1e-9:
            notes.append("%s 1 %.6f %.6f" % (c[0], c[5], l_out))
    with open(os.path.join(HERE, "good", "arcs_spirals.xml"), "w", newline="\n") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write('<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2" date="2024-01-01" time="00:00:00">\n')
        f.write('  <Units><Metric areaUnit="squareMeter" linearUnit="meter" volumeUnit="cubicMeter" '
                'temperatureUnit="celsius" pressureUnit="milliBars"/></Units>\n')
        f.write('  <Alignments name="Fixture">\n')
        f.write("".join(body))
        f.write('  </Alignments>\n</LandXML>\n')
    with open(os.path.join(HERE, "good", "arcs_spirals_expected.txt"), "w", newline="\n") as f:
        f.write("# made by make_fixtures.py: the tangent polygon of each alignment of arcs_spirals.xml\n")
        f.write("# pi <alignment> <index> <easting> <northing> <radius> <entering spiral length>\n")
        for r in rows:
            f.write("pi " + r + "\n")
        f.write("# key <alignment> <TS|SC|CS|ST> <easting> <northing>: the curve's own points\n")
        for p in points:
            f.write("key " + p + "\n")
        f.write("# asym <alignment> <pi index> <entering length> <leaving length>\n")
        for n in notes:
            f.write("asym " + n + "\n")


if __name__ == "__main__":
    main()
