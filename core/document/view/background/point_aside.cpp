#include "core/document/view/background/point_aside.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_style.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/background/frame_worker.h"
#include "core/document/view/background/point_snapshot.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/earlier_views.h"
#include "core/document/view/label_room.h"
#include "core/document/view/pick_index.h"
#include "core/document/view/point_looks.h"
#include "core/document/view/raster_shift.h"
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
        from.dense != to.dense || to.key.change == 0)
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
            im.pixels.size() != size_t(k.key.width) * size_t(k.key.height))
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

} // namespace

PointLayerMade makePointLayer(const PointSnapshot& s, const PointLayerAsk& ask, const std::atomic<bool>* cancel) {
    PointLayerMade made;
    const int32_t w = ask.key.width, h = ask.key.height;
    if (w <= 0 || h <= 0) return made;
    const size_t pixels = size_t(w) * size_t(h);
    auto cancelled = [&] { return cancel && cancel->load(std::memory_order_relaxed); };
    auto drawsOfItem = [&](int32_t i) -> const PointDraws* {
        const uint16_t slot = s.style[size_t(i)];
        const size_t style = slot & ~kNoLabels;
        return slot == kHiddenPoint || style >= ask.styles.size() ? nullptr : &ask.styles[style];
    };
    if (ask.dense) {
        // One mark a pixel (draw_scene.cpp: onePerPixel), all of them dots: their image.
        for (const PointDraws& d : ask.styles)
            if (d.kind != PointDraws::Dot) return made;
        std::vector<int32_t> owner(pixels, -1);
        const PointCells cells = s.cells();
        const SnapshotPlaces at{s.at};
        auto shown = [&](int32_t i) { return s.style[size_t(i)] != kHiddenPoint; };
        splitRanges(size_t(h), 64, [&](size_t firstRow, size_t lastRow) {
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
        if (roomy && !(s.style[size_t(i)] & kNoLabels)) return made;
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
    PointLayerAsk ask;
    ask.key = key;
    ask.place = screenPlacement(ed);
    ask.view = view;
    ask.annotation = af;
    ask.labelSize = defaultSize;
    ask.dense = dense;
    ask.declutter = ed.declutter;
    for (const PointLayerAsk& n : a.notImages)
        if (n == ask) return false;
    // The copy of the points, made again for another drawing, groups, index or window.
    if (!a.source || !(a.source->kind == kindOf(key))) {
        a.source = snapshotPoints(ed, kindOf(key));
        ++a.serial;
        a.shownValid = false;
        a.earlier.clear();
        a.asked = false;
        ed.backgroundFrames->worker.cancel(kPointsKey);
        if (!a.source) return false;
    }
    for (size_t slot = 0; slot < a.source->styleCount; ++slot) {
        const PointStyle& st = slot < doc.pointStyles.size() ? doc.pointStyles[slot] : defaultPointStyle();
        ask.styles.push_back(drawsOf(ed, st, af, ed.viewScale, defaultSize));
    }
    a.lastAside = true;
    const int32_t w = key.width, h = key.height;
    if (a.shownValid && a.shown.ask == ask) {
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
    std::vector<PointInbox::Made> made;
    {
        std::lock_guard<std::mutex> held(a.inbox->lock);
        made.swap(a.inbox->made);
    }
    bool again = false;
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
    return a.lastAside && a.asked;
}

} // namespace kz
