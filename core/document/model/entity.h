#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct DimStyle;

// The arc an angular dimension measures: counter-clockwise from `start` (radians) by `sweep`.
struct DimAngleSpan {
    double start = 0;
    double sweep = 0;
};

// Type codes of Entity::type.
enum EntityType : int32_t {
    EntLine = 0,
    EntPolyline = 1,
    EntCircle = 2,
    EntArc = 3,
    EntText = 4,
    EntPoint = 5,
    EntDimension = 6,
    EntHatch = 7,
    EntInsert = 8,
};

// One drawing object of model space, a block or a sheet. Several fields carry
// type-specific quantities:
//   circle:    vertices[0] centre, radius, angle1 start of the chord approximation
//   arc:       vertices[0] centre, radius, angle1 start, angle2 end (counter-clockwise)
//   text:      vertices[0] alignment point, text (may hold "\n"), height, rotation,
//              style = justification 10 x vertical + horizontal
//   dimension: measured and placement points, radius (kinds 3-5), angle1/angle2 (kind 5),
//              text with "<>" for the measured value, rotation (kind 0), style = kind
//   hatch:     loops, origin, radius = transparency %, angle1 = USER spacing,
//              angle2 = 1 crossed USER pattern, text = pattern, height = pattern scale,
//              rotation = pattern angle, style 1 = multi-polygon with drawn boundary
//   insert:    vertices[0] insertion point, text = block name, height = X scale,
//              angle1 = Y scale (0 = same as X), rotation
// entity_fields.h names these readings. Polylines have no bulges; vertex z is an elevation
// that no plan operation changes.
struct Entity {
    int32_t type = EntLine;
    int32_t id = 0; // 0 = not yet given
    std::string layer = "0";
    int32_t color = 256; // 1..255, 256 = by layer
    std::vector<Vec3> vertices;
    bool closed = false;
    double radius = 0;
    double angle1 = 0;
    double angle2 = 0;
    std::string text;
    double height = 2.5;
    double rotation = 0;
    int32_t style = 0;
    int32_t lineweight = -1; // hundredths of a millimetre, -1 = by layer
    int32_t group = 0;       // 0 = no group
    std::string linetype;    // empty = by layer
    double linetypeScale = 1.0;
    std::vector<std::vector<Vec2>> loops; // hatch loops, each implicitly closed
    Vec2 origin;                          // hatch pattern origin
    std::string dimStyle;                 // empty = the first dimension style

    bool operator==(const Entity&) const = default;

    void move(Vec2 delta);
    void rotate(Vec2 centre, double angle);
    void scale(Vec2 centre, double factor);
    void mirror(Vec2 a, Vec2 b);

    double length() const;
    double distanceTo(Vec2 p) const;

    // ---- dimensions (dim_text.cpp) ----
    // What the dimension measures with the style's factor and round-off: a length, an angle in
    // radians (kind 2, never scaled or rounded) or a coordinate (kind 6, never scaled); 0 for an
    // unknown kind. A vertex the entity lacks counts as (0, 0).
    double dimValue(const DimStyle& st) const;
    // Kind 2: from one leg to the other counter-clockwise, the one of the two angles whose arc
    // passes through the direction of vertex 3; sweep in [0, 2 pi).
    DimAngleSpan angularSpan() const;
};

Entity makeEntity(int32_t type, const std::string& layer);

// Every vertex (x, y, z), hatch loop point, the radius, height (an insert's X scale), rotation
// and both angles (an insert's Y scale among them) are within the program's range
// (kz::inCoordinateRange): what a reader admits into a drawing.
bool entityInRange(const Entity& e);

// A polyline of three vertices or more that is closed or whose ends meet within a micrometre: an
// outline that the lots, platforms and areas may take as a ring.
bool isClosedPolyline(const Entity* entity);

} // namespace kz
