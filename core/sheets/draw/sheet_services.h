#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;
struct Sheet;

// What sheet drawing takes of the property memorial: the names and model positions of the
// property polygon's vertices, and the "QUADRO DE COORDENADAS" table of a sheet's polygon drawn
// at paper (x, y) mm, at most maxHeight mm tall, on a paper whose corner lies at origin.
struct MemorialVertexLabel {
    std::string name;
    Vec2 position;
};
std::vector<MemorialVertexLabel> memorialVertexLabels(const Editor& editor, int32_t polygonId);
void drawCoordinateTable(Editor& editor, Painter& painter, const Sheet& sheet, Vec2 origin, double k, double x, double y,
                         double maxHeight);

} // namespace kz
