#pragma once
#include <memory>

#include "core/commands/api/command.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// CIRCULO: centre and radius or diameter, three points, or the two ends of a diameter.
std::unique_ptr<Command> cCircle();
// RETANGULO: two opposite corners, or width and height placed by a quadrant click; any rotation.
std::unique_ptr<Command> cRectangle();
// POLIGONO: a regular polygon inscribed in or circumscribed about a circle.
std::unique_ptr<Command> cPolygon();

// Adds a circle on the current layer with its own undo step; nothing for a radius of 0 or less.
void addCircle(Editor& editor, Vec2 centre, double radius);

// The circle through three points, false when they are collinear. The centre is solved relative
// to p1 so that points at projected-grid magnitudes keep their digits.
bool circleThroughPoints(Vec2 p1, Vec2 p2, Vec2 p3, Vec2& centre, double& radius);

// The closed rectangle with corner and opposite corner whose first side runs at rotation
// (radians, counter-clockwise); layer left empty.
Entity makeRectangleEntity(Vec2 corner, double rotation, Vec2 opposite);

// The closed regular polygon about centre through p (a vertex when inscribed, the midpoint of a
// side otherwise); sides is rounded, at least 3 and at most kMaxPolygonSides. Layer left empty.
inline constexpr int kMaxPolygonSides = 1024;
Entity makePolygonEntity(Vec2 centre, double sides, bool inscribed, Vec2 p);

} // namespace kz
