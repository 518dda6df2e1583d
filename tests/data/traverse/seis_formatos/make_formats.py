#!/usr/bin/env python3
"""Writes two traverses as field books in each of the six formats the program reads.

From true coordinates every sight gets its horizontal reading, zenith angle and slope distance,
with fixed pseudo-random errors of a few seconds and millimetres, rounded to whole seconds and
millimetres so that every format can carry them exactly (JobXML as decimal degrees with ten
decimals). Each station sights its backsight first, then the next station, then its side shot
"poste"; the known points are given ahead of the observations. No book flags a foresight: the
CSV's tipo column holds R for the backsights and I for every other sight, as the other formats
tell only the backsight. The layouts follow the public descriptions of each format; plain
Python, no code of the program:

    python3 make_formats.py

- poligonal.*: tied traverse A (backsight R) through T1, T2, T3 to B, which sights C; R, A, B
  and C known.
- aberta.*: the same sights as an open traverse, only R and A known: B is a station of unknown
  position, its sight of C a side shot.
- poligonal_desenho.*: the same sights with no known point in the book: the test puts R, A, B
  and C into the drawing.
- fechada.*: closed traverse F1 (backsight R, then a sight of F4 for the angular closure)
  through F2, F3 and F4 back to F1; R and F1 known.
- irradiada.*: the open traverse of aberta with side shots numbered 1..21 (five from A, four
  from each other station) besides B's sight of C; R and A known.
- irradiada_desenho.*: the same sights with no known point in the book: the test puts R and A
  into the drawing.
- irradiada_editada_desenho.*: irradiada_desenho with one more side shot, 22, from B: the book
  edited after it was drawn.
- irradiada_dia2_desenho.*: another day's book of the same traverse, no known point: the same
  stations and side-shot names, every setup, reading and shot of its own.

Each as .csv (observation CSV), .jxl (JobXML), .gsi (GSI16), .sdr (SDR33, 16-byte fields,
angles in DMS, stations of unknown position at 0, 0, 0), .raw (Nikon RAW, NEZ order) and .rw5 (RW5 in metres).
"""
import math
import random

rnd = random.Random(2024)


def tied_points():
    """True coordinates of R, A, T1, T2, T3, B and C (R and C without a height)."""
    out = {"R": (250000.0, 7500500.0, None), "A": (250100.0, 7500300.0, 702.0)}
    e, n, h = 250100.0, 7500300.0, 702.0
    for k, name in enumerate(["T1", "T2", "T3", "B"]):
        e += 130 + 20 * math.sin(k)
        n += 40 * math.cos(1.3 * k) - 15
        h += 1.5 * math.sin(k + 1)
        out[name] = (round(e, 3), round(n, 3), round(h, 3))
    out["C"] = (round(e + 200.0, 3), round(n + 350.0, 3), None)
    return out


points = tied_points()
known = ["R", "A", "B", "C"]
stations = ["A", "T1", "T2", "T3", "B"]
TARGET, SHOT_TARGET = 1.600, 2.000


def packed(seconds):
    """Whole seconds of arc in [0, 360 degrees) as (d, m, s)."""
    seconds %= 360 * 3600
    d, rest = divmod(seconds, 3600)
    m, s = divmod(rest, 60)
    return d, m, s


def packed_text(seconds):
    d, m, s = packed(seconds)
    return "%d.%02d%02d" % (d, m, s)


def degrees_text(seconds):
    return "%.10f" % ((seconds % (360 * 3600)) / 3600.0)


class Sight:
    def __init__(self, station, target, kind, hi, ht, desc, circle):
        es, ns, hs = points[station]
        et, nt, htrue = points[target]
        hs = hs if hs is not None else 700.0
        htrue = htrue if htrue is not None else 700.0
        hd = math.hypot(et - es, nt - ns)
        az = math.degrees(math.atan2(et - es, nt - ns)) + rnd.uniform(-5, 5) / 3600.0
        dz = (htrue + ht) - (hs + hi)
        zen = math.degrees(math.atan2(hd, dz)) + rnd.uniform(-5, 5) / 3600.0
        self.station, self.target, self.kind, self.hi, self.ht, self.desc = station, target, kind, hi, ht, desc
        self.hz = round((az - circle) % 360.0 * 3600)  # whole seconds
        self.zen = round(zen * 3600)
        self.slope = round(math.hypot(hd, dz) + rnd.uniform(-0.003, 0.003), 3)


sights = []
for i, s in enumerate(stations):
    circle = rnd.uniform(0, 360)
    hi = round(rnd.uniform(1.45, 1.65), 3)
    back = stations[i - 1] if i > 0 else "R"
    fore = stations[i + 1] if i + 1 < len(stations) else "C"
    es, ns, hs = points[s]
    shot = "P" + s
    r, a = rnd.uniform(10, 50), rnd.uniform(0, 2 * math.pi)
    points[shot] = (es + r * math.sin(a), ns + r * math.cos(a), hs + rnd.uniform(-2, 2))
    sights.append(Sight(s, back, "R", hi, TARGET, "", circle))
    sights.append(Sight(s, fore, "I", hi, TARGET, "", circle))
    sights.append(Sight(s, shot, "I", hi, SHOT_TARGET, "poste", circle))


def by_station():
    out = []
    for s in stations:
        out.append((s, [x for x in sights if x.station == s]))
    return out


def write(path, lines, end="\n"):
    with open(path, "w", newline="") as f:
        f.write(end.join(lines) + end)


def csv():
    lines = ["estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo"]
    for p in known:
        e, n, h = points[p]
        lines.append("PC;%s;%.3f;%.3f" % (p, e, n) + (";%.3f" % h if h is not None else ""))
    for x in sights:
        lines.append("%s;%s;%s;%s;%.3f;%.3f;%.3f;%s;%s" % (x.station, x.target, packed_text(x.hz), packed_text(x.zen),
                                                          x.slope, x.hi, x.ht, x.desc, x.kind))
    write(stem + ".csv", lines)


def jobxml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<JOBFile jobName="%s" version="5.6">' % stem,
             "  <FieldBook>"]
    ident = [0]

    def next_id():
        ident[0] += 1
        return "%08x" % ident[0]

    for p in known:
        e, n, h = points[p]
        lines.append('    <PointRecord ID="%s" TimeStamp="2024-05-06T10:00:00">' % next_id())
        lines.append("      <Name>%s</Name>" % p)
        lines.append("      <Code/>")
        lines.append("      <Method>KeyedIn</Method>")
        lines.append("      <Classification>Normal</Classification>")
        lines.append("      <Deleted>false</Deleted>")
        lines.append("      <Grid>")
        lines.append("        <North>%.3f</North>" % n)
        lines.append("        <East>%.3f</East>" % e)
        lines.append("        <Elevation>%s</Elevation>" % ("%.3f" % h if h is not None else ""))
        lines.append("      </Grid>")
        lines.append("    </PointRecord>")
    for s, group in by_station():
        station_id = next_id()
        lines.append('    <StationRecord ID="%s" TimeStamp="2024-05-06T10:05:00">' % station_id)
        lines.append("      <StationName>%s</StationName>" % s)
        lines.append("      <TheodoliteHeight>%.3f</TheodoliteHeight>" % group[0].hi)
        lines.append("      <StationType>StandardSetup</StationType>")
        lines.append("    </StationRecord>")
        targets = {}
        for ht in sorted(set(x.ht for x in group)):
            targets[ht] = next_id()
            lines.append('    <TargetRecord ID="%s"><TargetHeight>%.3f</TargetHeight><Prism>Padrao</Prism>'
                         '</TargetRecord>' % (targets[ht], ht))
        bb = next_id()
        lines.append('    <BackBearingRecord ID="%s"><Station>%s</Station><BackSight>%s</BackSight></BackBearingRecord>'
                     % (bb, s, group[0].target))
        for x in group:
            lines.append('    <PointRecord ID="%s" TimeStamp="2024-05-06T10:10:00">' % next_id())
            lines.append("      <Name>%s</Name>" % x.target)
            lines.append("      <Code>%s</Code>" % x.desc)
            lines.append("      <Method>MeanTurnedAngle</Method>")
            lines.append("      <Classification>%s</Classification>" % ("BackSight" if x.kind == "R" else "Normal"))
            lines.append("      <Deleted>false</Deleted>")
            lines.append("      <StationID>%s</StationID>" % station_id)
            lines.append("      <TargetID>%s</TargetID>" % targets[x.ht])
            lines.append("      <Circle>")
            lines.append("        <HorizontalCircle>%s</HorizontalCircle>" % degrees_text(x.hz))
            lines.append("        <VerticalCircle>%s</VerticalCircle>" % degrees_text(x.zen))
            lines.append("        <EDMDistance>%.3f</EDMDistance>" % x.slope)
            lines.append("      </Circle>")
            lines.append("    </PointRecord>")
    lines += ["  </FieldBook>", "</JOBFile>"]
    write(stem + ".jxl", lines, "\r\n")


def gsi_word(wi, info, unit, value):
    """A GSI16 word: WI, three bytes of information, the unit code, the sign and 16 data bytes
    (a name or code right-aligned and padded with zeros, a number as whole units)."""
    if isinstance(value, str):
        return "%02d%s%s+%s" % (wi, info, unit, value.rjust(16, "0"))
    return "%02d%s%s%s%016d" % (wi, info, unit, "-" if value < 0 else "+", abs(value))


def gsi():
    lines = []
    def line(words):
        lines.append("*" + " ".join(words) + " ")

    mm = lambda v: int(round(v * 1000))
    dms = lambda s: (lambda d, m, sec: d * 100000 + m * 1000 + sec * 10)(*packed(s))
    for p in known:
        e, n, h = points[p]
        words = [gsi_word(11, "000", "1", p), gsi_word(81, "..0", "0", mm(e)), gsi_word(82, "..0", "0", mm(n))]
        if h is not None:
            words.append(gsi_word(83, "..0", "0", mm(h)))
        line(words)
    for s, group in by_station():
        line([gsi_word(11, "000", "1", s), gsi_word(88, "..1", "0", mm(group[0].hi))])
        for x in group:
            words = [gsi_word(11, "000", "1", x.target), gsi_word(21, ".32", "4", dms(x.hz)),
                     gsi_word(22, ".32", "4", dms(x.zen)), gsi_word(31, "..0", "0", mm(x.slope)),
                     gsi_word(87, "..1", "0", mm(x.ht))]
            if x.desc:
                words.append(gsi_word(41, "...", ".", x.desc))
            line(words)
    write(stem + ".gsi", lines, "\r\n")


def sdr():
    f = lambda v: str(v).ljust(16)
    lines = ["00NMSDR33 V04-04.02     06-May-24 10:00 113111", "01NM:SET530RK3  123456 Angle DMS  Dist M"]
    for p in known:
        e, n, h = points[p]
        lines.append("08KI" + f(p) + f("%.3f" % n) + f("%.3f" % e) + ("%.3f" % h if h is not None else ""))
    target = None
    for s, group in by_station():
        e, n, h = points[s]
        # A station nobody gave coordinates to is written at 0, 0, 0, as collectors write it.
        coords = f("%.3f" % n) + f("%.3f" % e) + f("%.3f" % h) if s in known else f("0.000") * 3
        lines.append("02TP" + f(s) + coords + "%.3f" % group[0].hi)
        lines.append("07TP" + f(s) + f(group[0].target))
        for x in group:
            if x.ht != target:
                lines.append("03NM" + "%.3f" % x.ht)
                target = x.ht
            lines.append("09F1" + f(s) + f(x.target) + f("%.3f" % x.slope) + f(packed_text(x.zen)) +
                         f(packed_text(x.hz)) + x.desc)
    write(stem + ".sdr", lines, "\r\n")


def raw():
    lines = ["CO,Nikon RAW data format V2.00", "CO," + stem, "CO,Dist Units: Metres", "CO,Angle Units: DDDMMSS",
             "CO,Coord Order: NEZ"]
    for p in known:
        e, n, h = points[p]
        lines.append("UP,%s,,%.3f,%.3f,%s," % (p, n, e, "%.3f" % h if h is not None else ""))
    for s, group in by_station():
        lines.append("ST,%s,,%s,,%.3f,,," % (s, group[0].target, group[0].hi))
        for x in group:
            lines.append("SS,%s,%.3f,%.3f,%s,%s,10:%02d:00,%s" % (x.target, x.ht, x.slope, packed_text(x.hz),
                                                                 packed_text(x.zen), len(lines) % 60, x.desc))
    write(stem + ".raw", lines, "\r\n")


def rw5():
    lines = ["JB,NM%s,DT05-06-2024,TM10:00:00" % stem, "MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0"]
    for p in known:
        e, n, h = points[p]
        lines.append("SP,PN%s,N %.4f,E %.4f,%s--" % (p, n, e, "EL%.4f," % h if h is not None else ""))
    for s, group in by_station():
        e, n, h = points[s]
        lines.append("OC,OP%s,N %.4f,E %.4f,EL%.4f,--" % (s, n, e, h) if s in known else "OC,OP%s,--" % s)
        lines.append("LS,HI%.3f,HR%.3f" % (group[0].hi, TARGET))
        lines.append("BK,OP%s,BP%s,BC0.0000" % (s, group[0].target))
        for x in group:
            kind = "BD" if x.kind == "R" else "TR" if x.target in stations + known else "SS"
            hr = ",HR%.3f" % x.ht if x.ht != TARGET else ""
            lines.append("%s,OP%s,FP%s,AR%s,ZE%s,SD%.3f%s,--%s" % (kind, s, x.target, packed_text(x.hz),
                                                                  packed_text(x.zen), x.slope, hr, x.desc))
    write(stem + ".rw5", lines, "\n")


def write_all():
    csv()
    jobxml()
    gsi()
    sdr()
    raw()
    rw5()


def side_shots_traverse(seed):
    """Sets the globals the writers read to the open traverse of stations A..B, its side shots
    numbered from 1 with their codes, every reading drawn from the seed; the instrument height and
    circle of its last setup, B, stay set for a sight added after."""
    global rnd, points, sights, hi, circle
    rnd = random.Random(seed)
    points = tied_points()
    sights = []
    shot_number = 0
    for i, s in enumerate(stations):
        circle = rnd.uniform(0, 360)
        hi = round(rnd.uniform(1.45, 1.65), 3)
        back = stations[i - 1] if i > 0 else "R"
        fore = stations[i + 1] if i + 1 < len(stations) else "C"
        es, ns, hs = points[s]
        sights.append(Sight(s, back, "R", hi, TARGET, "", circle))
        sights.append(Sight(s, fore, "I", hi, TARGET, "", circle))
        for k in range(5 if i == 0 else 4):
            shot_number += 1
            shot = str(shot_number)
            r, a = rnd.uniform(10, 50), rnd.uniform(0, 2 * math.pi)
            points[shot] = (es + r * math.sin(a), ns + r * math.cos(a), hs + rnd.uniform(-2, 2))
            sights.append(Sight(s, shot, "I", hi, SHOT_TARGET, codes[k], circle))


stem = "poligonal"
write_all()

# The same sights as an open traverse: only R and A known, so B is a station of unknown position
# whose sight of C is a side shot.
known = ["R", "A"]
stem = "aberta"
write_all()

# The same tied traverse with no point in the book: its control (R, A, B and C) is in the drawing.
known = []
stem = "poligonal_desenho"
write_all()

# The closed traverse: the writers read the same globals, set afresh.
rnd = random.Random(2025)
points = {"R": (249800.0, 7500900.0, None), "F1": (250300.0, 7500500.0, 712.0),
          "F2": (250481.214, 7500542.637, 713.845), "F3": (250463.502, 7500351.118, 711.206),
          "F4": (250287.775, 7500322.490, 710.552)}
known = ["R", "F1"]
stations = ["F1", "F2", "F3", "F4"]
sights = []
for i, s in enumerate(stations):
    circle = rnd.uniform(0, 360)
    hi = round(rnd.uniform(1.45, 1.65), 3)
    back = stations[i - 1] if i > 0 else "R"
    fore = stations[i + 1] if i + 1 < len(stations) else stations[0]
    es, ns, hs = points[s]
    shot = "P" + s
    r, a = rnd.uniform(10, 50), rnd.uniform(0, 2 * math.pi)
    points[shot] = (es + r * math.sin(a), ns + r * math.cos(a), hs + rnd.uniform(-2, 2))
    sights.append(Sight(s, back, "R", hi, TARGET, "", circle))
    if i == 0:
        sights.append(Sight(s, stations[-1], "I", hi, TARGET, "", circle))
    sights.append(Sight(s, fore, "I", hi, TARGET, "", circle))
    sights.append(Sight(s, shot, "I", hi, SHOT_TARGET, "poste", circle))
stem = "fechada"
write_all()

# An open traverse whose side shots are numbered 1..21, as collectors number them, with the sight
# of C from B one more side shot: only R and A known. Drawn into a drawing that holds points 1..30
# of another job it must give what it gives in an empty one.
known = ["R", "A"]
stations = ["A", "T1", "T2", "T3", "B"]
codes = ["poste", "cerca", "arvore", "muro", "bueiro"]
side_shots_traverse(2026)
stem = "irradiada"
write_all()

# The same open traverse with no point in the book: its start control (R and A) is in the drawing,
# where the book's own points must not become its control once drawn.
known = []
stem = "irradiada_desenho"
write_all()

# The same book edited after it was drawn: one more side shot, 22, from B.
points["22"] = (points["B"][0] + 15.0, points["B"][1] - 20.0, points["B"][2] + 0.5)
sights.append(Sight("B", "22", "I", hi, SHOT_TARGET, "poste", circle))
stem = "irradiada_editada_desenho"
write_all()

# Another day's book of the same traverse: the same stations and side-shot names 1..21, every
# setup, reading and shot of its own. Saved over the first day's file it is another book.
side_shots_traverse(2027)
stem = "irradiada_dia2_desenho"
write_all()
