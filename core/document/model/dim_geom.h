#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/model/dim_text.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;
struct DimStyle;

// A dimension's arc: counter-clockwise from `start` by `sweep` (radians, not negative).
struct DimArc {
    Vec2 centre;
    double radius = 0;
    double start = 0;
    double sweep = 0;
};

// A dimension's text item, centred on `position` both ways and turned by `rotation`.
struct DimText {
    Vec2 position;
    double rotation = 0;
    double height = 0;   // drawing units
    std::string text;    // UTF-8
    int32_t color = 256; // colour index; 256 (or anything outside 1..255) = the dimension's own
};

// The drawable geometry of one dimension in drawing coordinates, made on demand by buildDimGeom
// and never stored: the painter, extents, picking, explode and the DXF writers all use it, so a
// dimension looks, measures and exports alike everywhere.
struct DimGeom {
    std::vector<Segment> segments;
    std::vector<DimArc> arcs;
    std::vector<std::vector<Vec2>> polygons; // filled: arrowheads and dots
    std::vector<DimText> texts;

    // Empties the four lists, keeping their room for the next dimension.
    void clear();
    // One arrowhead of the style's arrowKind (0..6, any other value 0) with its tip at `tip`,
    // pointing along the unit vector `direction`, of size `size`.
    void addArrow(Vec2 tip, Vec2 direction, double size, int32_t kind);
    // The dimension line a->b; when broken, without the stretch of breakLength centred on the
    // projection of `centre` (the text's place).
    void addDimLine(Vec2 a, Vec2 b, Vec2 centre, double breakLength, bool broken);
    // The dimension arc; when broken, without a gap of breakLength (at most 0.9 of the sweep) in
    // its middle; nothing when the gap leaves no piece.
    void addDimArc(Vec2 centre, double radius, double start, double sweep, double breakLength, bool broken);
    void addText(DimText item);
    // Appends (never clears) the geometry as straight pieces: segments as they are, each arc as
    // max(6, |sweep| / 2 pi x 72) chords (at most 72), each polygon edge by edge, closed.
    // Texts are left to the caller.
    void toSegments(std::vector<Segment>& out) const;
};

// A text item beside `anchor` on a straight dimension line running along the unit vector
// `direction`: turned to read from the left or from below (rotation in (-pi/2, pi/2]), above,
// on or below the line by the style's textPosition, horizontal with textHorizontal (then moved
// clear of a steep line).
DimText dimTextAlong(Vec2 anchor, Vec2 direction, const std::string& text, const DimStyle& style);

// Replaces `out` by the geometry of the dimension entity drawn with the style. A dimension whose
// kind is unknown, that lacks the points or the radius its kind needs, or whose points, radius,
// angles or style sizes are not finite numbers within the coordinate range gets none: it is not
// drawn, has no extents and is not picked or exported.
void buildDimGeom(DimGeom& out, const Entity& dim, const DimStyle& style);

} // namespace kz
