#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;
struct Sheet;

// The "QUADRO DE COORDENADAS" of the sheet's memorial polygon (its perimeterId), drawn afresh at
// paper (x, y) mm with at most maxHeight mm for it: five columns of the memorial table (name,
// two coordinates, azimuth, distance) as many rows as fit, a note row counting the rest, then
// the area and perimeter. Paper point p is drawn at origin + k p (k device units per mm). A
// polygon that no longer exists, or has fewer than three vertices, draws nothing. Returns the
// paper box it took (not valid when it drew nothing), which what is laid out after keeps off.
Box drawCoordinateTable(Editor& editor, Painter& painter, const Sheet& sheet, Vec2 origin, double k, double x, double y,
                         double maxHeight);

// The paper box drawCoordinateTable would take at (x, y), without drawing: where the sheet places
// it off what is drawn. Not valid when it would draw nothing.
Box coordinateTableBox(const Editor& editor, const Sheet& sheet, double x, double y, double maxHeight);

} // namespace kz
