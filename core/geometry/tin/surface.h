#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/base/part_reads.h"
#include "core/geometry/base/vec.h"
#include "core/geometry/tin/triangle_cells.h"

namespace kz {

// One contour polyline; a closed contour repeats its first point at the end.
struct Contour {
    double level = 0;
    bool major = false;
    std::vector<Vec2> points;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    std::vector<Box> chunkBoxes; // one per run of 128 segments, for culling
};

// Recomputes a contour's chunk boxes (runs of 128 segments, neighbouring runs sharing their end
// point) and its bounding box from its points.
void boxContourRuns(Contour& c);

// One contour label place.
struct ContourLabel {
    double x = 0, y = 0;
    double level = 0;
    double angle = 0;     // radians, within -pi/2..pi/2 so the text reads upright
    int32_t contour = -1; // index into Surface::contours; negative: tied to no contour
    double distance = 0;  // along the contour from its first point
};

// Cut and fill between a surface and a level or another surface.
struct GridVolume {
    double cut = 0, fill = 0, area = 0;
    double cell = 0;     // side of the cells sampled (larger than asked when it had to be)
    std::string message; // why the cell was raised; empty when the asked cell was used
};

// Samples gridVolume takes at most; a smaller cell would take hours or never end.
inline constexpr double kMaxGridVolumeSamples = 1e7;

// Contour levels at most one build makes; more gives no contours at all.
inline constexpr int32_t kMaxContourLevels = 5001;

// Labels at most on one contour and on one surface. A contour that would get more is labelled
// as many times at a wider, even spacing; a surface that would get more has every contour's
// count cut in the same proportion. Without a bound, one point far away (a damaged file)
// stretches a contour over billions of metres and asks for labels by the gigabyte.
inline constexpr int32_t kMaxLabelsPerContour = 2000;
inline constexpr int32_t kMaxContourLabels = 100000;

// Told the share of a build done so far (0..1) between its steps; answers true to stop it.
using BuildPoll = std::function<bool(double)>;

// What a long surface build shows while it runs, and prints when the user stopped it.
inline constexpr const char* kSurfaceProgressText = "Construindo a superficie";
inline constexpr const char* kSurfaceCancelledText = "Construcao da superficie cancelada; o desenho ficou como estava.";

// The members of a surface come in groups, each one record, so that a copy of a group between
// surfaces (rebuilds, undo snapshots) is one assignment and a member added to a group travels
// with it. A Surface is all groups together.

// What the surface is and how it shows: kept when it is rebuilt.
struct SurfaceDefinition {
    int32_t id = 0;
    std::string name = "TN";
    std::string styleName = "Padrao";
    std::string layer = "C-TOPO";
    double minorInterval = 1.0; // 0 or less: no contours
    double majorInterval = 5.0; // 0 or less: no contour is major
    bool showTriangles = false;
    bool showContours = true;
    bool showBorder = true;
    bool showElevationColours = true;
    bool fromPoints = false; // rebuilt from the drawing's COGO points; false: own vertices
    bool autoRebuild = true;
    std::string pointGroup; // empty: all points
    std::vector<std::vector<Vec3>> breaklines;
    // Vertex lists of drawing objects chosen as extra sources (points, lines, 3D polylines):
    // their vertices join the points of a rebuild.
    std::vector<std::vector<Vec3>> sourceLines;
    std::vector<std::vector<Vec2>> boundaries; // implicitly closed
    std::vector<int32_t> boundaryKinds;        // 0 outer (keep inside), 1 hide (remove inside)
};

// Build options, point filters, and the smoothing and label settings copied from the style.
struct SurfaceOptions {
    double maxEdge = 0.0;           // longest allowed triangle edge; 0 = no limit
    bool trimFromBorderOnly = true; // long/thin triangles go only from the border inward
    double minAngle = 0.0;          // degrees, smallest angle of a border triangle; 0 = off
    double dupTolerance = 0.001;    // closer in both x and y: one vertex; 0 = no merging
    int32_t dupElevationMode = 0;   // 0 keep first, 1 average, 2 highest, 3 lowest
    bool constrainedBreaklines = true;

    // Point filters (applied when the surface is rebuilt from the drawing's points).
    double outlierK = 0.0;
    double outlierMinDiff = 0.5;
    // Points at elevation 0, the program's "no height" (kz::isGivenHeight), stay out unless the
    // user asks for them (false).
    bool ignoreZeroElevation = true;
    double minAcceptedZ = -1e9;
    double maxAcceptedZ = 1e9;
    std::string excludeDescriptions; // ';'-separated wildcard patterns

    int32_t smoothingPasses = 0;
    double labelSpacing = 150.0;
    bool labelMinorContours = false;
};

// Statistics of the last build.
struct SurfaceBuildReport {
    uint32_t vertexCount = 0;
    int32_t mergedDuplicates = 0;
    int32_t nonFiniteVertices = 0; // left out: a coordinate or the elevation was not finite
    int32_t outliersDiscarded = 0;
    int32_t excludedByFilters = 0;
    int32_t withoutHeight = 0; // of those, the points left out for having no height (elevation 0)
    int32_t breaklinesNotInserted = 0;
    int32_t trianglesRemoved = 0;
    std::vector<int32_t> discardedPointNumbers; // positions in the drawing's COGO point list
    // Levels the contour interval asked for when they exceeded kMaxContourLevels (and so
    // no contour was made); 0 when the contours are complete.
    int32_t contourLevelsOverLimit = 0;
};

// The heavy data of a surface: the mesh and what is derived from it (buildBorder,
// buildContours). Undo snapshots share it through a shared pointer.
struct SurfHeavy {
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles; // three indices per triangle, counter-clockwise
    std::vector<Contour> contours;
    std::vector<ContourLabel> contourLabels;
    std::vector<std::pair<int32_t, int32_t>> borderEdges;
    TriangleCells gridCells; // row-major, triangle indices ascending in each cell
    double gridOriginX = 0.0;
    double gridOriginY = 0.0;
    double gridCell = 1.0;
    int32_t gridColumns = 0; // 0: no index, every height query fails
    int32_t gridRows = 0;
    // The vertices' plan bounds as the last grid index build found them, over this many
    // vertices: pointsBounds answers from them while the index stands and the count holds, so
    // that a frame or a pick does not go through every vertex.
    Box keptBounds;
    size_t keptBoundsVertices = 0;
};

// How long each part of a surface's rebuild after a read took where it ran (milliseconds of
// steadyMs): they run side by side, so the whole takes about the longest of them.
struct RebuildTimes {
    double borderMs = 0, gridIndexMs = 0, contoursMs = 0;
};

// A triangulated irregular network of the terrain or of a design, with its definition,
// build options, point filters, statistics and the display settings copied from its style.
struct Surface : SurfaceDefinition, SurfaceOptions, SurfaceBuildReport, SurfHeavy {
    uint64_t sourceStamp = 0; // fingerprint of the sources the surface was last built from
    // Advanced by every build and every rebuild of the border and grid index, which every edit
    // of the mesh ends with: what follows the surface (the stamps of what a drawing read of it)
    // sees an edit. Not saved; undo restores it with the mesh.
    uint64_t changeCount = 0;
    // The stamps of what drawings read of the surface (surface_region.h), kept while changeCount
    // stands: a check after a change elsewhere reads none of its triangles again. Never copied.
    struct ReadStamps {
        uint64_t changeCount = ~uint64_t(0);
        std::vector<std::pair<uint64_t, uint64_t>> stamps; // what was read (digest) -> its stamp
        ReadStamps() = default;
        ReadStamps(const ReadStamps&) noexcept {}
        ReadStamps& operator=(const ReadStamps&) noexcept { return *this; }
    };
    mutable ReadStamps readStamps;

    Surface() = default;
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;
    ~Surface() = default;

    SurfaceDefinition& definition() { return *this; }
    const SurfaceDefinition& definition() const { return *this; }
    SurfaceOptions& options() { return *this; }
    const SurfaceOptions& options() const { return *this; }
    SurfaceBuildReport& report() { return *this; }
    const SurfaceBuildReport& report() const { return *this; }
    SurfHeavy& heavy() { return *this; }
    const SurfHeavy& heavy() const { return *this; }

    // Copies the build options, point filters, smoothing and label settings into target.
    void copyOptions(Surface& target) const { target.options() = options(); }

    // Rebuilds the triangles and everything derived from them out of the current vertices,
    // the given breaklines and the build options. densifyStep spaces intermediate breakline
    // points when breaklines are not constrained (0 = none). Vertices with a coordinate or an
    // elevation that is not finite are left out (counted in nonFiniteVertices), and so are the
    // breakline edges ending at them (counted in breaklinesNotInserted when constrained).
    // poll, when given, is asked between the steps; false when it answered stop, the surface
    // then being half built and fit only to be thrown away.
    bool build(const std::vector<std::vector<Vec3>>& breaklines, double densifyStep, const BuildPoll& poll = {});

    // Rebuilds borderEdges and the grid index.
    void buildBorder();
    // Rebuilds contours and contourLabels; false when the interval asked for more than
    // kMaxContourLevels levels (contourLevelsOverLimit then holds how many).
    bool buildContours();
    // Both of them: the border edges, the grid index and the contours side by side (each only
    // reads the mesh and writes members of its own); false as buildContours. With `times`, how
    // long each part took on the thread it ran on.
    bool buildBorderAndContours(RebuildTimes* times = nullptr);

    // TIN elevation at p; false (z untouched) outside every triangle, without a grid index,
    // or where the heights around p are not finite (a vertex set after the last build).
    // Reads only; allocates nothing; safe from several threads at once.
    bool elevationAt(Vec2 p, double& z) const;
    // The same answer for a walk over nearby points: hint is the triangle that answered the walk's
    // previous point (-1 to start) and is kept up to date. A point well inside it (each barycentric
    // weight at least kHintMargin) lies in no other triangle, so it is answered from that triangle
    // alone, with the same arithmetic; any other point is looked up as elevationAt does.
    bool elevationAt(Vec2 p, double& z, int32_t& hint) const;
    static constexpr double kHintMargin = 1e-3;

    // The triangles of p's grid cell, nullptr outside the grid (truncation toward zero: up to one
    // cell left of or below the origin still maps to the first column or row). Notes nothing: a
    // caller reads the triangles it names through triangleCorners, which notes each.
    std::optional<std::span<const int32_t>> gridCellAt(Vec2 p) const;
    // The three vertex indices of triangle t; false for an index outside the lists.
    bool triangleCorners(int32_t t, size_t& a, size_t& b, size_t& c) const;
    // Index of the first triangle of p's grid cell that holds p (edges and corners included),
    // -1 outside the grid or every triangle of the cell. Reads only; safe from several threads.
    int32_t triangleAt(Vec2 p) const;
    // (dz/dx, dz/dy) of the plane through the triangle's three vertices; (0, 0) for a triangle
    // without plan area or an index outside the list.
    Vec2 planeGradient(int32_t triangle) const;

    // Volumes above and below the plane z0 (both positive) and the plan area of the triangles;
    // a triangle with a height that is not finite counts in none of them.
    void volumesAtElevation(double z0, double& above, double& below, double& area) const;

    // What a drawing made from other objects read of the surface, while its reading is open
    // (part_reads.h): the height queries above (elevationAt, triangleAt, triangleCorners,
    // planeGradient) note the triangle that answered, or the place where none did; what reads
    // the mesh whole (its bounds, every triangle) says so here, as volumesAtElevation,
    // pointsBounds and the volumes between surfaces do; a step taken from the grid index's side
    // reads it here. Nothing is noted for a surface of id 0 or with no reading open.
    void noteWholeRead() const;
    double indexCellSize() const;
    // Triangle t was read (a walk over the triangles under another surface's): all its corners,
    // or those given (bits 0, 1, 2 in its list's order; a vertex of it read where it stands).
    void noteTriangleRead(int32_t t, uint8_t corners = 7) const { noteAnswer(t, {}, corners); }
    // What the surface holds over the box was read (its vertices there, walked by place).
    void noteAreaRead(const Box& box) const;
    // The vertex was read where it stands (its height taken as it is): noted as the corner of a
    // triangle of it, as a height query there notes it.
    void noteVertexRead(size_t vertex) const;
    // The least and greatest finite heights of its vertices, noted as read; false without any.
    bool heightRange(double& lo, double& hi) const;

    // triangleCorners without a note, for the height queries, which note what answered.
    bool cornersOf(int32_t t, size_t& a, size_t& b, size_t& c) const;

private:
    void noteAnswer(int32_t t, Vec2 p, uint8_t corners = 7) const {
        if (partReadsOpen()) [[unlikely]]
            noteAnswerOpen(t, p, corners);
    }
    void noteAnswerOpen(int32_t t, Vec2 p, uint8_t corners) const;
};

// A surface built afresh to stand in for old (a rebuild, a surface replaced by one of its name)
// takes a change count past old's: what follows the surface compares the count, and a new mesh
// with the same vertex counts and sampled heights must still show.
inline void continueChangeCount(Surface& fresh, const Surface& old) {
    if (fresh.changeCount <= old.changeCount) fresh.changeCount = old.changeCount + 1;
}

// Even-odd test against a polygon taken as closed; an empty polygon gives false.
bool pointInPolygon(const std::vector<Vec2>& polygon, Vec2 p);

// Bounding box of the surface's vertices (also those no triangle uses) with finite x and y;
// empty box without any. Kept by the grid index build (every edit of the mesh ends with one);
// vertexBounds always goes through the vertices.
Box pointsBounds(const Surface& s);
Box vertexBounds(const std::vector<Vec3>& vertices);

// Cut, fill and counted plan area between s and other (or the level when other is null),
// sampled at the centres of square cells of side cell. A cell that would need more than
// kMaxGridVolumeSamples samples over the surface's box is raised to one that needs fewer,
// and the result says so.
GridVolume gridVolume(const Surface& s, const Surface* other, double level, double cell);

// Decimals for contour elevation labels: explicitDecimals when 0 or more, else the fewest
// (0..3, otherwise 2) that write the labelled interval exactly.
int32_t contourLabelDecimals(int32_t explicitDecimals, double minorInterval, double majorInterval,
                             bool labelMinorContours);

} // namespace kz
