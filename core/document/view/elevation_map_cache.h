#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/view/elevation_paint.h"
#include "core/document/view/background/elevation_pyramid.h"
#include "core/document/view/elevation_raster.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct Surface;
struct SurfaceSnapshot;
struct ElevationInbox;
struct ElevationShadingStore;

// The plan transform of the drawing area onto the raster: the world point goes through the plan
// view (centre, scale, rotation about the anchor) and then to raster pixels (minus the origin,
// times the device scale). The same arithmetic as Editor::worldToScreen, with the rotation's
// sine and cosine taken once.
struct PlanRasterTransform {
    Vec2 centre;
    double scale = 1;
    double rotation = 0;
    Vec2 anchor;
    Vec2 origin;
    double deviceScale = 1;
    bool operator==(const PlanRasterTransform&) const = default;
};

// Everything an elevation-map image depends on besides the surface's own vertices and triangles.
struct ElevationMapView {
    PlanRasterTransform transform;
    int32_t width = 0, height = 0; // raster pixels
    int32_t scheme = 0, bands = 0;
    double shading = 1;
    double zfactor = 1; // height factor of the hillshade: follows the 3D exaggeration
    uint32_t alpha = 255;
    bool operator==(const ElevationMapView&) const = default;
};

// Where an elevation image's pixels lie. Every vertex is projected from a world origin fixed by
// the surface's content (so a map made from nothing takes the same one) through the view's
// scale and rotation, plus the fraction of a pixel at which that origin falls on the raster
// (its raster place taken to 1/4096 pixel); the raster's pixel (0, 0) lies at minus the whole
// pixels there. Two views with the same scale, rotation and fraction give every vertex the same
// position to the bit: one is the other moved by whole pixels, and a kept image moved by the
// difference, with its strips painted, is what a rebuild paints.
struct RasterLattice {
    Vec2 origin;   // world
    Vec2 fraction; // in [0, 1)
    double wholeX = 0, wholeY = 0;
    bool operator==(const RasterLattice&) const = default;
};

// The elevation map of one surface as last drawn, with what it was made from. Rebuilt only in
// the parts whose inputs changed: the heights' range when the surface changed, the per-vertex
// ramp parameters and shades when the surface, the slope-or-height choice, the shading or the
// height factor changed, and the image when anything it shows changed.
struct ElevationMap {
    int32_t surfaceId = 0;
    const Surface* surface = nullptr; // the record it was drawn for; never dereferenced

    // The surface's content as last checked, and the drawing stamp it was checked at: while the
    // stamp stays, the content is taken as unchanged without reading it again.
    bool checked = false;
    uint64_t checkedAtStamp = 0;
    uint64_t contentHash = 0;
    size_t vertexCount = 0, indexCount = 0;
    const void* vertexData = nullptr;
    const void* indexData = nullptr;
    double zmin = 0, zmax = 0;
    Vec2 centre; // of the vertices' plan box, to whole metres: the origin of the image's lattice

    bool shadingValid = false;
    bool shadingBySlope = false;
    double shadingStrength = 0, shadingFactor = 0;
    std::vector<float> parameters, shades;

    bool imageValid = false;
    ElevationMapView view;
    RasterLattice lattice;        // of the image
    std::vector<uint32_t> pixels; // 0xAARRGGBB, view.width x view.height

    // Images of earlier views, kept so that a view the user comes back to (the view before a
    // zoom, before a pan and its reverse, the extents) is moved from the nearest of them instead of
    // made anew: all of this size and made of what the image is made of now, at most
    // kKeptElevationImages, the oldest first.
    struct Earlier {
        ElevationMapView view;
        RasterLattice lattice;
        std::vector<uint32_t> pixels;
    };
    std::vector<Earlier> earlier;

    // The quick image of a view none of those moves onto, while the view is moving (the wheel
    // turning): the nearest of them in scale taken to the view's pixels, pixel by pixel, until
    // the view rests and the image is made.
    std::vector<uint32_t> quick;
    bool quickShown = false; // the pixels last returned were the quick image

    // Work space of a rebuild, kept for the next one.
    ElevationPaintWork paint;

    bool drawnThisPass = false;

    // Drawn off the interface thread (a surface of ElevationMapCache::backgroundTriangles and
    // more, core/document/view/background/elevation_aside.h): the copy of the surface the
    // background thread works on (`sourceSerial` counts the copies: a job made for another one is
    // left), the drawing stamp it was last found current at, the tiles made of it, and the exact
    // image asked for and not yet come.
    std::shared_ptr<const SurfaceSnapshot> source;
    uint64_t sourceSerial = 0, sourceAtStamp = 0;
    ElevationPyramid pyramid;
    uint64_t token = 0; // names this map's jobs
    bool exactAsked = false;
    ElevationMapView askedView;
    bool aside = false; // the last frame drew the map that way
};

// The elevation maps of the surfaces on screen, held by the Editor that draws them.
struct ElevationMapCache {
    std::vector<ElevationMap> maps;
    // How often each stage ran; the tests and the benchmark read them.
    uint64_t contentChecks = 0, shadingBuilds = 0, imageBuilds = 0;
    uint64_t imageShifts = 0; // images moved by a pan, with only the uncovered strips painted
    uint64_t earlierTaken = 0; // of those, moved from an image of an earlier view
    uint64_t quickImages = 0;  // quick images given while the view moved
    // Surfaces of this many triangles and more are drawn off the interface thread (the tests
    // lower it); what the background thread hands back waits in the inbox for the tick, and
    // the shading it made of each copy stays with it.
    size_t backgroundTriangles;
    std::shared_ptr<ElevationInbox> inbox;
    std::shared_ptr<ElevationShadingStore> shadingStore;
    uint64_t exactAsked = 0, exactTaken = 0, tilesTaken = 0; // the tests and the benchmark read them
    uint64_t nextToken = 1;

    ElevationMapCache();

    // The map of this surface record, made empty when there is none.
    ElevationMap& mapOf(const Surface& surface);
    // Bytes held by the buffers of all maps.
    size_t heldBytes() const;
    // A scene pass: maps no surface asked for between begin and end are dropped, so the memory
    // of a surface switched off, deleted or scrolled away goes back.
    void beginPass();
    void endPass();
};

// The surface's vertices and triangles reduced to 64 bits (read in blocks on several threads;
// the value does not depend on how many).
uint64_t surfaceContentHash(const Surface& surface);

// Images of earlier views a map keeps at most besides the one shown, and the bytes they may hold
// (one is kept whatever its size).
inline constexpr size_t kKeptElevationImages = 8;
inline constexpr size_t kKeptElevationBytes = size_t{64} << 20;

// Brings the map up to date for the surface and the view and returns its pixels; documentStamp
// is the drawing's stamp (Editor::documentStamp). A view that differs from the last, or from an
// earlier one it kept, only by a pan of whole raster pixels (less than the image) moves that
// image and paints the strips it uncovered (RasterLattice); a view that shows a small part of the
// surface paints only the triangles its grid index lists there. Either way the pixels are those of
// a rebuild from nothing. With `quick` (the view is moving), a view that would be made anew gets
// the quick image instead (map.quickShown tells), when an image of another scale or turn is kept.
const std::vector<uint32_t>& updateElevationMap(ElevationMapCache& cache, ElevationMap& map, const Surface& surface,
                                                const ElevationMapView& view, uint64_t documentStamp,
                                                bool quick = false);

// True when an image of fromView on lattice `from` becomes the image of view on lattice by a move
// of whole raster pixels (dx, dy): false for any other change of the view, or a pan whose fraction
// of a pixel differs by the least (a rebuild would place every vertex elsewhere by that).
bool imageMovesOnto(const ElevationMapView& fromView, const RasterLattice& from, const ElevationMapView& view,
                    const RasterLattice& lattice, int32_t& dx, int32_t& dy);
// Everything of an image's view but where it looks and at what scale and turn: earlier images
// of another kind can serve no later view.
bool sameImageKind(const ElevationMapView& a, const ElevationMapView& b);
// The image shown goes among the earlier ones (earlier_views.h), its pixels moved there or copied.
void keepEarlierImage(ElevationMap& map, bool copy);

// The raster position of a world point, and the world point of a raster position.
Vec2 planRasterPoint(const PlanRasterTransform& transform, Vec2 world);
Vec2 planRasterWorld(const PlanRasterTransform& transform, Vec2 raster);

// The lattice of an image of the view whose vertices are taken from origin (world); one taken
// from the raster's middle instead when that origin falls too far away for whole pixels to be
// exact (beyond 2^40 pixels), which no other view shares.
RasterLattice rasterLattice(const ElevationMapView& view, Vec2 origin);

} // namespace kz
