// Services of other parts of the program that sheet drawing calls, in their least form until
// those parts are built: orthophotos under a view (imagery) and the property memorial's side
// labels, vertex labels and coordinate table (survey memorials). Each draws nothing.
#include "core/document/editor/editor.h"
#include "core/sheets/draw/sheet_services.h"

namespace kz {

void Editor::plotOrthophoto(Painter& /*painter*/, const Box& /*device*/, const std::string& /*image*/,
                            bool /*output*/) {}

void Editor::drawMemorialSides(Painter& /*painter*/, int32_t /*polygonId*/, double /*k*/) {}

std::vector<MemorialVertexLabel> memorialVertexLabels(const Editor& /*editor*/, int32_t /*polygonId*/) { return {}; }

void drawCoordinateTable(Editor& /*editor*/, Painter& /*painter*/, const Sheet& /*sheet*/, Vec2 /*origin*/,
                         double /*k*/, double /*x*/, double /*y*/, double /*maxHeight*/) {}

} // namespace kz
