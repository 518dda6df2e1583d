#include "core/document/view/draw_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "core/document/model/aci_color.h"
#include "core/document/view/draw_alignment.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/dense_point_marks.h"
#include "core/document/view/earlier_views.h"
#include "core/document/view/draw_surface.h"
#include "core/document/view/drawn_boxes.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/label_room.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/paint/dot_run.h"
#include "core/paint/line_run.h"
#include "core/paint/painter.h"
#include "core/document/view/pick_index.h"
#include "core/document/view/point_mark_image.h"
#include "core/document/view/raster_shift.h"
#include "core/document/view/spatial_index_check.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// The document's point cache opened for a scope when `open`, and closed at its end however the
// scope is left.
struct PointCacheScope {
    PointCacheScope(Document& d, bool o) : doc(d), open(o) {
        if (open) doc.beginPointCache(doc.changeStamp);
    }
    ~PointCacheScope() {
        if (open) doc.endPointCache();
    }
    PointCacheScope(const PointCacheScope&) = delete;
    PointCacheScope& operator=(const PointCacheScope&) = delete;
    Document& doc;
    bool open;
};

// Cell numbers truncate toward zero; values far outside the grid are held where the
// conversion stays defined.
int32_t cellOf(double v) {
    double c = std::trunc(v / 4);
    if (!(c > -1e9)) return -1000000000;
    if (c > 1e9) return 1000000000;
    return int32_t(c);
}

int32_t windowCount(double v) {
    if (!(v > 0)) return 2;
    return int32_t(std::min(v * 0.25, 1e6)) + 2;
}

LabelGrid& labelGrid() {
    thread_local LabelGrid grid;
    return grid;
}

uint32_t colorOr(int32_t index, uint32_t fallback) { return index != 0 ? aciColor(index) : fallback; }

void drawLabelLines(Painter& p, const PointLabelLines& l, const PointStyle& st, double left, double baseline, double s) {
    if (l.showNumber) {
        placedText(p, left, baseline, l.number, s, 0, colorOr(st.numberColor, 0xFF78E6FFu));
        baseline += 1.3 * s;
    }
    if (l.showElevation) {
        placedText(p, left, baseline, l.elevation, 0.8 * s, 0, colorOr(st.elevationColor, 0xFFFFDCB4u));
        baseline += s;
    }
    if (l.showDescription) placedText(p, left, baseline, l.description, 0.8 * s, 0, colorOr(st.descriptionColor, 0xFFAAAAAAu));
}

// The first of four top-left corners whose box (shrunk by a pixel for the test) is free;
// that box is marked. -1 when none is free.
int firstFreePlace(LabelGrid& grid, const Vec2 (&places)[4], double w, double h) {
    for (int k = 0; k < 4; ++k) {
        double bx = places[k].x, by = places[k].y;
        if (!grid.claim(bx + 1, by + 1, bx + w - 1, by + h - 1, false)) continue;
        grid.claim(bx, by, bx + w, by + h, true);
        return k;
    }
    return -1;
}

// Which groups are hidden, as a hash; someHidden tells whether any is.
uint64_t shownGroups(const Document& doc, bool& someHidden) {
    uint64_t shown = 1469598103934665603ull;
    someHidden = false;
    for (const PointGroup& g : doc.pointGroups) {
        shown = (shown ^ uint64_t(g.visible ? 2 : 1)) * 1099511628211ull;
        someHidden = someHidden || !g.visible;
    }
    return shown;
}

PointViewKey viewKey(const Editor& ed, int32_t width, int32_t height, uint64_t shown) {
    const SpatialIndex& grid = ed.pickIndex->pointGrid;
    const Box area = ed.drawingArea();
    PointViewKey k;
    k.width = width;
    k.height = height;
    k.scale = ed.viewScale;
    k.rotation = ed.planRotation;
    k.areaLeft = area.xmin;
    k.areaRight = area.xmax;
    k.change = ed.doc.changeStamp;
    k.shown = shown;
    k.points = ed.doc.points.size();
    k.moved = grid.moved.size();
    k.oversize = grid.oversize.size();
    k.boxes = grid.boxes.data();
    k.items = grid.cellItems.data();
    return k;
}

// Earlier states of the main view's point tables and images: at most this many, holding at most
// these bytes (one is kept whatever its size).
constexpr size_t kKeptPointStates = 6;
constexpr size_t kKeptPointBytes = size_t{64} << 20;

// What a kept table or image of points can serve besides its own view: the same drawing, groups,
// index and window at any scale or turn.
PointViewKey kindOf(PointViewKey k) {
    k.scale = 0;
    k.rotation = 0;
    return k;
}

// The state of a point layer moved between the layer and its earlier views (the marks with their
// dots, or the image of the markers): swapped, or copied into a slot whose buffers it reuses.
template <class Layer> void swapState(Layer& m, typename Layer::Earlier& e) {
    std::swap(static_cast<typename Layer::Earlier&>(m), e);
}

template <class Layer> void copyState(const Layer& m, typename Layer::Earlier& e) {
    e = static_cast<const typename Layer::Earlier&>(m);
}

// True when a state of a point layer made for `was`, with `origin` the drawing point at its pixel
// (0, 0), moves onto the view of `key` by whole pixels (dx, dy) and keeps some of it.
bool movesOnto(const Editor& ed, const PointViewKey& was, Vec2 origin, const PointViewKey& key, int32_t& dx,
               int32_t& dy) {
    return was == key && key.change != 0 && ed.planRotation == 0 && wholePixels(ed.worldToScreen(origin), dx, dy) &&
        keptByMove(key.width, key.height, dx, dy) > 0;
}

// Whether a point layer keeps a state, shown or earlier, that moves onto the view of `key`.
template <class Layer> bool keepsStateFor(const Editor& ed, const Layer& m, const PointViewKey& key) {
    int32_t dx = 0, dy = 0;
    if (m.valid && movesOnto(ed, m.key, m.origin, key, dx, dy)) return true;
    for (const auto& e : m.earlier)
        if (movesOnto(ed, e.key, e.origin, key, dx, dy)) return true;
    return false;
}

// Before a frame of the main view moves a point layer (earlier_views.h): its earlier states of
// another kind go; the one of them that keeps more of the view than the state shown (a view the
// user comes back to) takes its place, the state shown going among the earlier ones; a state
// shown that moves, or that the frame makes anew, goes there too (copied, or moved). fits(state)
// tells whether a state was made with what the frame draws with (for the marker image: the
// annotation factor, label size and reach). Without `take` (a frame that keeps no such state)
// the state shown only goes among the earlier ones.
template <class Layer, class Fits>
void takeNearestEarlier(const Editor& ed, Layer& m, const PointViewKey& key, const Fits& fits, bool take = true) {
    const int32_t w = key.width, h = key.height;
    const PointViewKey kind = kindOf(key);
    auto onto = [&](const PointViewKey& k, Vec2 origin, int32_t& dx, int32_t& dy) {
        return movesOnto(ed, k, origin, key, dx, dy);
    };
    using Earlier = typename Layer::Earlier;
    m.earlier.erase(
        std::remove_if(m.earlier.begin(), m.earlier.end(), [&](const Earlier& e) { return !(kindOf(e.key) == kind); }),
        m.earlier.end());
    int32_t dx = 0, dy = 0;
    const bool shown = m.valid && fits(m) && onto(m.key, m.origin, dx, dy);
    const bool keepable = m.valid && kindOf(m.key) == kind;
    const size_t from = nearestEarlier(
        m.earlier, w, h, shown ? keptByMove(w, h, dx, dy) : 0,
        [&](const Earlier& e, int32_t& mx, int32_t& my) { return fits(e) && onto(e.key, e.origin, mx, my); }, dx, dy);
    auto keep = [&](bool copy) {
        const Vec2 at = ed.worldToScreen(m.origin);
        keepEarlierState(
            m.earlier, w, h, kKeptPointStates, kKeptPointBytes, m.bytes(),
            [&](const Earlier& e, int32_t& mx, int32_t& my) {
                return e.key == m.key && wholePixels(ed.worldToScreen(e.origin) - at, mx, my);
            },
            [](const Earlier& e) { return e.bytes(); },
            [&](Earlier& slot) {
                if (copy) copyState(m, slot);
                else swapState(m, slot);
            });
    };
    if (!take) {
        if (keepable) keep(false);
        m.valid = false;
    } else if (from < m.earlier.size()) {
        Earlier e = std::move(m.earlier[from]);
        m.earlier.erase(m.earlier.begin() + std::ptrdiff_t(from));
        if (keepable) keep(false);
        swapState(m, e);
        m.valid = true;
        ++m.earlierTaken;
    } else if (shown && (dx != 0 || dy != 0)) {
        keep(true);
    } else if (!shown && keepable) {
        keep(false);
        m.valid = false;
    }
}

// The quick image of the main view's points while the view moves, at a scale it keeps nothing of
// (FrameState::quickShown): the kept image of their dots or markers nearest to its scale, of a
// view that shows its middle, each pixel taking the kept pixel under its centre. False, nothing
// drawn, when none is kept (or the view is turned).
bool quickPoints(Editor& ed, Painter& p, const PointViewKey& key) {
    if (ed.planRotation != 0 || !(key.scale > 0)) return false;
    const PointViewKey kind = kindOf(key);
    const Box area = ed.drawingArea();
    const Vec2 middle = ed.screenToWorld({(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2});
    const std::vector<uint32_t>* best = nullptr;
    PointViewKey from;
    Vec2 origin;
    double nearest = 1e300;
    auto consider = [&](const PointViewKey& k, Vec2 o, const std::vector<uint32_t>& px) {
        if (!(kindOf(k) == kind) || k.rotation != 0 || !(k.scale > 0) ||
            px.size() != size_t(k.width) * size_t(k.height))
            return;
        const double x = (middle.x - o.x) * k.scale, y = (o.y - middle.y) * k.scale;
        const double apart = std::fabs(std::log(k.scale / key.scale));
        if (x >= 0 && y >= 0 && x < k.width && y < k.height && apart < nearest) {
            nearest = apart;
            best = &px;
            from = k;
            origin = o;
        }
    };
    const DensePointMarks& d = ed.pickIndex->densePoints;
    if (d.valid && d.dotsValid) consider(d.key, d.origin, d.dots);
    for (const DensePointMarks::Earlier& e : d.earlier)
        if (e.dotsValid) consider(e.key, e.origin, e.dots);
    const PointMarkImage& m = ed.pickIndex->pointMarks;
    if (m.valid) consider(m.key, m.origin, m.pixels);
    for (const PointMarkImage::Earlier& e : m.earlier) consider(e.key, e.origin, e.pixels);
    if (!best) return false;
    thread_local std::vector<uint32_t> image;
    const int32_t w = key.width, h = key.height;
    image.resize(size_t(w) * size_t(h));
    const Vec2 at = ed.screenToWorld({0, 0});
    const double r = from.scale / key.scale;
    const Vec2 o{(at.x - origin.x) * from.scale + 0.5 * r, (origin.y - at.y) * from.scale + 0.5 * r};
    takeNearestPixels(best->data(), from.width, from.height, image.data(), w, h, o, {r, 0}, {0, r}, 0u);
    if (!p.image(image.data(), w, h, 0, 0, w, h)) return false;
    ed.frameState.quickShown = true;
    return true;
}

// Finds the marks of the pixels x0..x1, y0..y1 (their owners -1): of the points in view (and in
// no hidden group), the first found on each pixel, the index's cells in order, then the moved
// points. The pixels outside the window part count as taken.
void findDenseMarks(Editor& ed, const Box& view, bool someHidden, DensePointMarks& m, int32_t x0, int32_t y0,
                    int32_t x1, int32_t y1) {
    const SpatialIndex& grid = ed.pickIndex->pointGrid;
    Document& doc = ed.doc;
    const size_t width = size_t(m.key.width);
    int32_t* owner = m.owner.data();
    // True when the point took its pixel.
    auto consider = [&](int32_t i) {
        const Box& b = grid.boxes[size_t(i)];
        const Vec2 at{b.xmin, b.ymin};
        if (!view.contains(at)) return false;
        const Vec2 q = ed.worldToScreen(at);
        if (!(q.x >= x0 && q.y >= y0 && q.x < x1 + 1.0 && q.y < y1 + 1.0)) return false;
        int32_t& o = owner[size_t(q.x) + size_t(q.y) * width];
        if (o >= 0) return false;
        if (someHidden) {
            const PointGroup* g = doc.groupOfPoint(doc.points[size_t(i)]);
            if (g && !g->visible) return false;
        }
        o = i;
        return true;
    };
    // Without a rotation a cell's square falls on a known block of at most 2 x 2 pixels: once
    // those of the part are all taken no further point of the cell can take one, so its points
    // are not read.
    const bool square = ed.planRotation == 0;
    auto full = [&](int32_t col, int32_t row) {
        const Vec2 a = ed.worldToScreen({grid.originX + col * grid.cell, grid.originY + row * grid.cell});
        const Vec2 b = ed.worldToScreen({grid.originX + (col + 1) * grid.cell, grid.originY + (row + 1) * grid.cell});
        const double bx0 = std::max(std::floor(std::min(a.x, b.x) - 1e-6), double(x0));
        const double bx1 = std::min(std::floor(std::max(a.x, b.x) + 1e-6), double(x1));
        const double by0 = std::max(std::floor(std::min(a.y, b.y) - 1e-6), double(y0));
        const double by1 = std::min(std::floor(std::max(a.y, b.y) + 1e-6), double(y1));
        for (double y = by0; y <= by1; ++y)
            for (double x = bx0; x <= bx1; ++x)
                if (owner[size_t(x) + size_t(y) * width] < 0) return false;
        return true;
    };
    // The cells under the part, a pixel wider on every side, within the view.
    Box part;
    for (double x : {x0 - 1.0, x1 + 2.0})
        for (double y : {y0 - 1.0, y1 + 2.0}) part.add(ed.screenToWorld({x, y}));
    part = {std::max(part.xmin, view.xmin), std::max(part.ymin, view.ymin), std::min(part.xmax, view.xmax),
            std::min(part.ymax, view.ymax)};
    if (part.valid()) {
        const int32_t c0 = grid.cellX(part.xmin), c1 = grid.cellX(part.xmax);
        const int32_t r0 = grid.cellY(part.ymin), r1 = grid.cellY(part.ymax);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t col = c0; col <= c1; ++col) {
                const size_t c = size_t(col) + size_t(r) * size_t(grid.columns);
                // The boxes lie in point order, the cells list them scattered: ask for those a few
                // cells ahead while this one is looked at.
                if (col + 8 <= c1)
                    for (int32_t k = grid.cellStart[c + 8]; k < grid.cellStart[c + 9]; ++k)
                        __builtin_prefetch(&grid.boxes[size_t(grid.cellItems[size_t(k)])]);
                const int32_t from = grid.cellStart[c], to = grid.cellStart[c + 1];
                if (from == to || (square && full(col, r))) continue;
                for (int32_t k = from; k < to; ++k) {
                    const int32_t i = grid.cellItems[size_t(k)];
                    if (consider(i) && square && k + 1 < to && full(col, r)) break;
                }
            }
    }
    for (int32_t i : grid.oversize) consider(i);
    for (int32_t i : grid.moved) consider(i);
}

// Moves the marks by a pan of whole pixels and finds those of the strips it uncovered, and of the
// columns within the pan of the view's sides (the drawing area's, where points came into view or
// left it). False, nothing done, for any other change of the view, a pan of the whole window or a
// rotated view (whose sides are not columns).
bool shiftDenseMarks(Editor& ed, const Box& view, bool someHidden, DensePointMarks& m) {
    int32_t dx = 0, dy = 0;
    const int32_t w = m.key.width, h = m.key.height;
    if (ed.planRotation != 0 || !wholePixels(ed.worldToScreen(m.origin), dx, dy) ||
        !(std::abs(dx) < w && std::abs(dy) < h))
        return false;
    m.movedX = dx;
    m.movedY = dy;
    m.refound.clear();
    auto refind = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, w - 1);
        if (x0 > x1 || y0 > y1) return;
        for (int32_t y = y0; y <= y1; ++y) {
            int32_t* row = m.owner.data() + size_t(y) * size_t(w);
            std::fill(row + x0, row + x1 + 1, -1);
        }
        findDenseMarks(ed, view, someHidden, m, x0, y0, x1, y1);
        m.refound.push_back({x0, y0, x1, y1});
    };
    shiftRaster(m.owner.data(), w, h, dx, dy, refind);
    if (dx != 0)
        for (const double side : {m.key.areaLeft, m.key.areaRight}) {
            const int32_t at = int32_t(std::clamp(std::floor(side), -1e6, 1e6));
            refind(at + std::min(dx, 0) - 2, 0, at + std::max(dx, 0) + 2, h - 1);
        }
    return true;
}

// True when the points in view are denser than the screen for the point index: its cells no
// larger than a pixel, or no larger than two and holding more points under the view than it has
// pixels (a cell then falls on at most 3 x 3 pixels, which its first points fill).
bool denserThanTheScreen(const SpatialIndex& grid, const Box& view, double scale) {
    const double side = grid.cell * scale;
    if (grid.columns <= 0 || !view.valid() || !(side <= 2)) return false;
    if (side <= 1) return true;
    const int32_t c0 = grid.cellX(view.xmin), c1 = grid.cellX(view.xmax);
    const int32_t r0 = grid.cellY(view.ymin), r1 = grid.cellY(view.ymax);
    double held = double(grid.oversize.size() + grid.moved.size());
    for (int32_t r = r0; r <= r1; ++r) {
        const size_t k = size_t(r) * size_t(grid.columns);
        held += double(grid.cellStart[k + size_t(c1) + 1] - grid.cellStart[k + size_t(c0)]);
    }
    return held >= (view.xmax - view.xmin) * scale * (view.ymax - view.ymin) * scale;
}

// When the points are denser than the screen (denserThanTheScreen): one mark on each pixel a
// shown point in view falls on (findDenseMarks), listed pixel by pixel, so that a frame costs the
// pixels it shows and not the points the drawing holds; the main view keeps them for the next
// frame. False, out untouched, when they are not.
bool onePerPixel(Editor& ed, const Box& view, std::vector<int32_t>& out) {
    ensureSpatialIndex(ed);
    const SpatialIndex& grid = ed.pickIndex->pointGrid;
    Document& doc = ed.doc;
    if (!denserThanTheScreen(grid, view, ed.viewScale)) return false;
    const int32_t width = int32_t(std::ceil(ed.windowWidth)), height = int32_t(std::ceil(ed.windowHeight));
    if (width <= 0 || height <= 0) return false;
    bool someHidden = false;
    const uint64_t shown = shownGroups(doc, someHidden);
    const bool mainView = !ed.viewAnchored && !ed.projAnchored;
    thread_local DensePointMarks local;
    DensePointMarks& m = mainView ? ed.pickIndex->densePoints : local;
    const PointViewKey key = viewKey(ed, width, height, shown);
    if (mainView) takeNearestEarlier(ed, m, key, [](const auto&) { return true; });
    const bool same = mainView && m.valid && m.key == key && key.change != 0;
    if (someHidden) doc.beginPointCache(doc.changeStamp);
    m.moved = same && shiftDenseMarks(ed, view, someHidden, m);
    if (m.moved) {
        ++m.shifts;
    } else {
        m.dotsValid = false;
        m.owner.assign(size_t(width) * size_t(height), -1);
        m.key.width = width;
        m.key.height = height;
        // Bands of rows side by side: each pixel still takes the first point the cells under it
        // give in order, as the whole window's search finds it (a pan's strips rely on the same).
        splitRanges(size_t(height), 64, [&](size_t firstRow, size_t lastRow) {
            findDenseMarks(ed, view, someHidden, m, 0, int32_t(firstRow), width - 1, int32_t(lastRow) - 1);
        });
        ++m.builds;
        if (mainView) ed.frameState.madeAnew = true;
    }
    if (someHidden) doc.endPointCache();
    m.key = key;
    m.origin = ed.screenToWorld({0, 0});
    m.valid = mainView;
    out.clear();
    for (const int32_t i : m.owner)
        if (i >= 0) out.push_back(i);
    return true;
}

// What the frame needs of a point found in view, looked up ahead of the drawing.
struct PointLook {
    const CogoPoint* point;
    const PointGroup* group;
    const PointStyle* style; // null: not shown (outside the view or in a hidden group)
    Vec2 at;                 // on the screen, when in view
    bool inView;
};

// The points' groups, styles and screen places; many side by side (the points, their cache
// entries and their styles lie scattered, hundreds of thousands in a close view of a large
// drawing), while nothing writes the drawing. The lookups only read it, through the point cache
// or, without one, the groups' and styles' own rules.
void lookUpPoints(const Editor& ed, const std::vector<int32_t>& found, const Box& view, std::vector<PointLook>& out) {
    const Document& doc = ed.doc;
    out.resize(found.size());
    splitRanges(found.size(), 16384, [&](size_t from, size_t to) {
        for (size_t f = from; f < to; ++f) {
            if (f + 8 < to) {
                const size_t ahead = size_t(found[f + 8]);
                __builtin_prefetch(&doc.points[ahead]);
                if (ahead < doc.pointGroupCache.size() && ahead < doc.pointStyleCache.size()) {
                    __builtin_prefetch(&doc.pointGroupCache[ahead]);
                    __builtin_prefetch(&doc.pointStyleCache[ahead]);
                }
            }
            const CogoPoint& pt = doc.points[size_t(found[f])];
            PointLook& l = out[f];
            l.point = &pt;
            l.group = nullptr;
            l.style = nullptr;
            l.inView = view.contains({pt.easting, pt.northing});
            if (!l.inView) continue;
            l.at = ed.worldToScreen({pt.easting, pt.northing});
            l.group = doc.groupOfPoint(pt);
            if (l.group && !l.group->visible) continue;
            l.style = &doc.pointStyleOf(pt);
        }
    });
}

// False when no style can give a label at this scale (labels start at 6 pixels): the frame then
// needs no free places for them.
double labelSize(const PointStyle& st, double af, double scale, double defaultSize) {
    return st.textHeight > 0 ? st.textHeight * af * scale : defaultSize;
}

bool labelsPossible(const Document& doc, double af, double scale, double defaultSize) {
    auto possible = [&](const PointStyle& st) { return !(labelSize(st, af, scale, defaultSize) < 6); };
    if (doc.pointStyles.empty()) return possible(defaultPointStyle());
    return std::any_of(doc.pointStyles.begin(), doc.pointStyles.end(), possible);
}

// The smallest label size of the drawing's styles that give labels at this scale (6 pixels or
// more); when labelsPossible is false, anything.
double smallestLabel(const Document& doc, double af, double scale, double defaultSize) {
    if (doc.pointStyles.empty()) return labelSize(defaultPointStyle(), af, scale, defaultSize);
    double s = 1e300;
    for (const PointStyle& st : doc.pointStyles)
        if (const double l = labelSize(st, af, scale, defaultSize); !(l < 6)) s = std::min(s, l);
    return s;
}

uint32_t markerColor(const PointStyle& st) { return colorOr(st.markerColor, 0xFF00DCFFu); }

// True when a point of this style draws no label and no dot in this view, only its marker (as
// drawPoints sorts them; whether the marker is made of lines addPointSymbolLines tells): its label
// too small, or without room to be read where it lies (room false).
bool markerAlone(const PointStyle& st, double af, double scale, double defaultSize, bool room = true) {
    const double s = labelSize(st, af, scale, defaultSize);
    if (s < 4) return defaultSize >= 9 || st.sizeUnit != 0;
    return s < 6 || !room;
}

// The room for labels in the view (label_room.h), measured when declutter may place one; without
// declutter every label is drawn wherever it falls.
void measureLabelRoom(const Editor& ed, const Box& view, double af, double defaultSize, LabelRoom& room) {
    room.grid = nullptr;
    if (ed.declutter && labelsPossible(ed.doc, af, ed.viewScale, defaultSize))
        room.measure(ed.pickIndex->pointGrid, view, ed.viewScale);
}

// Whether a point's label of size s has room to be read where it lies.
bool roomAt(const LabelRoom& room, const CogoPoint& pt, double s) { return room.at({pt.easting, pt.northing}, s); }

// True when a point of this style draws a dot alone in this view (as drawPoints sorts them: no
// marker of lines, no symbol, no label).
bool drawsDot(const PointStyle& st, double af, double scale, double defaultSize) {
    return labelSize(st, af, scale, defaultSize) < 4 && !(defaultSize >= 9 || st.sizeUnit != 0);
}

// True when every style of the drawing gives its points a dot alone in this view.
bool dotsAlone(const Document& doc, double af, double scale, double defaultSize) {
    auto dot = [&](const PointStyle& st) { return drawsDot(st, af, scale, defaultSize); };
    if (doc.pointStyles.empty()) return dot(defaultPointStyle());
    return std::all_of(doc.pointStyles.begin(), doc.pointStyles.end(), dot);
}

// The dot of a shown point as drawPoints gives it in the main view: pixels within 2 of its point.
constexpr double kDotReach = 3;
void addPointDot(DotRun& dots, const PointLook& l) {
    dots.add(l.at.x - 1, l.at.y - 1, 2.2, (markerColor(*l.style) & 0x00FFFFFFu) | 0xC8000000u);
}

// How far from its point the pixels of a marker drawn alone can lie, for any style of the drawing
// (a style with labels among them: its points may have no room for them).
double markerReach(const Editor& ed, double af, double scale, double defaultSize) {
    double reach = 0;
    auto add = [&](const PointStyle& st) {
        if (markerAlone(st, af, scale, defaultSize, false)) reach = std::max(reach, ed.pointMarkerPx(st) / 2 + 2);
    };
    if (ed.doc.pointStyles.empty()) add(defaultPointStyle());
    for (const PointStyle& st : ed.doc.pointStyles) add(st);
    return reach;
}

// At least the marker lines of the shown points in a, given those of b (lines, at most perPoint a
// point): every point the index lists in the cells under a's part outside b counted as gone.
size_t linesAtLeast(const SpatialIndex& grid, const Box& a, const Box& b, size_t lines, size_t perPoint) {
    const Box parts[4] = {{b.xmin, b.ymin, std::min(b.xmax, a.xmin), b.ymax},
                          {std::max(b.xmin, a.xmax), b.ymin, b.xmax, b.ymax},
                          {b.xmin, b.ymin, b.xmax, std::min(b.ymax, a.ymin)},
                          {b.xmin, std::max(b.ymin, a.ymax), b.xmax, b.ymax}};
    size_t gone = grid.oversize.size() + grid.moved.size();
    for (const Box& r : parts) {
        if (!r.valid()) continue;
        const int32_t x0 = grid.cellX(r.xmin), x1 = grid.cellX(r.xmax), y0 = grid.cellY(r.ymin),
                      y1 = grid.cellY(r.ymax);
        for (int32_t row = y0; row <= y1; ++row) {
            const size_t k = size_t(row) * size_t(grid.columns);
            gone += size_t(grid.cellStart[k + size_t(x1) + 1] - grid.cellStart[k + size_t(x0)]);
        }
    }
    return lines - std::min(lines, gone * perPoint);
}

// Draws the pixels x0..x1, y0..y1 of the kept image again: the markers of the shown points in
// view that reach them, in the order a frame drawn afresh gives them (the point index answers in
// point order), each writing only there.
// False, the image left unfinished, when a point there draws more than its marker of lines.
bool redrawMarks(Editor& ed, const Box& view, double af, double defaultSize, const LabelRoom& room, PointMarkImage& k,
                 int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, k.key.width - 1);
    y1 = std::min(y1, k.key.height - 1);
    if (x0 > x1 || y0 > y1) return true;
    for (int32_t y = y0; y <= y1; ++y) {
        uint32_t* row = k.pixels.data() + size_t(y) * size_t(k.key.width);
        std::fill(row + x0, row + x1 + 1, 0u);
    }
    Box q;
    for (double x : {x0 - k.reach, x1 + 1 + k.reach})
        for (double y : {y0 - k.reach, y1 + 1 + k.reach}) q.add(ed.screenToWorld({x, y}));
    q = {std::max(q.xmin, view.xmin), std::max(q.ymin, view.ymin), std::min(q.xmax, view.xmax),
         std::min(q.ymax, view.ymax)};
    if (!q.valid()) return true;
    thread_local std::vector<int32_t> found;
    thread_local std::vector<PointLook> looks;
    thread_local LineRun part;
    ed.queryPointRect(q, found);
    lookUpPoints(ed, found, view, looks);
    if (k.dots) {
        thread_local DotRun dots;
        dots.dots.clear();
        for (const PointLook& l : looks) {
            if (!l.style) continue;
            if (!drawsDot(*l.style, af, k.key.scale, defaultSize)) {
                dots.dots.clear();
                return false;
            }
            addPointDot(dots, l);
        }
        dots.paint(k.pixels.data(), k.key.width, k.key.height, x0, y0, x1, y1);
        dots.dots.clear();
        return true;
    }
    part.clear();
    for (const PointLook& l : looks) {
        if (!l.style) continue;
        const PointStyle& st = *l.style;
        if (!markerAlone(st, af, k.key.scale, defaultSize,
                         roomAt(room, *l.point, labelSize(st, af, k.key.scale, defaultSize))) ||
            !addPointSymbolLines(part, st.marker, l.at.x, l.at.y, ed.pointMarkerPx(st), markerColor(st))) {
            part.clear();
            return false;
        }
    }
    part.paintPart(k.pixels.data(), k.key.width, x0, y0, x1, y1);
    part.clear();
    return true;
}

// The markers of the main view from the image kept of its last frame, moved by a pan of whole
// pixels: the strips the pan uncovered and the view's edges, where points came in or went out,
// are drawn again. False, nothing drawn, when the frame is to be drawn afresh.
bool keptMarks(Editor& ed, Painter& p, const Box& view, PointMarkImage& k, const PointViewKey& key, double af,
               double defaultSize, double reach, const LabelRoom& room) {
    if (!k.valid || !(k.key == key) || key.change == 0 || k.annotation != af || k.labelSize != defaultSize ||
        k.reach != reach)
        return false;
    const int32_t w = key.width, h = key.height;
    int32_t dx = 0, dy = 0;
    if (!wholePixels(ed.worldToScreen(k.origin), dx, dy) || !(std::abs(dx) < w && std::abs(dy) < h)) return false;
    // The very view it was drawn for (an earlier view come back to): no point came in or went out.
    if (dx == 0 && dy == 0 && k.view == view) {
        if (!p.image(k.pixels.data(), w, h, 0, 0, w, h)) {
            k.valid = false;
            return false;
        }
        ++k.shifts;
        return true;
    }
    Document& doc = ed.doc;
    // As the frame that drew it (two lines a point), or a cache still current.
    const bool cached = k.lines * 16 > doc.points.size() || doc.pointCacheCurrent(doc.changeStamp);
    const PointCacheScope cache(doc, cached);
    // The lines decide, as in a frame drawn afresh, whether the run is worth an image: enough
    // are left when at least enough are.
    size_t perPoint = k.dots ? 1 : 0;
    thread_local std::vector<Vec2> ends;
    for (const PointStyle& st :
         doc.pointStyles.empty() ? std::vector<PointStyle>{defaultPointStyle()} : doc.pointStyles) {
        if (k.dots) break;
        ends.clear();
        pointSymbolLines(st.marker, 0, 0, 1, ends);
        perPoint = std::max(perPoint, ends.size() / 2);
    }
    const size_t lines = linesAtLeast(ed.pickIndex->pointGrid, view, k.view, k.lines, perPoint);
    if (!LineRun::imageWorth(lines, w, h)) return false; // a frame drawn afresh counts them
    bool alone = true;
    auto redraw = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        alone = alone && redrawMarks(ed, view, af, defaultSize, room, k, x0, y0, x1, y1);
    };
    // Points came in or went out within the pan of the view's edges (the window's top and bottom,
    // the drawing area's sides): their markers reach a little further, and what the pan moved out
    // of the view lies there too. Every point that came in is among them. The uncovered strips
    // are drawn with them where they meet.
    const int32_t margin = int32_t(std::ceil(k.reach)) + 2;
    const int32_t top = std::max(dy, 0) + margin, bottom = h + std::min(dy, 0) - margin;
    int32_t left0 = int32_t(std::clamp(std::floor(key.areaLeft), -1e6, 1e6)) + std::min(dx, 0) - margin;
    int32_t left1 = int32_t(std::clamp(std::floor(key.areaLeft), -1e6, 1e6)) + std::max(dx, 0) + margin;
    int32_t right0 = int32_t(std::clamp(std::floor(key.areaRight), -1e6, 1e6)) + std::min(dx, 0) - margin;
    int32_t right1 = int32_t(std::clamp(std::floor(key.areaRight), -1e6, 1e6)) + std::max(dx, 0) + margin;
    shiftRaster(k.pixels.data(), w, h, dx, dy, [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        if (y1 < top || y0 >= bottom) return; // within the rows drawn again whole
        if (x0 == 0 && x1 + 1 >= left0) left0 = std::min(left0, 0);
        else if (x1 == w - 1 && x0 <= right1 + 1) right1 = std::max(right1, w - 1);
        else redraw(x0, std::max(y0, top), x1, std::min(y1, bottom - 1));
    });
    redraw(0, 0, w - 1, top - 1);
    redraw(0, bottom, w - 1, h - 1);
    redraw(left0, top, left1, bottom - 1);
    redraw(right0, top, right1, bottom - 1);
    if (!alone) {
        k.valid = false;
        return false;
    }
    if (!p.image(k.pixels.data(), w, h, 0, 0, w, h)) {
        k.valid = false;
        return false;
    }
    k.origin = ed.screenToWorld({0, 0});
    k.view = view;
    k.lines = lines;
    ++k.shifts;
    return true;
}

// The screen boxes of the texts and dimensions the view shows, taken in the label grid.
void claimDrawnTexts(Editor& ed, LabelGrid& grid, const Box& view, double factor) {
    DrawnQuery q;
    q.area = view;
    q.kinds = DrawnKinds::Labels;
    q.textFactor = factor;
    q.points = false;
    q.alignments = false;
    for (const Box& b : drawnBoxes(ed, q)) {
        Box s;
        for (Vec2 corner : {Vec2{b.xmin, b.ymin}, Vec2{b.xmax, b.ymin}, Vec2{b.xmax, b.ymax}, Vec2{b.xmin, b.ymax}})
            s.add(ed.worldToScreen(corner));
        grid.claim(s.xmin, s.ymin, s.xmax, s.ymax, true);
    }
}

// The dots of the dense marks from the image kept of the last frame, moved as the marks were
// moved by this frame's pan: the pixels of the marks found again and of the window's edges, and
// those beside them, are painted again from the marks there (a dot covers the pixel of its point
// and one each way), in the order a frame drawn afresh paints them. False, nothing drawn, when
// the frame is to be drawn afresh.
bool keptDots(Editor& ed, Painter& p, const Box& view, DensePointMarks& m, double af, double defaultSize) {
    const int32_t w = m.key.width, h = m.key.height;
    if (!m.dotsValid || !m.moved || m.dotsAnnotation != af || m.dotsLabelSize != defaultSize ||
        m.dots.size() != size_t(w) * size_t(h))
        return false;
    m.dotsValid = false;
    Document& doc = ed.doc;
    // The strips look up few points: a cache is used only when an earlier frame kept it current.
    const bool cached = doc.pointCacheCurrent(doc.changeStamp);
    const PointCacheScope cache(doc, cached);
    thread_local std::vector<int32_t> found;
    thread_local std::vector<PointLook> looks;
    thread_local DotRun part;
    constexpr int32_t kBeside = 2; // more than the pixel a dot reaches beyond its point's
    shiftRaster(m.dots.data(), w, h, m.movedX, m.movedY, [](int32_t, int32_t, int32_t, int32_t) {});
    // With the marks found again, the window's edges: the dots of marks the pan took out of the
    // window reached a pixel inside it.
    std::vector<std::array<int32_t, 4>> parts = m.refound;
    parts.push_back({0, 0, w - 1, 0});
    parts.push_back({0, h - 1, w - 1, h - 1});
    parts.push_back({0, 0, 0, h - 1});
    parts.push_back({w - 1, 0, w - 1, h - 1});
    for (auto [x0, y0, x1, y1] : parts) {
        x0 = std::max(x0 - kBeside, 0);
        y0 = std::max(y0 - kBeside, 0);
        x1 = std::min(x1 + kBeside, w - 1);
        y1 = std::min(y1 + kBeside, h - 1);
        for (int32_t y = y0; y <= y1; ++y) {
            uint32_t* row = m.dots.data() + size_t(y) * size_t(w);
            std::fill(row + x0, row + x1 + 1, 0u);
        }
        found.clear();
        for (int32_t y = std::max(y0 - kBeside, 0); y <= std::min(y1 + kBeside, h - 1); ++y)
            for (int32_t x = std::max(x0 - kBeside, 0); x <= std::min(x1 + kBeside, w - 1); ++x)
                if (const int32_t i = m.owner[size_t(x) + size_t(y) * size_t(w)]; i >= 0) found.push_back(i);
        lookUpPoints(ed, found, view, looks);
        part.dots.clear();
        for (const PointLook& l : looks)
            if (l.style) addPointDot(part, l);
        part.paint(m.dots.data(), w, h, x0, y0, x1, y1);
        part.dots.clear();
    }
    if (!p.image(m.dots.data(), w, h, 0, 0, w, h)) return false;
    m.dotsValid = true;
    ++m.dotShifts;
    return true;
}

void drawPoints(Editor& ed, Painter& p, const Box& view) {
    Document& doc = ed.doc;
    double scale = ed.viewScale, af = ed.paperSpace.annotationFactor;
    double defaultSize = doc.labelTextHeight() * af * scale;
    bool mainView = !ed.viewAnchored && !ed.projAnchored;
    if (mainView) {
        ed.pickIndex->pointLabelBoxes.clear();
        ed.pickIndex->pointLabelScale = scale;
        ed.pickIndex->pointLabelCenter = ed.viewCenter;
    }
    // A main view whose points all draw as lines in one run (crosses, no labels), not denser
    // than the screen, keeps the run's image: a pan of whole pixels moves it and draws only what
    // it uncovered. Unrotated, the view is the drawing area's own rectangle.
    ensureSpatialIndex(ed);
    const SpatialIndex& index = ed.pickIndex->pointGrid;
    // So does one whose points all draw as dots alone, when they are not denser than the screen
    // (denser, the marks of the pixels keep theirs).
    const bool sparse = mainView && ed.planRotation == 0 && index.columns > 0 && view.valid() &&
        !denserThanTheScreen(index, view, scale);
    const bool dotImage = sparse && dotsAlone(doc, af, scale, defaultSize);
    const double reach = dotImage ? kDotReach : markerReach(ed, af, scale, defaultSize);
    const bool keep = sparse && reach > 0;
    PointMarkImage& kept = ed.pickIndex->pointMarks;
    PointViewKey key;
    if (mainView) {
        bool someHidden = false;
        key = viewKey(ed, int32_t(std::ceil(std::max(ed.windowWidth, 0.0))),
                      int32_t(std::ceil(std::max(ed.windowHeight, 0.0))), shownGroups(doc, someHidden));
        takeNearestEarlier(
            ed, kept, key,
            [&](const auto& k) {
                return k.annotation == af && k.labelSize == defaultSize && k.reach == reach && k.dots == dotImage;
            },
            keep);
    }
    thread_local LabelRoom room;
    measureLabelRoom(ed, view, af, defaultSize, room);
    if (keep && keptMarks(ed, p, view, kept, key, af, defaultSize, reach, room)) return;
    kept.valid = false;
    // While the view moves, a scale the points keep nothing of shows the nearest kept image.
    if (mainView && ed.frameState.fastDraw &&
        !(denserThanTheScreen(index, view, scale) && keepsStateFor(ed, ed.pickIndex->densePoints, key)) &&
        quickPoints(ed, p, key))
        return;
    thread_local std::vector<int32_t> found;
    const bool dense = onePerPixel(ed, view, found);
    if (!dense) ed.queryPointRect(view, found);
    // Marks of a cloud denser than the screen that are all dots keep the image of their dots: a pan
    // of whole pixels moves it with them.
    DensePointMarks& marks = ed.pickIndex->densePoints;
    const bool keepDots = dense && mainView && dotsAlone(doc, af, scale, defaultSize);
    if (keepDots && keptDots(ed, p, view, marks, af, defaultSize)) return;
    if (dense && mainView) marks.dotsValid = false;
    // The dots of the main view go to the painter in one run (one image when many); sheet views,
    // which are printed too, keep them as squares drawn one by one.
    thread_local DotRun dots;
    dots.dots.clear();
    dots.keep = keepDots ? &marks.dots : dotImage ? &kept.pixels : nullptr;
    // The group and style cache walks every point of the drawing when it is not current: worth
    // making only for many; one kept from an earlier frame serves however few.
    bool cached = found.size() * 32 > doc.points.size() || doc.pointCacheCurrent(doc.changeStamp);
    if (cached) doc.beginPointCache(doc.changeStamp);
    thread_local std::vector<PointLook> looks;
    lookUpPoints(ed, found, view, looks);
    // Every point in view, shown or not, keeps labels off its own place, and so does every text the
    // drawing shows there (a lot's side labels, a table's cells, a dimension).
    LabelGrid& grid = labelGrid();
    if (ed.declutter && labelsPossible(doc, af, scale, defaultSize) &&
        room.anywhere(smallestLabel(doc, af, scale, defaultSize))) {
        grid.reset(ed.windowWidth, ed.windowHeight);
        for (const PointLook& l : looks)
            if (l.inView) grid.claim(l.at.x - 1.5, l.at.y - 1.5, l.at.x + 1.5, l.at.y + 1.5, true);
        if (!looks.empty()) claimDrawnTexts(ed, grid, view, af);
    }

    // Markers made of lines (the crosses) are gathered while nothing else is drawn between them.
    // A screen painter sets up every call at a cost far above a short line's own: tens of seconds
    // for the 375,000 crosses of a close view of a ten-million-point drawing. So a run of many in
    // the main view goes to the painter as one image of the window, each line its pixels in the
    // order drawn; a short run, a sheet view (printed too) or a painter that takes no images gets
    // the lines as each marker alone draws them. The run ends before anything else is drawn.
    thread_local LineRun crosses;
    crosses.clear();
    crosses.expected = 2 * found.size();
    crosses.keep = keep && !dense && !dotImage ? &kept.pixels : nullptr;
    auto drawCrosses = [&] { crosses.draw(p, mainView, ed.windowWidth, ed.windowHeight); };
    auto symbol = [&](int32_t kind, double x, double y, double size, uint32_t color) {
        if (addPointSymbolLines(crosses, kind, x, y, size, color)) return;
        crosses.keep = nullptr; // more than lines: the image is not kept
        drawCrosses();
        drawPointSymbol(p, kind, x, y, size, color);
    };

    for (size_t f = 0; f < found.size(); ++f) {
        const int32_t i = found[f];
        const PointLook& look = looks[f];
        if (!look.style) continue;
        const CogoPoint& pt = *look.point;
        const PointGroup* g = look.group;
        const PointStyle& st = *look.style;
        double x = look.at.x, y = look.at.y;
        uint32_t color = markerColor(st);
        double s = labelSize(st, af, scale, defaultSize);
        const bool roomy = s >= 6 && roomAt(room, pt, s);
        if (crosses.keep && !markerAlone(st, af, scale, defaultSize, roomy)) crosses.keep = nullptr;
        double m = ed.pointMarkerPx(st); // a sheet view gives it its paper size
        if (s < 4) {
            if (defaultSize >= 9 || st.sizeUnit != 0) {
                symbol(st.marker, x, y, m, color);
            } else if (mainView) {
                addPointDot(dots, look);
            } else {
                drawCrosses();
                p.fillRect(x - 1, y - 1, 2.2, 2.2, (color & 0x00FFFFFFu) | 0xC8000000u);
            }
            continue;
        }
        symbol(st.marker, x, y, m, color);
        if (!roomy || (g && !g->showLabels)) continue;
        drawCrosses();

        PointLabelLines lines = pointLabelLines(pt, st, s);
        double W = lines.width, H = lines.height;
        double d = std::max(0.4 * s, 0.6 * m);
        Box stored;
        if (!ed.declutter) {
            double left = x + d + 1, baseline = y - 0.2 * s;
            drawLabelLines(p, lines, st, left, baseline, s);
            stored = {left, baseline - 0.9 * s, left + W, baseline - 0.9 * s + H};
        } else {
            if (!(W > 0)) continue;
            double e = d + 1;
            Vec2 block[4] = {
                {x + e, y - 1.1 * s}, {x - e - W, y - 1.1 * s}, {x - W / 2, y - e - H - 0.2 * s}, {x - W / 2, y + e}};
            int k = firstFreePlace(grid, block, W, H);
            if (k >= 0) {
                drawLabelLines(p, lines, st, block[k].x, block[k].y + 0.9 * s, s);
                stored = {block[k].x, block[k].y, block[k].x + W, block[k].y + H};
            } else if (lines.showNumber) {
                double w = textAdvance(lines.number, s), h = 1.1 * s;
                Vec2 alone[4] = {{x + e, y - s}, {x - e - w, y - s}, {x - w / 2, y - e - 1.1 * s}, {x - w / 2, y + e}};
                k = firstFreePlace(grid, alone, w, h);
                if (k < 0) continue;
                placedText(p, alone[k].x, alone[k].y + 0.9 * s, lines.number, s, 0, colorOr(st.numberColor, 0xFF78E6FFu));
                stored = {alone[k].x, alone[k].y, alone[k].x + w, alone[k].y + h};
            } else {
                continue;
            }
        }
        if (mainView && stored.xmax > stored.xmin) ed.pickIndex->pointLabelBoxes[i] = stored;
    }
    const size_t lines = crosses.colors.size();
    drawCrosses();
    if (cached) doc.endPointCache();
    // The dots the points drew, counted before the run of dots ends (which empties it).
    const size_t dotCount = dots.dots.size();
    const bool noDots = dotCount == 0;
    dots.draw(p, ed.windowWidth, ed.windowHeight, mainView);
    if (keepDots && dots.drawnAsImage && lines == 0 &&
        marks.dots.size() == size_t(marks.key.width) * size_t(marks.key.height)) {
        marks.dotsValid = true;
        marks.dotsAnnotation = af;
        marks.dotsLabelSize = defaultSize;
        ++marks.dotBuilds;
    }
    dots.keep = nullptr;
    const bool dotsKept = dotImage && dots.drawnAsImage && lines == 0 && !dense;
    if ((crosses.keep && crosses.drawnAsImage && noDots) || dotsKept) {
        kept.key = key;
        kept.dots = dotsKept;
        kept.annotation = af;
        kept.labelSize = defaultSize;
        kept.reach = reach;
        kept.origin = ed.screenToWorld({0, 0});
        kept.view = view;
        kept.lines = dotsKept ? dotCount : lines;
        kept.valid = true;
        ++kept.builds;
        ed.frameState.madeAnew = true;
    }
    crosses.keep = nullptr;
}

} // namespace

void LabelGrid::reset(double windowWidth, double windowHeight) {
    columns = windowCount(windowWidth);
    rows = windowCount(windowHeight);
    cells.assign(size_t(columns) * size_t(rows), 0);
}

bool LabelGrid::claim(double x0, double y0, double x1, double y1, bool mark) {
    int32_t c0 = std::max(0, cellOf(x0)), c1 = std::min(columns - 1, cellOf(x1));
    int32_t r0 = std::max(0, cellOf(y0)), r1 = std::min(rows - 1, cellOf(y1));
    if (c0 > c1 || r0 > r1) return !mark;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) {
            uint8_t& cell = cells[size_t(c) + size_t(r) * size_t(columns)];
            if (mark) cell = 1;
            else if (cell) return false;
        }
    return true;
}

void Editor::drawScene(Painter& p) {
    Box view = viewRect();
    if (!viewAnchored && !projAnchored) frameState.quickShown = frameState.madeAnew = false;
    // A point grid to be made whole (the first frame of a large drawing) is made on a helper
    // thread while the surfaces draw: they use neither the points nor the grid.
    std::thread indexer;
    if (!doc.points.empty() && !doc.surfaces.empty() && pointGridMissing(*this)) {
        try {
            indexer = std::thread([this] {
                try {
                    buildPointGrid(*this);
                    pickIndex->pointGridFresh = true;
                } catch (const std::exception&) { // no memory: the check before the points makes it
                    pickIndex->pointGrid = SpatialIndex{};
                }
            });
        } catch (const std::exception&) { // no thread: the check makes it
        }
    }
    // The elevation maps of surfaces this pass no longer draws give their memory back.
    const bool mapPass = elevationMaps && !viewAnchored;
    if (mapPass) elevationMaps->beginPass();
    try {
        for (Surface& s : doc.surfaces) drawSurface(*this, p, s, view);
    } catch (...) {
        if (indexer.joinable()) indexer.join();
        throw;
    }
    if (indexer.joinable()) indexer.join();
    if (mapPass) elevationMaps->endPass();
    for (const Surface& s : doc.surfaces) drawSurfacePoints(*this, p, s, view);
    drawPoints(*this, p, view);
    for (const Alignment& a : doc.alignments) drawAlignment(*this, p, a);
}

} // namespace kz
