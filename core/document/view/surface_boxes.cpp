#include "core/document/view/surface_boxes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// A polyline's points from..to (inclusive) in pieces, those meeting the area: segments shorter than
// a piece joined while their box stays within one, longer ones cut (segmentBoxes). Where the pieces
// fall does not depend on the area, only which of them are given, so that the boxes of a wider area
// that meet a narrower one are the narrower one's own (surface_box_memo.h keeps the wider).
void polylinePieces(const std::vector<Vec2>& pts, size_t from, size_t to, double piece, const Box& area,
                    std::vector<Box>& out) {
    Box run;
    auto flush = [&] {
        if (run.valid() && run.intersects(area)) out.push_back(run);
        run = Box{};
    };
    thread_local std::vector<Box> cut;
    for (size_t i = from + 1; i <= to && i < pts.size(); ++i) {
        const Vec2 a = pts[i - 1], b = pts[i];
        Box seg;
        seg.add(a);
        seg.add(b);
        if (!seg.valid()) {
            flush();
            continue;
        }
        if (!(piece > 0) || distance(a, b) > piece) {
            flush();
            cut.clear();
            segmentBoxes(a, b, piece, cut);
            for (const Box& c : cut)
                if (c.intersects(area)) out.push_back(c);
            continue;
        }
        Box joined = run;
        joined.add(seg);
        if (run.valid() && (joined.xmax - joined.xmin > piece || joined.ymax - joined.ymin > piece)) {
            flush();
            joined = seg;
        }
        run = joined;
    }
    flush();
}

Box triangleBox(const Surface& s, int32_t t) {
    size_t a = 0, b = 0, c = 0;
    Box box;
    if (!s.triangleCorners(t, a, b, c)) return box;
    for (size_t v : {a, b, c}) box.add(s.vertices[v].xy());
    return box;
}

Box clipped(const Box& a, const Box& b) {
    return {std::max(a.xmin, b.xmin), std::max(a.ymin, b.ymin), std::min(a.xmax, b.xmax), std::min(a.ymax, b.ymax)};
}

// The area the elevation colours paint: per cell of the grid index, the part of the cell its
// triangles' boxes take; the cells they take whole joined along each row. A cell whose eight
// neighbours all hold triangles is taken whole without reading its own (a hole a hide boundary cut
// is then taken a cell too far: the safe side), so that a surface of millions of triangles costs
// a pass over its cells' counts and its border. Without an index, each triangle's box.
// The cells of the grid index over an area that the elevation colours take whole: what else the
// surface draws inside them (its contours, its triangles' edges, the labels over them) meets
// nothing the colours do not, and is not given again, so that a coloured terrain of millions of
// triangles is a box a row rather than a box every few metres of contour.
struct WholeCells {
    double ox = 0, oy = 0, g = 0;
    size_t c0 = 0, r0 = 0, nc = 0, nr = 0;
    std::vector<char> whole; // nr x nc, row-major from (r0, c0)

    // True when b lies within cells taken whole.
    bool covers(const Box& b) const {
        if (whole.empty() || !b.valid()) return false;
        const double x0 = std::floor((b.xmin - ox) / g), x1 = std::floor((b.xmax - ox) / g);
        const double y0 = std::floor((b.ymin - oy) / g), y1 = std::floor((b.ymax - oy) / g);
        if (!(x0 >= double(c0)) || !(y0 >= double(r0)) || !(x1 < double(c0 + nc)) || !(y1 < double(r0 + nr)))
            return false;
        for (size_t r = size_t(y0) - r0; r <= size_t(y1) - r0; ++r)
            for (size_t c = size_t(x0) - c0; c <= size_t(x1) - c0; ++c)
                if (!whole[r * nc + c]) return false;
        return true;
    }
};

void colourBoxes(const Surface& s, const Box& area, std::vector<Box>& out, WholeCells& cells) {
    const size_t cols = size_t(std::max(s.gridColumns, 0)), rows = size_t(std::max(s.gridRows, 0));
    if (cols == 0 || rows == 0 || s.gridCells.size() != cols * rows || !(s.gridCell > 0)) {
        for (size_t t = 0; 3 * t + 2 < s.triangles.size(); ++t) {
            const Box b = triangleBox(s, int32_t(t));
            if (b.valid() && b.intersects(area)) out.push_back(b);
        }
        return;
    }
    const double g = s.gridCell;
    auto index = [g](double v, double origin, size_t n) {
        const double f = std::floor((v - origin) / g);
        return size_t(std::clamp(std::isfinite(f) ? f : 0.0, 0.0, double(n - 1)));
    };
    const size_t c0 = index(area.xmin, s.gridOriginX, cols), c1 = index(area.xmax, s.gridOriginX, cols);
    const size_t r0 = index(area.ymin, s.gridOriginY, rows), r1 = index(area.ymax, s.gridOriginY, rows);
    cells = {s.gridOriginX, s.gridOriginY, g, c0, r0, c1 - c0 + 1, r1 - r0 + 1, {}};
    cells.whole.assign(cells.nc * cells.nr, 0);
    const auto holds = [&](size_t r, size_t c) {
        return s.gridCells.start[r * cols + c + 1] > s.gridCells.start[r * cols + c];
    };
    const auto inner = [&](size_t r, size_t c) {
        if (r == 0 || c == 0 || r + 1 >= rows || c + 1 >= cols) return false;
        for (size_t i = r - 1; i <= r + 1; ++i)
            for (size_t j = c - 1; j <= c + 1; ++j)
                if (!holds(i, j)) return false;
        return true;
    };
    for (size_t r = r0; r <= r1; ++r) {
        Box run;
        auto flush = [&] {
            if (run.valid()) out.push_back(run);
            run = Box{};
        };
        for (size_t c = c0; c <= c1; ++c) {
            const Box cell{s.gridOriginX + double(c) * g, s.gridOriginY + double(r) * g,
                           s.gridOriginX + double(c + 1) * g, s.gridOriginY + double(r + 1) * g};
            Box taken;
            if (inner(r, c)) {
                taken = cell;
            } else {
                for (int32_t t : s.gridCells[r * cols + c]) {
                    const Box b = clipped(triangleBox(s, t), cell);
                    if (b.valid()) taken.add(b);
                }
            }
            if (!taken.valid()) {
                flush();
                continue;
            }
            const double hair = 1e-9 * g;
            const bool whole = taken.xmin <= cell.xmin + hair && taken.xmax >= cell.xmax - hair &&
                taken.ymin <= cell.ymin + hair && taken.ymax >= cell.ymax - hair;
            if (whole) cells.whole[(r - r0) * cells.nc + (c - c0)] = 1;
            if (whole && (!run.valid() || run.xmax >= cell.xmin - hair)) {
                run.add(cell);
                continue;
            }
            flush();
            if (whole) run = cell;
            else out.push_back(taken);
        }
        flush();
    }
}

// The triangles whose boxes meet the area, each once.
std::vector<int32_t> trianglesIn(const Surface& s, const Box& area) {
    std::vector<int32_t> out;
    const size_t n = s.triangles.size() / 3;
    const size_t cols = size_t(std::max(s.gridColumns, 0)), rows = size_t(std::max(s.gridRows, 0));
    if (cols == 0 || rows == 0 || s.gridCells.size() != cols * rows || !(s.gridCell > 0)) {
        for (size_t t = 0; t < n; ++t)
            if (triangleBox(s, int32_t(t)).intersects(area)) out.push_back(int32_t(t));
        return out;
    }
    const double g = s.gridCell;
    auto index = [g](double v, double origin, size_t count) {
        const double f = std::floor((v - origin) / g);
        return size_t(std::clamp(std::isfinite(f) ? f : 0.0, 0.0, double(count - 1)));
    };
    for (size_t r = index(area.ymin, s.gridOriginY, rows); r <= index(area.ymax, s.gridOriginY, rows); ++r)
        for (size_t c = index(area.xmin, s.gridOriginX, cols); c <= index(area.xmax, s.gridOriginX, cols); ++c)
            for (int32_t t : s.gridCells[r * cols + c])
                if (triangleBox(s, t).intersects(area)) out.push_back(t);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The boxes of what a shown surface draws besides its elevation colours (surfaceDrawnBoxes).
void linesAndLabels(const Document& doc, const Surface& s, const SurfaceStyle& st, const Box& area, double piece,
                    std::vector<Box>& out) {
    const size_t nv = s.vertices.size();
    if (s.showTriangles)
        for (int32_t t : trianglesIn(s, area)) {
            size_t a = 0, b = 0, c = 0;
            if (!s.triangleCorners(t, a, b, c)) continue;
            const std::vector<Vec2> ring{s.vertices[a].xy(), s.vertices[b].xy(), s.vertices[c].xy(), s.vertices[a].xy()};
            polylinePieces(ring, 0, 3, piece, area, out);
        }
    if (s.showBorder)
        for (const auto& e : s.borderEdges) {
            if (e.first < 0 || e.second < 0 || size_t(e.first) >= nv || size_t(e.second) >= nv) continue;
            const std::vector<Vec2> edge{s.vertices[size_t(e.first)].xy(), s.vertices[size_t(e.second)].xy()};
            polylinePieces(edge, 0, 1, piece, area, out);
        }
    if (s.showContours) {
        for (const Contour& c : s.contours) {
            if (c.points.size() < 2) continue;
            if (c.chunkBoxes.empty()) {
                polylinePieces(c.points, 0, c.points.size() - 1, piece, area, out);
                continue;
            }
            // A chunk of 128 segments shares its last point with the next.
            for (size_t k = 0; k < c.chunkBoxes.size(); ++k)
                if (c.chunkBoxes[k].intersects(area))
                    polylinePieces(c.points, k * 128, std::min(k * 128 + 128, c.points.size() - 1), piece, area, out);
        }
        if (st.labelMajorContours) {
            // Drawn at an em of the label height, centred along its contour with its baseline half
            // an em over its place (drawSurface), from 0.3 em under the baseline to 0.9 em over it
            // as a sheet notes a text (textNoteBoxes).
            const double em = st.labelHeight > 0 ? st.labelHeight : doc.labelTextHeight();
            const int32_t decimals = st.labelDecimals();
            for (const ContourLabel& l : s.contourLabels) {
                if (!(em > 0) || !std::isfinite(l.x) || !std::isfinite(l.y)) continue;
                const double w = textAdvance(formatComma(l.level, decimals), em);
                if (!Box{l.x - w - em, l.y - w - em, l.x + w + em, l.y + w + em}.intersects(area)) continue;
                const Vec2 along{std::cos(l.angle), std::sin(l.angle)}, up{-along.y, along.x};
                const bool straight = std::fabs(along.y) < 1e-9 || std::fabs(along.x) < 1e-9;
                turnedRectBoxes(Vec2{l.x, l.y} - along * (w / 2) + up * (em / 2), along, up, w, 0.3 * em, 0.9 * em,
                                straight ? 0 : em, out);
            }
        }
    }
    if (st.showVertexElevations) {
        // A mark at the vertex and its elevation beside it, at 0.8 of the label height.
        const double em = 0.8 * doc.labelTextHeight();
        for (const Vec3& v : s.vertices) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
            const double w = textAdvance(formatComma(v.z, st.vertexElevationDecimals), em);
            const Box b{v.x - 0.25 * em, v.y - 0.25 * em, v.x + w + 0.25 * em, v.y + 1.25 * em};
            if (b.intersects(area)) out.push_back(b);
        }
    }
}

} // namespace

bool surfaceShown(const Document& doc, const Surface& s) {
    const Layer* l = doc.findLayer(s.layer);
    return !l || l->on;
}

void surfaceDrawnBoxes(const Document& doc, const Surface& s, const Box& area, double piece, std::vector<Box>& out) {
    if (!area.valid() || !surfaceShown(doc, s) || !pointsBounds(s).intersects(area)) return;
    WholeCells cells;
    if (s.showElevationColours) colourBoxes(s, area, out, cells);
    const size_t over = out.size();
    linesAndLabels(doc, s, doc.surfaceStyleOf(s), area, piece, out);
    // What lies wholly in cells the colours take whole meets nothing they do not.
    if (!cells.whole.empty())
        out.erase(std::remove_if(out.begin() + std::ptrdiff_t(over), out.end(),
                                 [&cells](const Box& b) { return cells.covers(b); }),
                  out.end());
}

} // namespace kz
