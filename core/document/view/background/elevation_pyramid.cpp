/*
 * Keeps an elevation image as square tiles at power-of-two scales and paints any view from them
 * without touching the surface. Tiles arrive through put and live in one hash map, under a key
 * that packs level, column and row. Resampling looks them up there, starting at the level that
 * suits the view and falling back to coarser ones where a tile is missing. Both share the
 * pyramid's clock: resampling stamps the tiles it read, and put evicts those with the oldest
 * stamps. Tile positions are measured from the pyramid's origin, so that must be set before a box
 * or a view is matched to tiles.
 */
#include "core/document/view/background/elevation_pyramid.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/document/view/elevation_map_cache.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// Added to levels and tile indices so that negative ones pack as unsigned fields. A tile index has
// 24 bits in the key, hence the bias of 2^23: -1 is stored as 0x7FFFFF and 0 as 0x800000.
constexpr int32_t kLevelBias = 64, kTileBias = int32_t{1} << 23;
static_assert(kTileSide == 256, "a tile's pixel is its level's pixel's low 8 bits");

// Rounds towards minus infinity, so -0.25 gives tile -1 where a plain cast would give 0. The clamp
// keeps the result within what a key can hold and the cast defined for huge values.
int32_t floorDiv(double v) {
    const double f = std::floor(v);
    return static_cast<int32_t>(std::clamp(f, -double(kTileBias - 1), double(kTileBias - 1)));
}

} // namespace

ElevationKind kindOfView(const ElevationMapView& v) {
    ElevationKind k;
    k.scheme = v.scheme;
    k.bands = v.bands;
    k.shading = v.shading;
    k.zfactor = v.zfactor;
    k.alpha = v.alpha;
    return k;
}

// A pixel of 0.3 m has a log2 of about -1.74 and gives level -2, whose pixels are 0.25 m. The
// small addition keeps a size that rounding left just under a power of two from dropping a whole
// level.
int32_t levelAtMost(double pixel) {
    // Written as a negation so that NaN takes this way out along with zero and negative sizes.
    if (!(pixel > 0)) return -30;
    const double l = std::floor(std::log2(pixel) + 1e-9);
    return static_cast<int32_t>(std::clamp(l, -30.0, 30.0));
}

// Both tile bounds are inclusive. Columns 2 to 4 give a raster 768 pixels wide whose transform
// origin is 512 pixels along the level's lattice, so its pixels line up with those of any other
// raster of the same level.
ElevationMapView tileView(Vec2 origin, int32_t level, int32_t tx0, int32_t ty0, int32_t tx1, int32_t ty1,
                          const ElevationKind& kind) {
    ElevationMapView v;
    v.transform.centre = origin;
    v.transform.scale = 1 / levelPixel(level);
    v.transform.rotation = 0;
    v.transform.anchor = {0, 0};
    v.transform.origin = {double(tx0) * kTileSide, double(ty0) * kTileSide};
    v.transform.deviceScale = 1;
    v.width = (tx1 - tx0 + 1) * kTileSide;
    v.height = (ty1 - ty0 + 1) * kTileSide;
    v.scheme = kind.scheme;
    v.bands = kind.bands;
    v.shading = kind.shading;
    v.zfactor = kind.zfactor;
    v.alpha = kind.alpha;
    return v;
}

uint64_t ElevationPyramid::key(int32_t level, int32_t tx, int32_t ty) {
    return uint64_t(uint32_t(level + kLevelBias)) << 48 | uint64_t(uint32_t(tx + kTileBias) & 0xFFFFFFu) << 24 |
        uint64_t(uint32_t(ty + kTileBias) & 0xFFFFFFu);
}

// The pointer holds until that tile is erased: adding other tiles does not move it, but put may
// evict it and forget may drop it.
const ElevationTile* ElevationPyramid::find(int32_t level, int32_t tx, int32_t ty) const {
    const auto it = tiles.find(key(level, tx, ty));
    return it == tiles.end() ? nullptr : &it->second;
}

void ElevationPyramid::put(int32_t level, int32_t tx, int32_t ty, std::vector<uint32_t> pixels, bool whole,
                           size_t cap) {
    const uint64_t k = key(level, tx, ty);
    asked.erase(k);
    ElevationTile& t = tiles[k];
    // A tile already under this key is replaced, so its size comes off the total first; a new
    // entry is still empty and takes off nothing.
    bytes -= t.pixels.size() * sizeof(uint32_t);
    t.pixels = std::move(pixels);
    t.whole = whole;
    t.used = ++clock;
    bytes += t.pixels.size() * sizeof(uint32_t);
    ++madeTiles;
    size_t loose = 0;
    // Tiles made whole are left out of this sum, so they neither count against the cap nor get
    // evicted by it.
    for (const auto& [key, tile] : tiles)
        if (!tile.whole) loose += tile.pixels.size() * sizeof(uint32_t);
    if (loose <= cap) return;
    // The least recently used of those not made whole go until the rest fits.
    std::vector<std::pair<uint64_t, uint64_t>> byUse;
    for (const auto& [key, tile] : tiles)
        if (!tile.whole) byUse.push_back({tile.used, key});
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [used, key] : byUse) {
        // The new tile has the highest stamp and so sorts last. Stopping at it keeps it even when
        // it alone exceeds the cap.
        if (loose <= cap || key == k) break;
        const auto it = tiles.find(key);
        const size_t b = it->second.pixels.size() * sizeof(uint32_t);
        loose -= b;
        bytes -= b;
        tiles.erase(it);
        ++evictedTiles;
    }
}

void ElevationPyramid::forget(const Box& box) {
    if (!box.valid()) return;
    // Unpacks the key and rebuilds the tile's plan box. Rows grow downwards while plan y grows
    // upwards, so row ty spans from origin.y - (ty + 1) * p up to origin.y - ty * p.
    auto meets = [&](uint64_t k) {
        const int32_t level = int32_t(k >> 48) - kLevelBias;
        const int32_t tx = int32_t((k >> 24) & 0xFFFFFFu) - kTileBias, ty = int32_t(k & 0xFFFFFFu) - kTileBias;
        const double p = levelPixel(level) * kTileSide;
        const Box b{origin.x + tx * p, origin.y - (ty + 1) * p, origin.x + (tx + 1) * p, origin.y - ty * p};
        return b.intersects(box);
    };
    for (auto it = tiles.begin(); it != tiles.end();) {
        if (meets(it->first)) {
            bytes -= it->second.pixels.size() * sizeof(uint32_t);
            it = tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = asked.begin(); it != asked.end();) it = meets(*it) ? asked.erase(it) : std::next(it);
}

// The clock and the counters run on, as do the kind, the origin and the level bounds, which keep
// their old values while set is false.
void ElevationPyramid::clear() {
    tiles.clear();
    asked.clear();
    bytes = 0;
    touched = Box{};
    set = false;
    source = nullptr;
}

// For a surface 1000 m square, log2(1000 / 256) is about 1.97, so the coarsest level is 2, with
// tiles of 1024 m. Going finer, level -1 needs 2002 x 2002 pixels, about 4.0 million, and fits;
// level -2 needs about 16 million and does not, so the finest is -1. The 1e-6 floor on the extent
// keeps the logarithm finite for a single point.
void ElevationPyramid::wholeLevels(const Box& bounds, int32_t& coarsest, int32_t& finest) {
    const double extent = bounds.valid() ? std::max({bounds.xmax - bounds.xmin, bounds.ymax - bounds.ymin, 1e-6}) : 1;
    coarsest = std::clamp(static_cast<int32_t>(std::ceil(std::log2(extent / kTileSide))), -29, 30);
    finest = coarsest;
    auto pixels = [&](int32_t level) {
        const double p = levelPixel(level);
        return (std::ceil((bounds.xmax - bounds.xmin) / p) + 2) * (std::ceil((bounds.ymax - bounds.ymin) / p) + 2);
    };
    while (finest > -29 && pixels(finest - 1) <= kWholeLevelPixels) --finest;
}

// The ranges are inclusive, and the top of the box gives the first row because rows run down. An
// edge lying exactly on a tile boundary counts the tile beyond it: with tiles of 256 m, xmax 512 m
// from the origin gives tx1 = 2.
void ElevationPyramid::tileRange(const Box& box, int32_t level, int32_t& tx0, int32_t& ty0, int32_t& tx1,
                                 int32_t& ty1) const {
    const double p = levelPixel(level) * kTileSide;
    tx0 = floorDiv((box.xmin - origin.x) / p);
    tx1 = floorDiv((box.xmax - origin.x) / p);
    ty0 = floorDiv((origin.y - box.ymax) / p);
    ty1 = floorDiv((origin.y - box.ymin) / p);
}

bool resamplePyramid(ElevationPyramid& pyr, const ElevationMapView& view, uint32_t* to, int32_t x0, int32_t y0,
                     int32_t x1, int32_t y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, view.width - 1);
    y1 = std::min(y1, view.height - 1);
    // Nothing is left to paint after clipping; the result still tells whether the pyramid has
    // tiles.
    if (x0 > x1 || y0 > y1) return !pyr.tiles.empty();
    // The levels there are, finest first, from the one the view's pixels ask for.
    std::map<int32_t, bool> present;
    for (const auto& [k, t] : pyr.tiles) present[int32_t(k >> 48) - kLevelBias] = true;
    const size_t w = size_t(view.width);
    if (present.empty()) {
        for (int32_t y = y0; y <= y1; ++y)
            std::fill(to + size_t(y) * w + size_t(x0), to + size_t(y) * w + size_t(x1) + 1, 0u);
        return false;
    }
    // From the coarsest level whose pixels are no larger than the view's (or the finest there is,
    // when every level is coarser), then the coarser ones where its tiles are missing.
    const int32_t wanted = levelAtMost(1 / (view.transform.scale * view.transform.deviceScale));
    // The map is ordered by level, so the last level not above the wanted one wins. With levels
    // -1, 0, 2 and 4 there and view pixels of 3 m, wanted is 1, start is 0, and levels 0, 2 and 4
    // are tried in that order.
    int32_t start = present.begin()->first;
    for (const auto& [level, there] : present)
        if (level <= wanted) start = level;
    std::vector<int32_t> levels;
    for (const auto& [level, there] : present)
        if (level >= start) levels.push_back(level);
    // The first level kept is the finest no coarser than needed (or the coarsest there is).
    const int32_t first = levels.front();
    const double p = levelPixel(first);
    auto onto = [&](double x, double y) {
        const Vec2 at = planRasterWorld(view.transform, {x, y});
        return Vec2{(at.x - pyr.origin.x) / p, (pyr.origin.y - at.y) / p};
    };
    // The centre of the first pixel and the steps for one column and one row, in pixels of the
    // first level. Every other pixel is reached by adding steps, with no further call of the
    // transform.
    const Vec2 o = onto(x0 + 0.5, y0 + 0.5), ax = onto(x0 + 1.5, y0 + 0.5) - o, ay = onto(x0 + 0.5, y0 + 1.5) - o;
    const uint64_t stamp = ++pyr.clock;
    // The parallel rows only look tiles up. The keys they read go into a list per row, so no two
    // rows write to the same place.
    const ElevationPyramid& tiles = pyr;
    // Tiles read, marked afterwards on this thread.
    std::vector<std::vector<uint64_t>> read(size_t(y1 - y0 + 1));
    // The last tile looked up at a level, which spares a hash lookup for each pixel. A miss is
    // remembered too: valid with a null tile.
    struct Last {
        int64_t tx = 0, ty = 0;
        bool valid = false;
        const ElevationTile* tile = nullptr;
    };
    // An unturned view: the columns of the first level each column falls on, found once, and the
    // coarser levels' by halving them (floor(floor(u) / 2^k) is floor(u / 2^k)).
    if (ax.y == 0 && ay.x == 0 && std::fabs(o.x) < 1e15 && std::fabs(o.y) < 1e15 &&
        std::fabs(o.x + ax.x * (x1 - x0 + 1)) < 1e15 && std::fabs(o.y + ay.y * (y1 - y0 + 1)) < 1e15) {
        std::vector<int64_t> column(size_t(x1 - x0 + 1));
        for (int32_t x = x0; x <= x1; ++x) column[size_t(x - x0)] = int64_t(std::floor(o.x + ax.x * double(x - x0)));
        splitRanges(size_t(y1 - y0 + 1), 32, [&](size_t row0, size_t row1) {
            std::vector<Last> last(levels.size());
            for (size_t r = row0; r < row1; ++r) {
                uint32_t* line = to + size_t(y0 + int32_t(r)) * w;
                const int64_t v0 = int64_t(std::floor(o.y + ay.y * double(r)));
                for (int32_t x = x0; x <= x1; ++x) {
                    uint32_t colour = 0;
                    for (size_t l = 0; l < levels.size(); ++l) {
                        // The shift floors negative values as well (-3 >> 1 is -2). Column 1000 of
                        // level 0 is pixel 232 of tile 3; two levels coarser it is column 250, in
                        // tile 0.
                        const int k = levels[l] - first;
                        const int64_t u = column[size_t(x - x0)] >> k, v = v0 >> k;
                        const int64_t tx = u >> 8, ty = v >> 8;
                        Last& c = last[l];
                        if (!c.valid || c.tx != tx || c.ty != ty) {
                            // An index past 24 bits would wrap in the key and find some other
                            // tile, so it counts as missing.
                            const bool inside = tx > -kTileBias && tx < kTileBias && ty > -kTileBias && ty < kTileBias;
                            c = {tx, ty, true, inside ? tiles.find(levels[l], int32_t(tx), int32_t(ty)) : nullptr};
                            if (c.tile) read[r].push_back(ElevationPyramid::key(levels[l], int32_t(tx), int32_t(ty)));
                        }
                        if (!c.tile) continue;
                        colour = c.tile->pixels[size_t(u & 255) + size_t(v & 255) * kTileSide];
                        break;
                    }
                    line[x] = colour;
                }
            }
        });
    } else splitRanges(size_t(y1 - y0 + 1), 32, [&](size_t row0, size_t row1) {
        std::vector<Last> last(levels.size());
        for (size_t r = row0; r < row1; ++r) {
            uint32_t* line = to + size_t(y0 + int32_t(r)) * w;
            Vec2 q = o + ay * double(r);
            for (int32_t x = x0; x <= x1; ++x, q += ax) {
                uint32_t colour = 0;
                for (size_t l = 0; l < levels.size(); ++l) {
                    // A ratio of powers of two, at most 1, so scaling to a coarser level adds no
                    // rounding of its own.
                    const double f = levels[l] == first ? 1.0 : levelPixel(first) / levelPixel(levels[l]);
                    const double u = std::floor(q.x * f), v = std::floor(q.y * f);
                    // Below 2e9 pixels the tile index stays under 2^23, so floorDiv does not clamp
                    // it and the pixel offset within the tile falls in 0..255. Beyond that, or for
                    // NaN, the pixel stays 0.
                    if (!(std::fabs(u) < 2e9 && std::fabs(v) < 2e9)) break;
                    const int64_t tx = floorDiv(u / kTileSide), ty = floorDiv(v / kTileSide);
                    Last& c = last[l];
                    if (!c.valid || c.tx != tx || c.ty != ty) {
                        c = {tx, ty, true, tiles.find(levels[l], int32_t(tx), int32_t(ty))};
                        if (c.tile) read[r].push_back(ElevationPyramid::key(levels[l], int32_t(tx), int32_t(ty)));
                    }
                    if (!c.tile) continue;
                    const int64_t px = int64_t(u) - int64_t(tx) * kTileSide, py = int64_t(v) - int64_t(ty) * kTileSide;
                    colour = c.tile->pixels[size_t(px) + size_t(py) * kTileSide];
                    break;
                }
                line[x] = colour;
            }
        }
    });
    // One stamp serves the whole call, so the tiles of one image age together when put picks what
    // to evict.
    for (const std::vector<uint64_t>& row : read)
        for (const uint64_t k : row)
            if (const auto it = pyr.tiles.find(k); it != pyr.tiles.end()) it->second.used = stamp;
    return true;
}

std::vector<uint32_t> halveTiles(const std::vector<uint32_t>* const (&under)[4]) {
    std::vector<uint32_t> tile(size_t(kTileSide) * kTileSide, 0);
    constexpr int32_t half = kTileSide / 2;
    for (int32_t q = 0; q < 4; ++q) {
        const std::vector<uint32_t>* from = under[q];
        // A quarter that is missing or not of full tile size stays transparent.
        if (!from || from->size() != tile.size()) continue;
        const int32_t ox = (q % 2) * half, oy = (q / 2) * half;
        for (int32_t y = 0; y < half; ++y)
            for (int32_t x = 0; x < half; ++x) {
                const uint32_t* a = from->data() + size_t(2 * y) * kTileSide + size_t(2 * x);
                const uint32_t p[4] = {a[0], a[1], a[kTileSide], a[kTileSide + 1]};
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Starting at 2 rounds the mean to nearest, halves up: 0, 0, 1, 1 gives 4 / 4
                    // = 1. Four times 255 gives 1022 / 4 = 255, so no channel spills into the
                    // next.
                    uint32_t sum = 2;
                    for (uint32_t v : p) sum += (v >> shift) & 0xFFu;
                    out |= (sum / 4) << shift;
                }
                tile[size_t(oy + y) * kTileSide + size_t(ox + x)] = out;
            }
    }
    return tile;
}

// Column and row count from the raster's first tile, not from the lattice: in a raster starting at
// tile 5, tile 7 is column 2 and begins 512 pixels in. Nothing is checked here, so the raster must
// cover the whole tile.
std::vector<uint32_t> cutTile(const std::vector<uint32_t>& raster, int32_t rasterWidth, int32_t column, int32_t row) {
    std::vector<uint32_t> tile(size_t(kTileSide) * kTileSide);
    for (int32_t y = 0; y < kTileSide; ++y) {
        const uint32_t* from =
            raster.data() + size_t(row * kTileSide + y) * size_t(rasterWidth) + size_t(column) * kTileSide;
        std::copy(from, from + kTileSide, tile.data() + size_t(y) * kTileSide);
    }
    return tile;
}

} // namespace kz
