#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct ElevationMapView;

// Side of a tile, in its pixels.
inline constexpr int32_t kTileSide = 256;
// The levels made whole after a surface is first shown hold at most this many pixels each: from
// the coarsest (the surface within one tile) down to the finest that fits.
inline constexpr double kWholeLevelPixels = 4.2e6;
// Bytes the tiles of all the surfaces' pyramids hold at most, those made whole aside (they are
// bounded by kWholeLevelPixels each); past it the least recently used go.
inline constexpr size_t kPyramidBytes = size_t{192} << 20;

// What an elevation image shows besides where it looks: the tiles of one kind serve only views
// of that kind.
struct ElevationKind {
    int32_t scheme = 0, bands = 0;
    double shading = 1, zfactor = 1;
    uint32_t alpha = 255;
    bool operator==(const ElevationKind&) const = default;
};
ElevationKind kindOfView(const ElevationMapView& view);

// One level of the pyramid: pixels of side 2^level metres, on a lattice fixed by the surface
// (origin the world point at the top-left corner of pixel (0, 0) of tile (0, 0); x east, y down).
inline double levelPixel(int32_t level) {
    return level >= 0 ? double(uint64_t{1} << level) : 1.0 / double(uint64_t{1} << -level);
}
// The level whose pixels are the largest no larger than `pixel` metres.
int32_t levelAtMost(double pixel);

// The view of the tiles tx0..tx1, ty0..ty1 of a level as one raster (ElevationMapView): painted
// by the same painter as any view, at the level's scale, unturned.
ElevationMapView tileView(Vec2 origin, int32_t level, int32_t tx0, int32_t ty0, int32_t tx1, int32_t ty1,
                          const ElevationKind& kind);

// One tile: kTileSide x kTileSide pixels, 0xAARRGGBB, row by row.
struct ElevationTile {
    std::vector<uint32_t> pixels;
    uint64_t used = 0;  // the pyramid's clock when last read
    bool whole = false; // of a level made whole
};

// The tiles of one surface, of one kind, made on the background thread and handed over; the
// interface thread resamples them into the quick image of any view (the finest level no coarser
// than the view's pixels where its tiles are there, else coarser ones). Held by the surface's
// ElevationMap; never read by another thread.
struct ElevationPyramid {
    bool set = false;
    const void* source = nullptr; // the snapshot the tiles were made from; never dereferenced
    ElevationKind kind;
    Vec2 origin;
    int32_t coarsest = 0, finestWhole = 0; // the levels made whole
    std::unordered_map<uint64_t, ElevationTile> tiles;
    std::unordered_set<uint64_t> asked; // tiles asked of the background thread and not yet here
    uint64_t clock = 0;
    size_t bytes = 0;
    Box touched; // what edits touched since the tiles made whole were last asked for
    uint64_t madeTiles = 0, evictedTiles = 0; // the tests and the benchmark read them

    static uint64_t key(int32_t level, int32_t tx, int32_t ty);
    const ElevationTile* find(int32_t level, int32_t tx, int32_t ty) const;
    // Puts a tile in; past kPyramidBytes (`cap`) the least recently used tiles not made whole go.
    void put(int32_t level, int32_t tx, int32_t ty, std::vector<uint32_t> pixels, bool whole, size_t cap);
    // Every tile meeting the plan box goes (an edit there), and those asked for too.
    void forget(const Box& box);
    void clear();
    // The levels made whole for a surface of these bounds: coarsest within one tile, finest within
    // kWholeLevelPixels.
    static void wholeLevels(const Box& bounds, int32_t& coarsest, int32_t& finest);
    // The tiles of a level that meet the plan box.
    void tileRange(const Box& box, int32_t level, int32_t& tx0, int32_t& ty0, int32_t& tx1, int32_t& ty1) const;
};

// Fills the pixels x0..x1, y0..y1 of the w x h image `to` with the quick image of the view from
// the pyramid: each pixel takes the tile pixel under its centre at the finest level no coarser
// than the view's pixels whose tile is there, or a coarser level's, or 0 where none is. Rows side
// by side. The tiles read are marked as used. False when the pyramid holds no tile at all.
bool resamplePyramid(ElevationPyramid& pyramid, const ElevationMapView& view, uint32_t* to, int32_t x0, int32_t y0,
                     int32_t x1, int32_t y1);

// A tile of the next coarser level made from the four under it (top-left, top-right, bottom-left,
// bottom-right; null: transparent), each pixel the mean of the four it covers, channel by channel.
std::vector<uint32_t> halveTiles(const std::vector<uint32_t>* const (&under)[4]);

// A tile cut out of a raster of tiles (tileView), kTileSide x kTileSide.
std::vector<uint32_t> cutTile(const std::vector<uint32_t>& raster, int32_t rasterWidth, int32_t column, int32_t row);

} // namespace kz
