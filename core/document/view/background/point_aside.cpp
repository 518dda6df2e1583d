#include "core/document/view/background/point_aside.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_style.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/background/frame_worker.h"
#include "core/document/view/background/point_snapshot.h"
#include "core/document/view/background/undo_baseline_source.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/earlier_views.h"
#include "core/document/view/label_room.h"
#include "core/document/view/pick_index.h"
#include "core/document/view/point_looks.h"
#include "core/document/view/raster_shift.h"
#include "core/document/view/spatial_index_check.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/geometry/base/split_ranges.h"
#include "core/paint/dot_run.h"
#include "core/paint/line_run.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// The key of the point marks' job: the next view cancels the last (the elevation maps' keys are
// even and small).
constexpr uint64_t kPointsKey = (uint64_t{1} << 62) | 1;

// Earlier images kept at most, and their bytes (one is kept whatever its size).
constexpr size_t kKeptPointImages = 6;
constexpr size_t kKeptPointImageBytes = size_t{64} << 20;

// What a key says of the drawing, groups, index and window, without the view's scale and turn.
PointViewKey kindOf(PointViewKey k) {
    k.scale = 0;
    k.rotation = 0;
    return k;
}

// What a copy of the points is of: the drawing, index and window (the groups shown are the view's).
PointViewKey copyKindOf(PointViewKey k) {
    k = kindOf(k);
    k.shown = 0;
    return k;
}

// The key of the job that makes the point index of a drawing just opened.
constexpr uint64_t kPointIndexKey = (uint64_t{1} << 62) | 3;

// The groups' and styles' rules the points are sorted by, as the point cache reads them
// (document_points.cpp: pointTablesHash): the same in both, the same groups and styles for the
// same points.
bool sameRules(const Document& a, const Document& b) {
    if (a.pointGroups.size() != b.pointGroups.size() || a.pointStyles.size() != b.pointStyles.size() ||
        a.currentPointStyle != b.currentPointStyle)
        return false;
    for (size_t k = 0; k < a.pointGroups.size(); ++k) {
        const PointGroup &g = a.pointGroups[k], &h = b.pointGroups[k];
        if (g.name != h.name || g.allPoints != h.allPoints || g.numberRanges != h.numberRanges ||
            g.descriptionPatterns != h.descriptionPatterns || g.excludedRanges != h.excludedRanges ||
            g.styleName != h.styleName)
            return false;
    }
    for (size_t k = 0; k < a.pointStyles.size(); ++k)
        if (a.pointStyles[k].name != b.pointStyles[k].name ||
            a.pointStyles[k].descriptionKeys != b.pointStyles[k].descriptionKeys)
            return false;
    return true;
}

struct SnapshotPlaces {
    const std::vector<Vec2>& at;
    Vec2 operator()(int32_t i) const { return at[size_t(i)]; }
    void prefetch(int32_t i) const { __builtin_prefetch(&at[size_t(i)]); }
};

// The items whose place lies in the box, ascending, as SpatialIndex::query finds them over the
// same cells: one bit each, read back in order.
void query(const PointSnapshot& s, const Box& r, std::vector<int32_t>& out) {
    out.clear();
    const PointCells g = s.cells();
    if (g.columns == 0 || !r.valid()) return;
    const bool beside = r.xmax < g.originX || r.ymax < g.originY || r.xmin > g.originX + double(g.columns) * g.cell ||
        r.ymin > g.originY + double(g.rows) * g.cell;
    std::vector<uint64_t> bits((s.at.size() + 63) / 64, 0);
    auto visit = [&](int32_t i) {
        if (i < 0 || size_t(i) >= s.at.size()) return;
        const Vec2 p = s.at[size_t(i)];
        if (!(p.x <= r.xmax && p.x >= r.xmin && p.y <= r.ymax && p.y >= r.ymin)) return;
        std::atomic_ref<uint64_t>(bits[size_t(i) >> 6]).fetch_or(uint64_t{1} << (i & 63), std::memory_order_relaxed);
    };
    if (!beside) {
        const int32_t x0 = g.cellX(r.xmin), x1 = g.cellX(r.xmax), y0 = g.cellY(r.ymin), y1 = g.cellY(r.ymax);
        splitRanges(size_t(y1 - y0 + 1), 8, [&](size_t from, size_t to) {
            for (size_t row = from; row < to; ++row) {
                const size_t k = (size_t(y0) + row) * size_t(g.columns);
                for (int32_t j = g.cellStart[k + size_t(x0)]; j < g.cellStart[k + size_t(x1) + 1]; ++j)
                    visit(g.cellItems[size_t(j)]);
            }
        });
    }
    for (int32_t i : s.oversize) visit(i);
    for (int32_t i : s.moved) visit(i);
    for (size_t word = 0; word < bits.size(); ++word)
        for (uint64_t v = bits[word]; v; v &= v - 1) out.push_back(int32_t(word * 64 + size_t(__builtin_ctzll(v))));
}

// Whether the image of `from` moves onto the ask by whole pixels (dx, dy): the same points,
// window, scale and sizes, unturned.
bool movesOnto(const PointLayerAsk& from, const PointLayerAsk& to, int32_t& dx, int32_t& dy) {
    if (!(kindOf(from.key) == kindOf(to.key)) || from.key.scale != to.key.scale || from.key.rotation != 0 ||
        to.key.rotation != 0 || from.annotation != to.annotation || from.labelSize != to.labelSize ||
        from.dense != to.dense || to.key.change == 0 || !(from.styles == to.styles) || from.groups != to.groups)
        return false;
    const Vec2 origin = from.place.toWorld({0, 0});
    return wholePixels(to.place.toScreen(origin), dx, dy) && keptByMove(to.key.width, to.key.height, dx, dy) > 0;
}

// What a point of this style draws in the view, as drawPoints sorts it when no label can be read.
PointDraws drawsOf(const Editor& ed, const PointStyle& st, double af, double scale, double defaultSize) {
    PointDraws d;
    d.color = markerColor(st);
    d.label = labelSize(st, af, scale, defaultSize);
    if (drawsDot(st, af, scale, defaultSize)) {
        d.kind = PointDraws::Dot;
        return d;
    }
    thread_local std::vector<Vec2> ends;
    ends.clear();
    d.marker = st.marker;
    d.size = ed.pointMarkerPx(st);
    d.kind = pointSymbolLines(st.marker, 0, 0, d.size, ends) ? PointDraws::Lines : PointDraws::Other;
    return d;
}

void keepEarlier(PointsAside& a, PointsAside::Image&& image) {
    const int32_t w = image.ask.key.width, h = image.ask.key.height;
    keepEarlierState(
        a.earlier, w, h, kKeptPointImages, kKeptPointImageBytes, image.pixels.size() * sizeof(uint32_t),
        [&](const PointsAside::Image& e, int32_t& dx, int32_t& dy) { return movesOnto(e.ask, image.ask, dx, dy); },
        [](const PointsAside::Image& e) { return e.pixels.size() * sizeof(uint32_t); },
        [&](PointsAside::Image& slot) { slot = std::move(image); });
}

// The quick image of the ask from what is kept: an exact image moved by whole pixels (its strips
// left empty), else the nearest in scale that shows the view's middle taken to it pixel by pixel.
bool quickImage(PointsAside& a, const PointLayerAsk& ask) {
    const int32_t w = ask.key.width, h = ask.key.height;
    const size_t whole = size_t(w) * size_t(h);
    int32_t dx = 0, dy = 0;
    const PointsAside::Image* moved = nullptr;
    size_t most = 0;
    auto consider = [&](const PointsAside::Image& im) {
        int32_t mx = 0, my = 0;
        if (im.pixels.size() != whole || !movesOnto(im.ask, ask, mx, my)) return;
        if (const size_t kept = keptByMove(w, h, mx, my); kept > most) {
            most = kept;
            moved = &im;
            dx = mx;
            dy = my;
        }
    };
    if (a.shownValid) consider(a.shown);
    for (const PointsAside::Image& e : a.earlier) consider(e);
    if (moved) {
        a.quick.assign(moved->pixels.begin(), moved->pixels.end());
        shiftRaster(a.quick.data(), w, h, dx, dy, [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
            for (int32_t y = y0; y <= y1; ++y)
                std::fill(a.quick.begin() + std::ptrdiff_t(size_t(y) * size_t(w) + size_t(x0)),
                          a.quick.begin() + std::ptrdiff_t(size_t(y) * size_t(w) + size_t(x1) + 1), 0u);
        });
        return true;
    }
    // The nearest in scale of the same points and window, unturned, that shows the middle.
    const Vec2 middle = ask.place.toWorld({w / 2.0, h / 2.0});
    const PointsAside::Image* best = nullptr;
    double nearest = 1e300;
    auto nearer = [&](const PointsAside::Image& im) {
        const PointLayerAsk& k = im.ask;
        if (!(kindOf(k.key) == kindOf(ask.key)) || k.key.rotation != 0 || ask.key.rotation != 0 || !(k.key.scale > 0) ||
            im.pixels.size() != size_t(k.key.width) * size_t(k.key.height) || k.groups != ask.groups)
            return;
        const Vec2 at = k.place.toScreen(middle);
        const double apart = std::fabs(std::log(k.key.scale / ask.key.scale));
        if (at.x >= 0 && at.y >= 0 && at.x < k.key.width && at.y < k.key.height && apart < nearest) {
            nearest = apart;
            best = &im;
        }
    };
    if (a.shownValid) nearer(a.shown);
    for (const PointsAside::Image& e : a.earlier) nearer(e);
    if (!best) return false;
    a.quick.resize(whole);
    auto onto = [&](double x, double y) { return best->ask.place.toScreen(ask.place.toWorld({x, y})); };
    const Vec2 o = onto(0.5, 0.5);
    takeNearestPixels(best->pixels.data(), best->ask.key.width, best->ask.key.height, a.quick.data(), w, h, o,
                      onto(1.5, 0.5) - o, onto(0.5, 1.5) - o, 0u);
    return true;
}

// The ask of the main view's marks as the editor shows it now, for points of `styles` slots.
PointLayerAsk askOf(const Editor& ed, const Box& view, const PointViewKey& key, double af, double defaultSize,
                    bool dense, size_t styles) {
    PointLayerAsk ask;
    ask.key = key;
    ask.place = screenPlacement(ed);
    ask.view = view;
    ask.annotation = af;
    ask.labelSize = defaultSize;
    ask.dense = dense;
    ask.declutter = ed.declutter;
    const Document& doc = ed.doc;
    for (size_t slot = 0; slot < styles; ++slot) {
        const PointStyle& st = slot < doc.pointStyles.size() ? doc.pointStyles[slot] : defaultPointStyle();
        ask.styles.push_back(drawsOf(ed, st, af, ed.viewScale, defaultSize));
    }
    for (const PointGroup& g : doc.pointGroups)
        ask.groups.push_back(
            uint8_t((g.visible ? PointLayerAsk::kGroupShown : 0) | (g.showLabels ? PointLayerAsk::kGroupLabels : 0)));
    return ask;
}

} // namespace

bool PointLayerAsk::operator==(const PointLayerAsk& o) const { return key == o.key && sameViewAs(o); }

bool PointLayerAsk::sameViewAs(const PointLayerAsk& o) const {
    // The groups shown are compared one by one (groups).
    PointViewKey a = key, b = o.key;
    a.boxes = a.items = b.boxes = b.items = nullptr;
    a.change = b.change = a.shown = b.shown = 0;
    return a == b && place.centre == o.place.centre && place.scale == o.place.scale &&
        place.rotation == o.place.rotation && place.anchor == o.place.anchor && view == o.view &&
        annotation == o.annotation && labelSize == o.labelSize && dense == o.dense && declutter == o.declutter &&
        styles == o.styles && groups == o.groups;
}

PointLayerMade makePointLayer(const PointSnapshot& s, const PointLayerAsk& ask, const std::atomic<bool>* cancel) {
    PointLayerMade made;
    const int32_t w = ask.key.width, h = ask.key.height;
    if (w <= 0 || h <= 0) return made;
    const size_t pixels = size_t(w) * size_t(h);
    auto cancelled = [&] { return cancel && cancel->load(std::memory_order_relaxed); };
    // A point's drawing, null when it is not drawn (past the points, or of a hidden group).
    auto groupFlags = [&](int32_t i) -> uint8_t {
        const uint16_t g = s.group[size_t(i)];
        return g == kNoGroup || g >= ask.groups.size() ? PointLayerAsk::kGroupShown | PointLayerAsk::kGroupLabels
                                                       : ask.groups[g];
    };
    auto drawsOfItem = [&](int32_t i) -> const PointDraws* {
        const uint16_t slot = s.style[size_t(i)];
        if (slot == kHiddenPoint || slot >= ask.styles.size() || !(groupFlags(i) & PointLayerAsk::kGroupShown))
            return nullptr;
        return &ask.styles[slot];
    };
    if (ask.dense) {
        // One mark a pixel (draw_scene.cpp: onePerPixel), all of them dots: their image.
        for (const PointDraws& d : ask.styles)
            if (d.kind != PointDraws::Dot) return made;
        std::vector<int32_t> owner(pixels, -1);
        const PointCells cells = s.cells();
        const SnapshotPlaces at{s.at};
        auto shown = [&](int32_t i) { return drawsOfItem(i) != nullptr; };
        splitRanges(size_t(h), 64, [&](size_t firstRow, size_t lastRow) {
            giveWayToFrames();
            if (cancelled()) return;
            findDenseMarks(cells, at, shown, ask.place, ask.view, owner.data(), size_t(w), 0, int32_t(firstRow), w - 1,
                           int32_t(lastRow) - 1);
        });
        if (cancelled()) return made;
        DotRun dots;
        for (const int32_t i : owner) {
            if (i < 0) continue;
            const Vec2 q = ask.place.toScreen(s.at[size_t(i)]);
            dots.add(q.x - 1, q.y - 1, 2.2, (drawsOfItem(i)->color & 0x00FFFFFFu) | 0xC8000000u);
        }
        if (dots.dots.size() * 256 < pixels) return made;
        made.pixels.assign(pixels, 0);
        dots.paint(made.pixels.data(), w, h, 0, 0, w - 1, h - 1);
        made.marks = dots.dots.size();
        made.image = true;
        return made;
    }
    std::vector<int32_t> found;
    query(s, ask.view, found);
    if (cancelled()) return made;
    // Where labels could be read (draw_scene.cpp: drawPoints measures the same room).
    LabelRoom room;
    if (ask.declutter) room.measure(s.cells(), ask.view, ask.key.scale);
    DotRun dots;
    LineRun lines;
    lines.expected = 2 * found.size();
    for (const int32_t i : found) {
        const PointDraws* d = drawsOfItem(i);
        const Vec2 p = s.at[size_t(i)];
        if (!d || !ask.view.contains(p)) continue;
        const Vec2 q = ask.place.toScreen(p);
        if (d->kind == PointDraws::Dot) {
            dots.add(q.x - 1, q.y - 1, 2.2, (d->color & 0x00FFFFFFu) | 0xC8000000u);
            continue;
        }
        if (d->kind != PointDraws::Lines || !addPointSymbolLines(lines, d->marker, q.x, q.y, d->size, d->color))
            return made;
        // A label that can be read there, of a group that shows them: more than an image.
        const bool roomy = d->label >= 6 && room.at(p, d->label);
        if (roomy && (groupFlags(i) & PointLayerAsk::kGroupLabels)) return made;
    }
    if (cancelled() || (!dots.empty() && !lines.empty())) return made;
    if (!dots.empty()) {
        if (dots.dots.size() * 256 < pixels) return made;
        made.pixels.assign(pixels, 0);
        dots.paint(made.pixels.data(), w, h, 0, 0, w - 1, h - 1);
        made.marks = dots.dots.size();
    } else {
        if (!LineRun::imageWorth(lines.colors.size(), w, h)) return made;
        made.pixels.assign(pixels, 0);
        lines.paintPart(made.pixels.data(), w, 0, 0, w - 1, h - 1);
        made.marks = lines.colors.size();
    }
    made.image = true;
    return made;
}

bool drawPointsAside(Editor& ed, Painter& p, const Box& view, const PointViewKey& key, double af, double defaultSize,
                     bool dense) {
    PointsAside& a = ed.pickIndex->pointsAside;
    a.lastAside = false;
    Document& doc = ed.doc;
    if (ed.viewAnchored || ed.projAnchored || ed.heavyMode == 2 || doc.points.size() < a.fromPoints ||
        key.change == 0 || key.width <= 0 || key.height <= 0 || !view.valid())
        return false;
    // Few points under the view are drawn at once (the index's cells there counted).
    const SpatialIndex& grid = ed.pickIndex->pointGrid;
    if (grid.columns <= 0) return false;
    size_t under = grid.oversize.size() + grid.moved.size();
    {
        const int32_t c0 = grid.cellX(view.xmin), c1 = grid.cellX(view.xmax);
        for (int32_t r = grid.cellY(view.ymin), r1 = grid.cellY(view.ymax); r <= r1; ++r) {
            const size_t k = size_t(r) * size_t(grid.columns);
            under += size_t(grid.cellStart[k + size_t(c1) + 1] - grid.cellStart[k + size_t(c0)]);
        }
    }
    if (under < std::min(a.fromPoints, kBackgroundPointsInView)) return false;
    // A copy of the point index made off the interface thread, for the drawing just opened: its
    // key is the one the view has now that the index is in place.
    if (a.source && a.kindToTake && baselineHoldsTheDrawing(ed)) {
        a.sourceKind = copyKindOf(key);
        if (a.shownValid && a.shown.ask.sameViewAs(askOf(ed, view, key, af, defaultSize, dense, a.source->styleCount)))
            a.shown.ask.key = key;
        else a.shownValid = false;
    }
    a.kindToTake = false;
    // The copy of the points, made again for another drawing, index or window.
    if (!a.source || !(a.sourceKind == copyKindOf(key))) {
        a.source = snapshotPoints(ed);
        a.sourceKind = copyKindOf(key);
        ++a.serial;
        a.shownValid = false;
        a.earlier.clear();
        a.asked = false;
        ed.backgroundFrames->worker.cancel(kPointsKey);
        if (!a.source) return false;
    }
    const PointLayerAsk ask = askOf(ed, view, key, af, defaultSize, dense, a.source->styleCount);
    for (const PointLayerAsk& n : a.notImages)
        if (n == ask) return false;
    a.lastAside = true;
    const int32_t w = key.width, h = key.height;
    if (a.shownValid && (a.shown.ask == ask)) {
        if (a.asked && !(a.askedFor == ask)) {
            ed.backgroundFrames->worker.cancel(kPointsKey);
            a.asked = false;
        }
        if (!p.image(a.shown.pixels.data(), w, h, 0, 0, w, h)) return false;
        return true;
    }
    if (quickImage(a, ask) && p.image(a.quick.data(), w, h, 0, 0, w, h)) ++a.quicks;
    ed.frameState.quickShown = true;
    if (!(a.asked && a.askedFor == ask)) {
        a.asked = true;
        a.askedFor = ask;
        ++a.asks;
        if (!a.inbox) a.inbox = std::make_shared<PointInbox>();
        ed.backgroundFrames->worker.post(
            kPointsKey, true,
            [inbox = a.inbox, source = a.source, serial = a.serial, ask](const std::atomic<bool>& cancelled) {
                PointLayerMade made = makePointLayer(*source, ask, &cancelled);
                if (cancelled.load()) return;
                PointInbox::Made m{serial, ask, std::move(made)};
                std::lock_guard<std::mutex> held(inbox->lock);
                inbox->made.push_back(std::move(m));
            });
    }
    return true;
}

bool takePointWork(Editor& ed) {
    PointsAside& a = ed.pickIndex->pointsAside;
    if (!a.inbox) return false;
    std::vector<PointInbox::Made> made, density;
    std::vector<PointInbox::Baseline> baseline;
    {
        std::lock_guard<std::mutex> held(a.inbox->lock);
        made.swap(a.inbox->made);
        baseline.swap(a.inbox->baseline);
        density.swap(a.inbox->density);
    }
    bool again = false;
    for (PointInbox::Made& d : density)
        if (a.indexComing) {
            a.density = {d.ask, std::move(d.layer.pixels)};
            a.densityValid = true;
            again = true;
        }
    for (PointInbox::Baseline& b : baseline) {
        a.indexComing = false;
        a.densityValid = false;
        again = true;
        // Taken over only for the drawing it was made of, whose index is still to be made.
        PickIndex& pick = *ed.pickIndex;
        if (!b.index || !b.points || !pointGridMissing(ed) || !baselineHoldsTheDrawing(ed) ||
            b.index->boxes.size() != ed.doc.points.size() || !sameRules(*b.tables, ed.doc))
            continue;
        pick.pointGrid = std::move(*b.index);
        pick.pointGridFresh = true; // made from the points as they are
        a.source = std::move(b.points);
        a.kindToTake = true;
        ++a.serial;
        a.earlier.clear();
        a.asked = false;
        a.shownValid = b.layer.image;
        if (b.layer.image) a.shown = {b.ask, std::move(b.layer.pixels)};
    }
    for (PointInbox::Made& m : made) {
        if (m.serial != a.serial) continue;
        const bool asked = a.asked && a.askedFor == m.ask;
        if (asked) a.asked = false;
        if (!m.layer.image) {
            // Drawn on the interface thread from now on, at this view.
            a.notImages.push_back(m.ask);
            if (a.notImages.size() > 16) a.notImages.erase(a.notImages.begin());
            again = again || asked;
            continue;
        }
        PointsAside::Image image{m.ask, std::move(m.layer.pixels)};
        if (asked) {
            if (a.shownValid) keepEarlier(a, std::move(a.shown));
            a.shown = std::move(image);
            a.shownValid = true;
            ++a.taken;
            again = true;
        } else {
            keepEarlier(a, std::move(image));
        }
    }
    return again;
}

bool pointsPending(const Editor& ed) {
    const PointsAside& a = ed.pickIndex->pointsAside;
    return (a.lastAside && a.asked) || a.indexComing;
}

bool pointIndexComing(Editor& ed) {
    PointsAside& a = ed.pickIndex->pointsAside;
    if (a.indexComing) return true;
    Document& doc = ed.doc;
    if (ed.viewAnchored || ed.projAnchored || ed.heavyMode == 2 || doc.points.size() < a.fromPoints ||
        !pointGridMissing(ed) || !baselineHoldsTheDrawing(ed))
        return false;
    // What the job needs, apart from the drawing the interface owns: the baseline's chunks of
    // points (which no one changes), a copy of the groups' and styles' tables, and the view.
    const UndoSnapshot& base = ed.undoBaseline.back();
    auto tables = std::make_shared<Document>();
    tables->pointGroups = doc.pointGroups;
    tables->pointStyles = doc.pointStyles;
    tables->currentPointStyle = doc.currentPointStyle;
    const double af = ed.paperSpace.annotationFactor, scale = ed.viewScale;
    const double defaultSize = doc.labelTextHeight() * af * scale;
    PointViewKey key;
    key.width = int32_t(std::ceil(std::max(ed.windowWidth, 0.0)));
    key.height = int32_t(std::ceil(std::max(ed.windowHeight, 0.0)));
    key.scale = scale;
    key.rotation = ed.planRotation;
    const Box area = ed.drawingArea();
    key.areaLeft = area.xmin;
    key.areaRight = area.xmax;
    key.points = doc.points.size();
    PointLayerAsk ask = askOf(ed, ed.viewRect(), key, af, defaultSize, false, doc.pointStyles.size() + 1);
    // The density in the colour of the marker of the style points take by default.
    const PointStyle* current = &defaultPointStyle();
    for (const PointStyle& st : doc.pointStyles)
        if (st.name == doc.currentPointStyle) current = &st;
    if (current == &defaultPointStyle() && !doc.pointStyles.empty()) current = &doc.pointStyles.front();
    const uint32_t densityColour = markerColor(*current);
    if (!a.inbox) a.inbox = std::make_shared<PointInbox>();
    a.indexComing = true;
    ed.backgroundFrames->worker.post(
        kPointIndexKey, true,
        [inbox = a.inbox, chunks = base.pointChunks, tables, ask,
         densityColour](const std::atomic<bool>& cancelled) mutable {
            // Their density first: one pass over the chunks, each point's pixel taken.
            {
                PointInbox::Made d{0, ask, {}};
                const int32_t w = ask.key.width, h = ask.key.height;
                d.layer.pixels.assign(size_t(w) * size_t(h), 0);
                const uint32_t argb = imagePixelOf((densityColour & 0x00FFFFFFu) | 0xC8000000u);
                splitRanges(chunks.size(), 4, [&](size_t from, size_t to) {
                    for (size_t c = from; c < to; ++c)
                        if (chunks[c])
                            for (const CogoPoint& pt : *chunks[c]) {
                                const Vec2 q = ask.place.toScreen({pt.easting, pt.northing});
                                if (q.x >= 0 && q.y >= 0 && q.x < w && q.y < h &&
                                    ask.view.contains({pt.easting, pt.northing}))
                                    std::atomic_ref<uint32_t>(d.layer.pixels[size_t(q.x) + size_t(q.y) * size_t(w)])
                                        .store(argb, std::memory_order_relaxed);
                            }
                });
                d.layer.image = true;
                std::lock_guard<std::mutex> held(inbox->lock);
                inbox->density.push_back(std::move(d));
            }
            if (cancelled.load()) return;
            PointInbox::Baseline b;
            b.index = std::make_shared<SpatialIndex>();
            b.points = snapshotPointsApart(chunks, *tables, *b.index);
            b.tables = tables;
            if (b.points && !cancelled.load()) {
                // The marks of the view asked: one a pixel where the points are denser than the
                // screen, as the frame would find them on this index.
                ask.dense = denserThanTheScreen(b.points->cells(), ask.view, ask.key.scale);
                b.layer = makePointLayer(*b.points, ask, &cancelled);
            }
            b.ask = std::move(ask);
            std::lock_guard<std::mutex> held(inbox->lock);
            inbox->baseline.push_back(std::move(b));
        });
    return true;
}

void waitForPointIndex(Editor& ed) {
    PointsAside& a = ed.pickIndex->pointsAside;
    while (a.indexComing) {
        ed.backgroundFrames->worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
        takePointWork(ed);
        if (a.indexComing && !ed.backgroundFrames->worker.busy()) {
            std::lock_guard<std::mutex> held(a.inbox->lock);
            if (a.inbox->baseline.empty()) a.indexComing = false; // lost: the index is built here
        }
    }
}

} // namespace kz
