#pragma once
// What a drawing inks, worked out apart from the program's own boxes: each entity and surface as
// the convex pieces of ink it lays (a text its letters' turned rectangle, a line its segments, a
// hatch and a surface's elevation colours their filled triangles and loops), which a placed label
// is tested against twice: by the pieces themselves (two convex pieces meet when no edge
// separates them) and by the pixels both leave on a raster round the label. For the tests of what
// the program places by itself off what is drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"
#include "core/document/model/text_place.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/tin/surface.h"

namespace kztest {

using InkPiece = std::vector<kz::Vec2>; // a convex polygon; two points make a segment, one a dot

// The letters of a one-line text as drawn, each line of a text of several: its drawn width along
// the baseline (text_metrics.h, the width the PDF draws), from Helvetica's descenders (0.21 em)
// below the baseline to its capitals (0.72 em) above it, turned with it.
inline std::vector<InkPiece> textInk(const kz::Entity& text) {
    std::vector<InkPiece> out;
    if (text.text.find('\n') != std::string::npos) {
        for (const kz::Entity& line : kz::splitTextLines(text))
            for (InkPiece& p : textInk(line)) out.push_back(std::move(p));
        return out;
    }
    if (text.text.empty() || text.vertices.empty()) return out;
    const std::vector<kz::Vec2> c = kz::textOutline(text);
    if (c.size() != 4) return out;
    const kz::Vec2 up = c[3] - c[0];
    const double em = kz::kTextEmPerHeight; // heights per em
    const kz::Vec2 below = up * (-0.21 * em), above = up * (0.72 * em);
    out.push_back({c[0] + below, c[1] + below, c[1] + above, c[0] + above});
    return out;
}

// The ink of an entity: a text its letters, a hatch its loops (as the polygons they are), a point
// its place, anything else its segments.
inline std::vector<InkPiece> entityInk(const kz::Entity& e) {
    if (e.type == kz::EntText) return textInk(e);
    std::vector<InkPiece> out;
    if (e.type == kz::EntHatch) {
        for (const std::vector<kz::Vec2>& loop : e.loops)
            if (loop.size() >= 3) out.push_back(loop); // filled by the raster; a fan of its own below
        return out;
    }
    if (e.type == kz::EntPoint) {
        if (!e.vertices.empty()) out.push_back({e.vertices[0].xy()});
        return out;
    }
    for (const kz::Segment& s : kz::entitySegments(e)) out.push_back({s.a, s.b});
    return out;
}

// The ink of a surface as the view shows it: its contours and border as segments, its triangles'
// edges when shown, and its triangles filled when it shows elevation colours.
inline std::vector<InkPiece> surfaceInk(const kz::Surface& s, const kz::Box& near) {
    std::vector<InkPiece> out;
    auto meets = [&near](kz::Vec2 a, kz::Vec2 b) {
        return std::max(a.x, b.x) >= near.xmin && std::min(a.x, b.x) <= near.xmax && std::max(a.y, b.y) >= near.ymin &&
            std::min(a.y, b.y) <= near.ymax;
    };
    if (s.showContours)
        for (const kz::Contour& c : s.contours)
            for (size_t i = 1; i < c.points.size(); ++i)
                if (meets(c.points[i - 1], c.points[i])) out.push_back({c.points[i - 1], c.points[i]});
    if (s.showBorder)
        for (const auto& e : s.borderEdges) {
            const kz::Vec2 a = s.vertices[size_t(e.first)].xy(), b = s.vertices[size_t(e.second)].xy();
            if (meets(a, b)) out.push_back({a, b});
        }
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        const kz::Vec2 a = s.vertices[size_t(s.triangles[t])].xy(), b = s.vertices[size_t(s.triangles[t + 1])].xy(),
                       c = s.vertices[size_t(s.triangles[t + 2])].xy();
        kz::Box box;
        for (kz::Vec2 p : {a, b, c}) box.add(p);
        if (!box.intersects(near)) continue;
        if (s.showElevationColours) out.push_back({a, b, c});
        else if (s.showTriangles)
            for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) out.push_back({p, q});
    }
    return out;
}

// True when two convex pieces share some area or cross (a segment through a polygon, two
// crossing segments): no edge normal of either separates them. Pieces that only touch do not
// meet. A loop that is not convex (a hatch) is taken by its convex hull's edges: the safe side.
inline bool piecesMeet(const InkPiece& a, const InkPiece& b) {
    if (a.empty() || b.empty()) return false;
    auto axes = [](const InkPiece& p, std::vector<kz::Vec2>& out) {
        if (p.size() == 2) {
            const kz::Vec2 e = p[1] - p[0];
            out.push_back({-e.y, e.x});
            out.push_back(e);
            return;
        }
        for (size_t i = 0; i < p.size(); ++i) {
            const kz::Vec2 e = p[(i + 1) % p.size()] - p[i];
            out.push_back({-e.y, e.x});
        }
    };
    std::vector<kz::Vec2> normals;
    axes(a, normals);
    axes(b, normals);
    for (kz::Vec2 n : normals) {
        if (n.x == 0 && n.y == 0) continue;
        double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
        for (kz::Vec2 q : a) a0 = std::min(a0, kz::dot(n, q)), a1 = std::max(a1, kz::dot(n, q));
        for (kz::Vec2 q : b) b0 = std::min(b0, kz::dot(n, q)), b1 = std::max(b1, kz::dot(n, q));
        const double tie = 1e-9 * std::max({std::fabs(a0), std::fabs(a1), std::fabs(b0), std::fabs(b1), 1.0});
        if (a1 <= b0 + tie || b1 <= a0 + tie) return false;
    }
    return true;
}

// A raster of square pixels `px` wide over a box, each pixel inked or not.
class InkRaster {
public:
    InkRaster(const kz::Box& area, double px) : area_(area), px_(px) {
        w_ = std::max(1, int(std::ceil((area.xmax - area.xmin) / px)));
        h_ = std::max(1, int(std::ceil((area.ymax - area.ymin) / px)));
        ink_.assign(size_t(w_) * size_t(h_), 0);
    }
    // A piece: a dot its pixel, a segment the pixels it runs through (steps of a fifth of a
    // pixel), a polygon the pixels whose centre it holds (even-odd) and its edges.
    void draw(const InkPiece& p) {
        if (p.size() == 1) return set(p[0]);
        for (size_t i = 0; i + 1 < p.size() || (p.size() > 2 && i < p.size()); ++i) {
            const kz::Vec2 a = p[i], b = p[(i + 1) % p.size()];
            const int n = std::min(100000, int(std::ceil(kz::distance(a, b) / (0.2 * px_))) + 1);
            for (int k = 0; k <= n; ++k) set(a + (b - a) * (double(k) / n));
            if (p.size() == 2) break;
        }
        if (p.size() < 3) return;
        const kz::Box b = boxOf(p);
        const int r0 = std::max(0, int(std::floor((b.ymin - area_.ymin) / px_))),
                  r1 = std::min(h_ - 1, int(std::ceil((b.ymax - area_.ymin) / px_)));
        const int c0 = std::max(0, int(std::floor((b.xmin - area_.xmin) / px_))),
                  c1 = std::min(w_ - 1, int(std::ceil((b.xmax - area_.xmin) / px_)));
        for (int row = r0; row <= r1; ++row) {
            const double y = area_.ymin + (row + 0.5) * px_;
            for (int col = c0; col <= c1; ++col) {
                const double x = area_.xmin + (col + 0.5) * px_;
                bool in = false;
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                        in = !in;
                if (in) ink_[size_t(row) * size_t(w_) + size_t(col)] = 1;
            }
        }
    }
    // Pixels inked in both rasters (of one area and pixel).
    size_t shared(const InkRaster& other) const {
        size_t n = 0;
        for (size_t i = 0; i < ink_.size() && i < other.ink_.size(); ++i) n += ink_[i] && other.ink_[i];
        return n;
    }

private:
    static kz::Box boxOf(const InkPiece& p) {
        kz::Box b;
        for (kz::Vec2 q : p) b.add(q);
        return b;
    }
    void set(kz::Vec2 q) {
        const double c = std::floor((q.x - area_.xmin) / px_), r = std::floor((q.y - area_.ymin) / px_);
        if (c < 0 || r < 0 || c >= w_ || r >= h_) return;
        ink_[size_t(r) * size_t(w_) + size_t(c)] = 1;
    }
    kz::Box area_;
    double px_;
    int w_ = 1, h_ = 1;
    std::vector<uint8_t> ink_;
};

// The box of a piece.
inline kz::Box pieceBox(const InkPiece& p) {
    kz::Box b;
    for (kz::Vec2 q : p) b.add(q);
    return b;
}

} // namespace kztest
