#include "core/document/view/background/elevation_aside.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "core/document/model/surface_style.h"
#include "core/document/view/background/frame_worker.h"
#include "core/document/view/background/surface_snapshot.h"
#include "core/document/view/earlier_views.h"
#include "core/document/view/elevation_ramp.h"
#include "core/document/view/raster_shift.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// The keys of a map's jobs: its exact image (the next cancels it) and its tiles (never cancelled
// by a move; left when the copy they were made for is gone).
uint64_t exactKey(uint64_t token) { return 2 * token; }

// Raster pixels a tile job paints at most at once; a larger range goes in bands of tile rows.
constexpr double kTileJobPixels = 4.2e6;

// Asks the background thread for the tiles tx0..tx1, ty0..ty1 of a level, those neither there
// nor asked already; one job per band of rows that fits kTileJobPixels.
void askTiles(ElevationMapCache& cache, ElevationMap& map, FrameWorker& worker, int32_t level, int32_t tx0, int32_t ty0,
              int32_t tx1, int32_t ty1, bool whole) {
    ElevationPyramid& pyr = map.pyramid;
    const int32_t columns = tx1 - tx0 + 1;
    if (columns <= 0 || ty1 < ty0) return;
    const int32_t bandRows =
        std::max(1, static_cast<int32_t>(kTileJobPixels / (double(columns) * kTileSide * kTileSide)));
    for (int32_t b0 = ty0; b0 <= ty1; b0 += bandRows) {
        const int32_t b1 = std::min(ty1, b0 + bandRows - 1);
        bool any = false;
        for (int32_t ty = b0; ty <= b1; ++ty)
            for (int32_t tx = tx0; tx <= tx1; ++tx) {
                const uint64_t k = ElevationPyramid::key(level, tx, ty);
                if (pyr.tiles.count(k) || pyr.asked.count(k)) continue;
                pyr.asked.insert(k);
                any = true;
            }
        if (!any) continue;
        const ElevationMapView v = tileView(pyr.origin, level, tx0, b0, tx1, b1, pyr.kind);
        worker.post(0, false,
                    [inbox = cache.inbox, store = cache.shadingStore, source = map.source, serial = map.sourceSerial,
                     token = map.token, kind = pyr.kind, origin = pyr.origin, v, level, tx0, b0, tx1, b1,
                     whole](const std::atomic<bool>& cancelled) {
                        const ElevationShadingStore::Shading& s = store->shadingFor(token, source, v);
                        if (cancelled.load()) return;
                        std::vector<uint32_t> pixels;
                        paintElevationWindow(store->work, *source->mesh, {&s.parameters, &s.shades}, v,
                                             rasterLattice(v, origin), 0, 0, v.width - 1, v.height - 1, pixels,
                                             &cancelled);
                        if (cancelled.load()) return;
                        ElevationInbox::Tiles t;
                        t.token = token;
                        t.serial = serial;
                        t.kind = kind;
                        t.level = level;
                        t.whole = whole;
                        for (int32_t ty = b0; ty <= b1; ++ty)
                            for (int32_t tx = tx0; tx <= tx1; ++tx)
                                t.tiles.emplace_back(tx, ty, cutTile(pixels, v.width, tx - tx0, ty - b0));
                        std::lock_guard<std::mutex> held(inbox->lock);
                        inbox->tiles.push_back(std::move(t));
                    });
    }
}

// Asks the background thread for the tiles of the levels made whole that meet `region` (the
// surface's bounds, or what an edit touched): those of the finest painted, those of each coarser
// level made from the four tiles under each, those it has itself made or, for the tiles outside
// the region, copies of the ones the pyramid holds (none there: transparent).
void askWholeLevels(ElevationMapCache& cache, ElevationMap& map, FrameWorker& worker, const Box& region) {
    ElevationPyramid& pyr = map.pyramid;
    if (!region.valid()) return;
    struct Range {
        int32_t tx0 = 0, ty0 = 0, tx1 = -1, ty1 = -1;
    };
    std::vector<Range> ranges;
    std::vector<std::tuple<int32_t, int32_t, int32_t, std::vector<uint32_t>>> given; // level, column, row
    for (int32_t level = pyr.finestWhole; level <= pyr.coarsest; ++level) {
        Range r;
        pyr.tileRange(region, level, r.tx0, r.ty0, r.tx1, r.ty1);
        ranges.push_back(r);
        for (int32_t ty = r.ty0; ty <= r.ty1; ++ty)
            for (int32_t tx = r.tx0; tx <= r.tx1; ++tx) pyr.asked.insert(ElevationPyramid::key(level, tx, ty));
        if (level == pyr.finestWhole) continue;
        // The tiles under these that the job does not make: the pyramid's own.
        const Range& f = ranges[ranges.size() - 2];
        for (int32_t ty = 2 * r.ty0; ty <= 2 * r.ty1 + 1; ++ty)
            for (int32_t tx = 2 * r.tx0; tx <= 2 * r.tx1 + 1; ++tx) {
                if (tx >= f.tx0 && tx <= f.tx1 && ty >= f.ty0 && ty <= f.ty1) continue;
                if (const ElevationTile* t = pyr.find(level - 1, tx, ty)) given.emplace_back(level - 1, tx, ty, t->pixels);
            }
    }
    worker.post(
        0, false,
        [inbox = cache.inbox, store = cache.shadingStore, source = map.source, serial = map.sourceSerial,
         token = map.token, kind = pyr.kind, origin = pyr.origin, finest = pyr.finestWhole, ranges,
         given = std::move(given)](const std::atomic<bool>& cancelled) {
            const Range& f = ranges.front();
            std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<uint32_t>> made;
            auto handOver = [&](int32_t level, std::vector<std::tuple<int32_t, int32_t, std::vector<uint32_t>>> tiles) {
                ElevationInbox::Tiles t;
                t.token = token;
                t.serial = serial;
                t.kind = kind;
                t.level = level;
                t.whole = true;
                t.tiles = std::move(tiles);
                std::lock_guard<std::mutex> held(inbox->lock);
                inbox->tiles.push_back(std::move(t));
            };
            // The finest level painted, in bands of rows.
            const int32_t columns = f.tx1 - f.tx0 + 1;
            const int32_t bandRows =
                std::max(1, static_cast<int32_t>(kTileJobPixels / (double(columns) * kTileSide * kTileSide)));
            for (int32_t b0 = f.ty0; b0 <= f.ty1; b0 += bandRows) {
                const int32_t b1 = std::min(f.ty1, b0 + bandRows - 1);
                const ElevationMapView v = tileView(origin, finest, f.tx0, b0, f.tx1, b1, kind);
                const ElevationShadingStore::Shading& s = store->shadingFor(token, source, v);
                if (cancelled.load()) return;
                std::vector<uint32_t> pixels;
                paintElevationWindow(store->work, *source->mesh, {&s.parameters, &s.shades}, v,
                                     rasterLattice(v, origin), 0, 0, v.width - 1, v.height - 1, pixels, &cancelled);
                if (cancelled.load()) return;
                std::vector<std::tuple<int32_t, int32_t, std::vector<uint32_t>>> band;
                for (int32_t ty = b0; ty <= b1; ++ty)
                    for (int32_t tx = f.tx0; tx <= f.tx1; ++tx) {
                        std::vector<uint32_t> tile = cutTile(pixels, v.width, tx - f.tx0, ty - b0);
                        made[{finest, tx, ty}] = tile;
                        band.emplace_back(tx, ty, std::move(tile));
                    }
                handOver(finest, std::move(band));
            }
            std::map<std::tuple<int32_t, int32_t, int32_t>, const std::vector<uint32_t>*> from;
            for (const auto& [level, tx, ty, px] : given) from[{level, tx, ty}] = &px;
            // Each coarser level from the four tiles under each of its tiles.
            for (size_t k = 1; k < ranges.size(); ++k) {
                const int32_t level = finest + int32_t(k);
                const Range& r = ranges[k];
                std::vector<std::tuple<int32_t, int32_t, std::vector<uint32_t>>> tiles;
                for (int32_t ty = r.ty0; ty <= r.ty1; ++ty)
                    for (int32_t tx = r.tx0; tx <= r.tx1; ++tx) {
                        const std::vector<uint32_t>* under[4] = {};
                        for (int32_t q = 0; q < 4; ++q) {
                            const std::tuple<int32_t, int32_t, int32_t> key{level - 1, 2 * tx + q % 2, 2 * ty + q / 2};
                            if (const auto m = made.find(key); m != made.end()) under[q] = &m->second;
                            else if (const auto g = from.find(key); g != from.end()) under[q] = g->second;
                        }
                        std::vector<uint32_t> tile = halveTiles(under);
                        made[{level, tx, ty}] = tile;
                        tiles.emplace_back(tx, ty, std::move(tile));
                    }
                if (cancelled.load()) return;
                handOver(level, std::move(tiles));
            }
        });
}

// The pyramid set for the map's copy and the view's colours: the levels made whole asked for (and
// those an edit touched, again); a pyramid of other colours or another lattice is left.
void setPyramid(ElevationMapCache& cache, ElevationMap& map, const ElevationMapView& view, FrameWorker& worker) {
    ElevationPyramid& pyr = map.pyramid;
    const ElevationKind kind = kindOfView(view);
    const SurfaceSnapshot& src = *map.source;
    if (pyr.set && pyr.kind == kind && pyr.origin == src.centre && pyr.source == map.source.get()) return;
    const bool kept = pyr.set && pyr.kind == kind && pyr.origin == src.centre;
    if (!kept) pyr.clear();
    pyr.set = true;
    pyr.kind = kind;
    pyr.origin = src.centre;
    pyr.source = map.source.get();
    ElevationPyramid::wholeLevels(src.bounds, pyr.coarsest, pyr.finestWhole);
    const Box region = kept ? pyr.touched : src.bounds;
    pyr.touched = Box{};
    askWholeLevels(cache, map, worker, region);
}

// The tiles of the view's own level, finer than those made whole, over the view and a tile
// around it.
void askViewTiles(ElevationMapCache& cache, ElevationMap& map, const ElevationMapView& view, FrameWorker& worker) {
    ElevationPyramid& pyr = map.pyramid;
    const int32_t level = levelAtMost(1 / (view.transform.scale * view.transform.deviceScale));
    if (level >= pyr.finestWhole || level < pyr.finestWhole - 6 || !map.source->bounds.valid()) return;
    Box box;
    for (double x : {0.0, double(view.width)})
        for (double y : {0.0, double(view.height)}) box.add(planRasterWorld(view.transform, {x, y}));
    const Box& b = map.source->bounds;
    box = {std::max(box.xmin, b.xmin), std::max(box.ymin, b.ymin), std::min(box.xmax, b.xmax),
           std::min(box.ymax, b.ymax)};
    if (!box.valid()) return;
    int32_t tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
    pyr.tileRange(box, level, tx0, ty0, tx1, ty1);
    askTiles(cache, map, worker, level, tx0 - 1, ty0 - 1, tx1 + 1, ty1 + 1, false);
}

// Asks for the exact image of the view: from `base` (an exact image of the same scale and turn)
// moved by (dx, dy) and the strips it uncovers painted, or painted whole.
void askExact(ElevationMapCache& cache, ElevationMap& map, const ElevationMapView& view, const RasterLattice& lattice,
              const std::vector<uint32_t>* base, int32_t dx, int32_t dy, FrameWorker& worker) {
    if (map.exactAsked && map.askedView == view) return;
    map.exactAsked = true;
    map.askedView = view;
    ++cache.exactAsked;
    std::vector<uint32_t> from;
    if (base) from = *base;
    worker.post(exactKey(map.token), true,
                [inbox = cache.inbox, store = cache.shadingStore, source = map.source, serial = map.sourceSerial,
                 token = map.token, view, lattice, pixels = std::move(from), moved = base != nullptr, dx,
                 dy](const std::atomic<bool>& cancelled) mutable {
                    const ElevationShadingStore::Shading& s = store->shadingFor(token, source, view);
                    if (cancelled.load()) return;
                    const ElevationShades shades{&s.parameters, &s.shades};
                    if (moved) {
                        shiftRaster(pixels.data(), view.width, view.height, dx, dy,
                                    [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
                                        paintElevationWindow(store->work, *source->mesh, shades, view, lattice, x0, y0,
                                                             x1, y1, pixels, &cancelled);
                                    });
                    } else {
                        paintElevationWindow(store->work, *source->mesh, shades, view, lattice, 0, 0, view.width - 1,
                                             view.height - 1, pixels, &cancelled);
                    }
                    if (cancelled.load()) return;
                    ElevationInbox::Exact e{token, serial, view, lattice, std::move(pixels)};
                    std::lock_guard<std::mutex> held(inbox->lock);
                    inbox->exact.push_back(std::move(e));
                });
}

// A new copy of the surface when it changed since the one the map holds (or there is none): the
// exact images of the old one go, and the tiles the change touched.
void followSurface(ElevationMap& map, const Surface& surface, uint64_t stamp, FrameWorker& worker,
                   std::shared_ptr<const SurfHeavy> held) {
    const bool sameRecord = map.source && map.source->mesh->vertices.size() == surface.vertices.size() &&
        map.source->mesh->triangles.size() == surface.triangles.size();
    if (map.source && sameRecord && map.sourceAtStamp == stamp) return;
    if (!map.source || !snapshotHolds(*map.source, surface)) {
        const Box touched = map.source ? changedBox(*map.source, surface) : Box{};
        std::shared_ptr<const SurfaceSnapshot> fresh = snapshotSurface(surface, std::move(held));
        if (map.pyramid.set) {
            if (!(map.pyramid.origin == fresh->centre) || !touched.valid()) {
                map.pyramid.clear();
            } else {
                map.pyramid.forget(touched);
                map.pyramid.touched.add(touched);
                map.pyramid.source = nullptr; // the tiles the edit touched are made again
            }
        }
        map.source = std::move(fresh);
        ++map.sourceSerial;
        map.imageValid = false;
        map.earlier.clear();
        map.exactAsked = false;
        worker.cancel(exactKey(map.token));
    }
    map.sourceAtStamp = stamp;
}

} // namespace

const ElevationShadingStore::Shading&
ElevationShadingStore::shadingFor(uint64_t token, const std::shared_ptr<const SurfaceSnapshot>& source,
                                  const ElevationMapView& view) {
    Shading& s = byToken[token];
    const bool bySlope = view.scheme == kSlopeRamp;
    if (s.source == source && s.bySlope == bySlope && s.strength == view.shading && s.factor == view.zfactor &&
        s.parameters.size() == source->mesh->vertices.size())
        return s;
    // As the map on the interface thread shades its surface (updateElevationMap).
    SurfaceStyle style;
    style.colorScheme = view.scheme;
    style.reliefShading = view.shading;
    vertexShading(*source->mesh, style, source->zmin, std::max(source->zmax - source->zmin, 1e-9), view.zfactor,
                  s.parameters, s.shades);
    s.source = source;
    s.bySlope = bySlope;
    s.strength = view.shading;
    s.factor = view.zfactor;
    // The shadings of copies no map holds now go.
    for (auto it = byToken.begin(); it != byToken.end();)
        it = it->first != token && it->second.source.use_count() == 1 ? byToken.erase(it) : std::next(it);
    return s;
}

const std::vector<uint32_t>& updateElevationAside(ElevationMapCache& cache, ElevationMap& map, const Surface& surface,
                                                  const ElevationMapView& view, uint64_t stamp, FrameWorker& worker,
                                                  std::shared_ptr<const SurfHeavy> held) {
    map.quickShown = false;
    map.aside = true;
    if (!cache.inbox) cache.inbox = std::make_shared<ElevationInbox>();
    if (!cache.shadingStore) cache.shadingStore = std::make_shared<ElevationShadingStore>();
    followSurface(map, surface, stamp, worker, std::move(held));
    setPyramid(cache, map, view, worker);
    const int32_t w = view.width, h = view.height;
    const size_t whole = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    if (map.imageValid && map.view == view && map.pixels.size() == whole) {
        if (map.exactAsked && !(map.askedView == view)) {
            worker.cancel(exactKey(map.token));
            map.exactAsked = false;
        }
        return map.pixels;
    }
    // Images of another kind serve no later view.
    map.earlier.erase(std::remove_if(map.earlier.begin(), map.earlier.end(),
                                     [&](const ElevationMap::Earlier& e) { return !sameImageKind(e.view, view); }),
                      map.earlier.end());
    const RasterLattice lattice = rasterLattice(view, map.source->centre);
    // The exact image, shown or earlier, that keeps the most of the view when moved onto it.
    int32_t dx = 0, dy = 0;
    const bool shown =
        map.imageValid && map.pixels.size() == whole && imageMovesOnto(map.view, map.lattice, view, lattice, dx, dy);
    const size_t from = nearestEarlier(
        map.earlier, w, h, shown ? keptByMove(w, h, dx, dy) : 0,
        [&](const ElevationMap::Earlier& e, int32_t& mx, int32_t& my) {
            return e.pixels.size() == whole && imageMovesOnto(e.view, e.lattice, view, lattice, mx, my);
        },
        dx, dy);
    const std::vector<uint32_t>* base = from < map.earlier.size() ? &map.earlier[from].pixels
        : shown && keptByMove(w, h, dx, dy) > 0                   ? &map.pixels
                                                                  : nullptr;
    sizeBuffer(map.quick, whole);
    if (base) {
        std::copy(base->begin(), base->end(), map.quick.begin());
        shiftRaster(map.quick.data(), w, h, dx, dy, [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
            resamplePyramid(map.pyramid, view, map.quick.data(), x0, y0, x1, y1);
        });
    } else {
        resamplePyramid(map.pyramid, view, map.quick.data(), 0, 0, w - 1, h - 1);
    }
    askExact(cache, map, view, lattice, base, dx, dy, worker);
    askViewTiles(cache, map, view, worker);
    map.quickShown = true;
    ++cache.quickImages;
    return map.quick;
}

bool takeElevationWork(ElevationMapCache& cache) {
    if (!cache.inbox) return false;
    std::vector<ElevationInbox::Exact> exact;
    std::vector<ElevationInbox::Tiles> tiles;
    {
        std::lock_guard<std::mutex> held(cache.inbox->lock);
        exact.swap(cache.inbox->exact);
        tiles.swap(cache.inbox->tiles);
    }
    auto mapOfToken = [&](uint64_t token) -> ElevationMap* {
        for (ElevationMap& m : cache.maps)
            if (m.token == token) return &m;
        return nullptr;
    };
    bool again = false;
    for (ElevationInbox::Tiles& t : tiles) {
        ElevationMap* m = mapOfToken(t.token);
        if (!m || m->sourceSerial != t.serial || !m->pyramid.set || !(m->pyramid.kind == t.kind)) continue;
        for (auto& [tx, ty, px] : t.tiles) m->pyramid.put(t.level, tx, ty, std::move(px), t.whole, kPyramidBytes);
        ++cache.tilesTaken;
        again = again || (m->quickShown && m->exactAsked);
    }
    for (ElevationInbox::Exact& e : exact) {
        ElevationMap* m = mapOfToken(e.token);
        if (!m || m->sourceSerial != e.serial) continue;
        const bool asked = m->exactAsked && m->askedView == e.view;
        // The image shown goes among the earlier ones; one of a view no longer asked for goes
        // there itself, for a view the user may come back to.
        if (asked) {
            if (m->imageValid && sameImageKind(m->view, e.view)) keepEarlierImage(*m, false);
            m->pixels = std::move(e.pixels);
            m->view = e.view;
            m->lattice = e.lattice;
            m->imageValid = true;
            m->exactAsked = false;
            ++cache.exactTaken;
            again = true;
        } else if (m->imageValid && sameImageKind(m->view, e.view)) {
            ElevationMap::Earlier kept{e.view, e.lattice, std::move(e.pixels)};
            keepEarlierState(
                m->earlier, e.view.width, e.view.height, kKeptElevationImages, kKeptElevationBytes,
                kept.pixels.size() * sizeof(uint32_t),
                [&](const ElevationMap::Earlier& o, int32_t& dx, int32_t& dy) {
                    return imageMovesOnto(o.view, o.lattice, e.view, e.lattice, dx, dy);
                },
                [](const ElevationMap::Earlier& o) { return o.pixels.size() * sizeof(uint32_t); },
                [&](ElevationMap::Earlier& slot) { slot = std::move(kept); });
        }
    }
    return again;
}

bool elevationPending(const ElevationMapCache& cache) {
    for (const ElevationMap& m : cache.maps)
        if (m.aside && m.exactAsked) return true;
    return false;
}

} // namespace kz
