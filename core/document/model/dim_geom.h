#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;
struct DimStyle;

struct DimArc {
    Vec2 centre;
    double radius = 0;
    double start = 0; // radians
    double sweep = 0; // signed, radians
};

struct DimText {
    Vec2 position; // centre of the text
    double rotation = 0;
    double height = 0; // drawing units
    std::string text;  // UTF-8
    int32_t color = 0; // 0 or outside 1..255 = the dimension's colour
};

// The drawable geometry of one dimension in drawing coordinates.
struct DimGeom {
    std::vector<Segment> segments;
    std::vector<DimArc> arcs;
    std::vector<std::vector<Vec2>> polygons; // filled arrowheads and ticks
    std::vector<DimText> texts;

    // Lines as they are, each arc as max(6, |sweep|/2pi x 72) chords, each polygon edge by edge.
    void toSegments(std::vector<Segment>& out) const;
};

// Fills the geometry of a dimension entity with its style; the measured value
// replaces "<>" in the entity's text. A dimension without the points or the radius
// its kind needs gets no geometry.
void buildDimGeom(DimGeom& out, const Entity& dim, const DimStyle& style);

// The text of a measured length or angle (degrees) with the style's factor,
// rounding, decimals, decimal mark, zero suppression, prefix and suffix.
std::string dimValueText(double value, const DimStyle& style, bool angle);

// Estimated width of a single-line text: 0.62 x height per UTF-8 character.
double textWidth(std::string_view text, double height);

} // namespace kz
