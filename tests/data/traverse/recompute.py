#!/usr/bin/env python3
"""Recomputes the traverses of this folder the textbook way, with numpy, into peer_table.tsv.

Independent of the program: it reads the observation CSV books itself and adjusts each traverse
from the station order written below. Angles between backsight and foresight at each station
carry the azimuth (Az_k = Az_{k-1} + 180 + beta_k); the angular misclosure is shared equally
among the n stations' angles; horizontal lengths and height differences are the means of each
forward sight and the reciprocal sight from the next station; the linear misclosure is
distributed by Bowditch (cumulative length / perimeter) or by the transit rule (cumulative |dE|,
|dN| over their sums), the height misclosure by cumulative length. Side shots are placed from
the adjusted station with its corrected orientation (corrected foresight azimuth minus reading).

    python3 recompute.py > peer_table.tsv

Rows: case, method, what, name, values. what = angular (misclosure in arc seconds), closure
(fE, fN, height misclosure or -), station and shot (E, N, H or -), all in metres.
"""
import math
import numpy as np

CASES = [
    # name, stations in order, how it starts, how it ends
    ("fechada", ["E1", "E2", "E3", "E4", "E5"], "closed"),
    ("fechada_re_externa", ["F1", "F2", "F3", "F4"], "closed"),
    ("enquadrada", ["A", "T1", "T2", "T3", "B"], "tied"),
    ("aberta_ponto_conhecido", ["S", "U1", "U2"], "to_point"),
    ("aberta", ["S", "O1", "O2"], "open"),
]


def packed_deg(text):
    sign = -1.0 if text.startswith("-") else 1.0
    text = text.lstrip("+-")
    whole, _, frac = text.partition(".")
    frac = frac.ljust(4, "0")
    return sign * (int(whole or "0") + int(frac[:2]) / 60.0 + float(frac[2:4] + "." + (frac[4:] or "0")) / 3600.0)


def read_book(path):
    obs, known, az = [], {}, {}
    for line in open(path):
        f = [x.strip() for x in line.rstrip("\n").split(";")]
        if f[0] == "PC":
            known[f[1]] = (float(f[2]), float(f[3]), float(f[4]) if len(f) > 4 and f[4] else None)
        elif f[0] == "AZ":
            az[(f[1], f[2])] = packed_deg(f[3])
        elif f[0] != "estacao":
            obs.append(dict(s=f[0], t=f[1], hz=packed_deg(f[2]), z=packed_deg(f[3]) if f[3] else None,
                            d=float(f[4]), hi=float(f[5]), ht=float(f[6]), kind=f[8]))
    return obs, known, az


def sight(obs, s, t, positive=False):
    for o in obs:
        if o["s"] == s and o["t"] == t and (not positive or o["d"] > 0):
            return o
    return None


def horizontal(o):
    return o["d"] if o["z"] is None else o["d"] * math.sin(math.radians(o["z"]))


def height_diff(o):
    if o["z"] is None:
        return None
    return o["d"] * math.cos(math.radians(o["z"])) + o["hi"] - o["ht"]


def azimuth(p, q):
    return math.degrees(math.atan2(q[0] - p[0], q[1] - p[1])) % 360.0


def wrap(deg):
    return (deg + 180.0) % 360.0 - 180.0


def adjust(case, stations, how, method):
    obs, known, az = read_book(case + ".csv")
    n = len(stations)
    first = stations[0]
    back0 = next(o for o in obs if o["s"] == first and o["kind"] == "R")
    ref = azimuth(known[first], known[back0["t"]]) if back0["t"] in known else az[(first, back0["t"])]
    targets = stations[1:] + ([first] if how == "closed" else [])
    if how in ("tied", "to_point"):
        last_fore = next(o for o in obs if o["s"] == stations[-1] and o["kind"] == "V")
        if how == "to_point":
            targets.append(last_fore["t"])
    legs = []  # (from, to, length, dh or None, uncorrected azimuth)
    back_az = ref  # azimuth of the backsight direction at the current station
    back = back0
    for k, (s, t) in enumerate(zip(stations + stations[:1], targets)):
        fore = sight(obs, s, t)
        beta = fore["hz"] - back["hz"]
        a = (back_az + beta) % 360.0
        lengths = [horizontal(fore)]
        dhs = [height_diff(fore)] if fore["z"] is not None else []
        rec = sight(obs, t, s, positive=True)
        if rec is not None:
            lengths.append(horizontal(rec))
            if rec["z"] is not None:
                dhs.append(-height_diff(rec))
        legs.append((s, t, float(np.mean(lengths)), float(np.mean(dhs)) if dhs else None, a))
        back_az = (a + 180.0) % 360.0
        back = sight(obs, t, s) if k + 1 < len(targets) else None

    # Angular misclosure and the correction of each leg (k counts the angles that carry into it).
    w, steps = 0.0, np.arange(len(legs), dtype=float)
    if how == "closed":
        closing = sight(obs, first, stations[-1])
        observed = (ref + closing["hz"] - back0["hz"]) % 360.0
        w = wrap((legs[-1][4] + 180.0) - observed)
        # The first leg takes its azimuth from the reference; when the reference is the last
        # station itself, the angle at the first station carries into it as well.
        if back0["t"] == stations[-1]:
            steps = steps + 1
    elif how == "tied":
        observed = (legs[-1][4] + 180.0 + last_fore["hz"] - sight(obs, stations[-1], stations[-2])["hz"]) % 360.0
        w = wrap(observed - azimuth(known[stations[-1]], known[last_fore["t"]]))
        steps = steps + 1
    corr = -w / n * steps
    az_deg = np.array([leg[4] for leg in legs]) + corr
    length = np.array([leg[2] for leg in legs])
    dE, dN = length * np.sin(np.radians(az_deg)), length * np.cos(np.radians(az_deg))
    has_h = all(leg[3] is not None for leg in legs) and known[first][2] is not None
    dH = np.array([leg[3] if leg[3] is not None else 0.0 for leg in legs])
    E0, N0, H0 = known[first][0], known[first][1], known[first][2] or 0.0
    E, N, H = E0 + np.cumsum(dE), N0 + np.cumsum(dN), H0 + np.cumsum(dH)

    end = {"closed": first, "tied": stations[-1], "to_point": targets[-1]}.get(how)
    rows = []
    if how in ("closed", "tied"):
        rows.append(("angular", "-", "%.4f" % (w * 3600.0)))
    if end is not None:
        fE, fN = E[-1] - known[end][0], N[-1] - known[end][1]
        fH = H[-1] - known[end][2] if has_h and known[end][2] is not None else None
        cum = np.cumsum(length)
        if method == "transit" and np.abs(dE).sum() > 0 and np.abs(dN).sum() > 0:
            E = E - fE * np.cumsum(np.abs(dE)) / np.abs(dE).sum()
            N = N - fN * np.cumsum(np.abs(dN)) / np.abs(dN).sum()
        else:
            E, N = E - fE * cum / cum[-1], N - fN * cum / cum[-1]
        if fH is not None:
            H = H - fH * cum / cum[-1]
        rows.append(("closure", "-", "%.6f\t%.6f\t%s" % (fE, fN, "-" if fH is None else "%.6f" % fH)))

    pos = {first: (E0, N0, H0 if has_h else None)}
    for k, (s, t, *_rest) in enumerate(legs):
        if t not in pos:
            pos[t] = (E[k], N[k], H[k] if has_h else None)
    for name in list(pos):
        e, nn, h = pos[name]
        rows.append(("station", name, "%.6f\t%.6f\t%s" % (e, nn, "-" if h is None else "%.6f" % h)))

    # Orientation of each station: its corrected foresight azimuth minus that reading; a last
    # station without foresight uses its backsight.
    orient = {}
    for k, (s, t, *_rest) in enumerate(legs):
        orient.setdefault(s, az_deg[k] - sight(obs, s, t)["hz"])
    if how == "tied":
        # The last station's foresight azimuth carries all n corrections: -w in all.
        corrected_fore = legs[-1][4] + 180.0 + last_fore["hz"] - sight(obs, stations[-1], stations[-2])["hz"] - w
        orient[stations[-1]] = corrected_fore - last_fore["hz"]
    for s in stations:
        if s not in orient:
            prev = stations[stations.index(s) - 1]
            k = [leg[1] for leg in legs].index(s)
            orient[s] = az_deg[k] + 180.0 - sight(obs, s, prev)["hz"]
    skip = set(pos) | set(known)
    for o in obs:
        if o["t"] in skip or o["kind"] != "I":
            continue
        e, nn, h = pos[o["s"]]
        a = math.radians(orient[o["s"]] + o["hz"])
        hd = horizontal(o)
        dh = height_diff(o)
        hh = "-" if (h is None or dh is None) else "%.6f" % (h + dh)
        rows.append(("shot", o["t"], "%.6f\t%.6f\t%s" % (e + hd * math.sin(a), nn + hd * math.cos(a), hh)))
    return rows


if __name__ == "__main__":
    for case, stations, how in CASES:
        for method in ("bowditch", "transit"):
            for what, name, values in adjust(case, stations, how, method):
                print("%s\t%s\t%s\t%s\t%s" % (case, method, what, name, values))
