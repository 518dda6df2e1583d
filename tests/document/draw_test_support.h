#pragma once
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/painter.h"
#include "core/paint/recording_painter.h"
#include "core/paint/null_painter.h"

namespace kz::test {

// Draws nothing; texts measure 0.5 x size per byte, so recorded widths are easy to follow.
using MeasurePainter = NullPainter;

inline std::string num(double v) {
    if (std::fabs(v) < 0.005) v = 0;
    std::string s = formatFixed(v, 2);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

inline std::string hex(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", c);
    return b;
}

inline std::string points(const std::vector<Vec2>& pts) {
    std::string s;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i) s += ' ';
        s += num(pts[i].x);
        s += ',';
        s += num(pts[i].y);
    }
    return s;
}

// One line per recorded call, numbers to two decimals.
inline std::string describe(const RecPainter::Op& op) {
    switch (op.kind) {
    case RecPainter::kSetPen: return "pen " + hex(op.color) + " " + num(op.a) + (op.flag ? " dashed" : "");
    case RecPainter::kLine: return "line " + num(op.a) + "," + num(op.b) + " " + num(op.c) + "," + num(op.d);
    case RecPainter::kPolyline: return std::string(op.flag ? "closed " : "open ") + points(op.points);
    case RecPainter::kFillRect:
        return "rect " + num(op.a) + "," + num(op.b) + " " + num(op.c) + "x" + num(op.d) + " " + hex(op.color);
    case RecPainter::kFillPolygon: return "fill " + points(op.points) + " " + hex(op.color);
    case RecPainter::kText:
        return "text " + num(op.a) + "," + num(op.b) + " '" + op.text + "' " + num(op.c) + " " + num(op.d) + " " +
            hex(op.color);
    default: return "op " + std::to_string(op.kind);
    }
}

inline std::vector<std::string> describe(const RecPainter& r) {
    std::vector<std::string> out;
    for (const RecPainter::Op& op : r.ops()) out.push_back(describe(op));
    return out;
}

inline size_t countKind(const RecPainter& r, int32_t kind) {
    size_t n = 0;
    for (const RecPainter::Op& op : r.ops()) n += op.kind == kind;
    return n;
}

// A jittered grid of about 3 m on rolling ground far from the origin, as a survey gives it (UTM
// coordinates of hundreds of kilometres), with its grid index.
inline Surface surveySurface(int nx, int ny) {
    Surface s;
    s.id = 9;
    uint32_t seed = 2463534242u;
    auto jitter = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return (seed % 1000) / 1000.0 - 0.5;
    };
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const double e = 312401.734 + 3.1 * x + jitter(), n = 7412398.261 + 2.9 * y + jitter();
            s.vertices.push_back({e, n, 640 + 12 * std::sin(x / 17.0) * std::cos(y / 13.0) + 0.7 * jitter()});
        }
    for (int y = 0; y + 1 < ny; ++y)
        for (int x = 0; x + 1 < nx; ++x) {
            const int32_t a = y * nx + x, b = a + 1, c = a + nx + 1, d = a + nx;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
    s.buildBorder();
    return s;
}

// Both side panels closed in a 1060 x 800 window with 100-pixel bands: the drawing area is
// x 30..1030, y 100..700, centred on (530, 400); at scale 1 around (0, 0) a drawing point
// (x, y) is drawn at (530 + x, 400 - y).
inline void plainLayout(Editor& ed) {
    ed.windowWidth = 1060;
    ed.windowHeight = 800;
    ed.panel = false;
    ed.rightPanel = false;
    ed.layout.topBandHeight = 100;
    ed.layout.bottomBandHeight = 100;
    ed.viewCenter = {0, 0};
    ed.viewScale = 1;
    ed.planRotation = 0;
    ed.lwDisplay = false;
}

inline Entity line(Vec2 a, Vec2 b) {
    Entity e;
    e.type = EntLine;
    e.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    return e;
}

} // namespace kz::test
