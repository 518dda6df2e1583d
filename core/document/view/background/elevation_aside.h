#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "core/document/view/background/elevation_pyramid.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/elevation_paint.h"

namespace kz {

class FrameWorker;
struct SurfaceSnapshot;
struct SurfHeavy;

// What the background thread hands back for the elevation maps, until the tick takes it over.
struct ElevationInbox {
    struct Exact {
        uint64_t token = 0, serial = 0;
        ElevationMapView view;
        RasterLattice lattice;
        std::vector<uint32_t> pixels;
    };
    struct Tiles {
        uint64_t token = 0, serial = 0;
        ElevationKind kind;
        int32_t level = 0;
        bool whole = false;
        std::vector<std::tuple<int32_t, int32_t, std::vector<uint32_t>>> tiles; // column, row, pixels
    };
    std::mutex lock;
    std::vector<Exact> exact;
    std::vector<Tiles> tiles;
};

// The shading the background thread made of each map's copy of its surface, and its work space:
// read and written on that thread alone (its jobs run one at a time).
struct ElevationShadingStore {
    struct Shading {
        std::shared_ptr<const SurfaceSnapshot> source;
        bool bySlope = false;
        double strength = 0, factor = 0;
        std::vector<float> parameters, shades;
    };
    std::map<uint64_t, Shading> byToken;
    ElevationPaintWork work;
    // The shading of the map's copy for the view's colours, made when it is not there.
    const Shading& shadingFor(uint64_t token, const std::shared_ptr<const SurfaceSnapshot>& source,
                              const ElevationMapView& view);
};

// The elevation map of a large surface in the main view, drawn off the interface thread: the map
// keeps a copy of the surface for the background thread (made again when the surface changes,
// the tiles it touched forgotten), asks for the levels of its pyramid made whole and for the
// tiles of each view shown, and returns at once the image it has for the view: its exact image
// when it holds the very view, else the quick one (map.quickShown) — an exact image of the same
// scale moved by whole pixels with the strips it uncovers taken from the tiles, or the tiles
// resampled — asking the background thread for the exact image (cancelling the one asked before).
// The tick takes it over (takeElevationWork), and the frame drawn after it is exact.
// `held`, when given, is a block that holds the surface's own data and that no one changes (the
// undo baseline's, while it holds the drawing): the map's copy shares it instead of copying.
const std::vector<uint32_t>& updateElevationAside(ElevationMapCache& cache, ElevationMap& map, const Surface& surface,
                                                  const ElevationMapView& view, uint64_t documentStamp,
                                                  FrameWorker& worker, std::shared_ptr<const SurfHeavy> held);

// Takes over what the background thread made: exact images (shown when they are of the view the
// map asked for, else kept among its earlier images) and tiles. True when the view is to be drawn
// again: an exact image came for the view asked, or tiles came for a map that showed a quick one.
bool takeElevationWork(ElevationMapCache& cache);

// True while a map of the cache waits for its exact image.
bool elevationPending(const ElevationMapCache& cache);

} // namespace kz
