// qb.py, the module a Python script imports to read the drawing's snapshot and hand back
// command lines. qb.cota looks up the triangles through a grid of cells built on its first call;
// each cell lists its triangles in list order, so the first triangle that holds the point wins,
// as a walk over the whole list would find it.
#include <string>

#include "core/scripting/assistant/python_bridge.h"

namespace kz {

namespace {

// The raw string ends at the first )PY" so the Python text must not hold that sequence. Importing
// the module reads desenho.json and empties saida.txt, both looked for in the module's own folder,
// so the snapshot must be there before the script starts. cmd flushes on each call, so lines sent
// before a script error stay in the file. With 800 triangles over a square of side 100 the grid
// has 20 cells a side, 5 wide; a point 10 from the left edge gives fx = 2.0, and the 1e-9 shifts
// make cota search columns 1 and 2.
const char* const kQb = R"PY(# qb.py - ponte entre o script Python e o Gardelmoran 3D (gerado automaticamente)
import json, os

_dir = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(_dir, "desenho.json"), encoding="utf-8") as _f:
    _d = json.load(_f)
_out = open(os.path.join(_dir, "saida.txt"), "w", encoding="utf-8")


def cmd(*args):
    """Envia um comando e suas respostas, como se digitados: cmd("LINHA", "0,0", "10,5", "")"""
    for a in args:
        _out.write(str(a) + "\n")
    _out.flush()


def pt(x, y):
    return "%.6f,%.6f" % (x, y)


def pontos():
    return _d["pontos"]  # [{"n":1,"x":..,"y":..,"z":..,"desc":".."}]


def entidades():
    return _d["entidades"]  # [{"tipo":"LINHA","camada":"0","pts":[[x,y,z],..],"raio":0,"texto":""}]


def alinhamentos():
    return _d["alinhamentos"]


def superficie():
    return _d["superficie"]  # {"nome":..,"pts":[[x,y,z]],"tri":[[a,b,c]]} ou None


_grade = None


def _montar_grade(s):
    pts, tri = s["pts"], s["tri"]
    if not tri:
        return None
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    x0, y0 = min(xs), min(ys)
    lado = max(max(xs) - x0, max(ys) - y0, 1e-9)
    # About two triangles to a cell: most of them then touch one to four cells.
    n = max(1, min(1024, int((len(tri) / 2) ** 0.5)))
    passo = lado / n
    inv = 1.0 / passo
    celulas = {}
    pega = celulas.setdefault
    for i, (a, b, c) in enumerate(tri):
        xa, xb, xc, ya, yb, yc = xs[a], xs[b], xs[c], ys[a], ys[b], ys[c]
        i0 = int((min(xa, xb, xc) - x0) * inv)
        i1 = int((max(xa, xb, xc) - x0) * inv)
        j0 = int((min(ya, yb, yc) - y0) * inv)
        j1 = int((max(ya, yb, yc) - y0) * inv)
        for ci in range(i0, i1 + 1):
            for cj in range(j0, j1 + 1):
                pega((ci, cj), []).append(i)
    return (x0, y0, passo, celulas)


def _no_triangulo(s, t, x, y):
    a, b, c = t
    ax, ay, az = s["pts"][a]
    bx, by, bz = s["pts"][b]
    cx, cy, cz = s["pts"][c]
    d = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy)
    if abs(d) < 1e-14:
        return None
    l1 = ((by - cy) * (x - cx) + (cx - bx) * (y - cy)) / d
    l2 = ((cy - ay) * (x - cx) + (ax - cx) * (y - cy)) / d
    l3 = 1 - l1 - l2
    if l1 >= -1e-9 and l2 >= -1e-9 and l3 >= -1e-9:
        return l1 * az + l2 * bz + l3 * cz
    return None


def cota(x, y):
    global _grade
    s = _d["superficie"]
    if not s or not s.get("tri"):
        return None
    if _grade is None:
        _grade = _montar_grade(s)
    x0, y0, passo, celulas = _grade
    # A point on a cell's edge may belong to triangles listed only in the next cell: every cell it
    # touches is searched, and the first triangle of the list wins.
    fx, fy = (x - x0) / passo, (y - y0) / passo
    cand = set()
    for ci in {int(fx), int(fx - 1e-9), int(fx + 1e-9)}:
        for cj in {int(fy), int(fy - 1e-9), int(fy + 1e-9)}:
            cand.update(celulas.get((ci, cj), ()))
    for i in sorted(cand):
        z = _no_triangulo(s, s["tri"][i], x, y)
        if z is not None:
            return z
    return None
)PY";

} // namespace

// Copies the literal into a new string, up to its first null character. The text has to be stored
// beside desenho.json, since the module builds both paths from its own __file__. A script gets
// None from its cota without a surface or outside the triangles; a triangle whose determinant is
// under 1e-14 in size is passed over, as the barycentric weights divide by it.
std::string qbModuleText() { return kQb; }

} // namespace kz
