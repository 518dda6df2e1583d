#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

class Editor;

// COR: colour of the selected entities (1..255, or 256 = by layer).
std::unique_ptr<Command> cColor();
// PARACAMADA: moves the selected entities to a layer, made when missing.
std::unique_ptr<Command> cToLayer();
// -CAMADA: the layer table on the command line (new, current, colour, off, on, list).
std::unique_ptr<Command> cLayer();
// ESPESSURA: lineweight of the selection, or the current lineweight without one.
std::unique_ptr<Command> cLineweight();
// TIPOLINHA: linetype and linetype scale of the selection, or linetype of a layer.
std::unique_ptr<Command> cLinetype();
// What TIPOLINHA's dialog and its command-line steps apply, in one undo step: the global scale
// when above 0; with a selection, the linetype (empty: by layer) and the object scale (1 when not
// above 0) of every selected entity; else the layer's linetype ("CONTINUOUS" for by layer).
// Prints what changed.
void applyLinetype(Editor& e, const std::string& linetype, double objectScale, double globalScale,
                   const std::string& layer);
// ESCALATL: the global linetype scale.
std::unique_ptr<Command> cLinetypeScale();
// ESTILOSUP, and EDITESTILO where its style editor cannot open: the style of the drawing's first
// surface.
std::unique_ptr<Command> cSurfaceStyle();
// ESTILOPONTO: the active COGO point style.
std::unique_ptr<Command> cPointStyle();

// The family by canonical name: ESPESSURA, TIPOLINHA, ESCALATL, COR, PARACAMADA, CAMADA,
// ESTILOSUP, EDITESTILO and ESTILOPONTO; nothing for any other name.
std::unique_ptr<Command> makeLayerCommands(const std::string& name);

// A colour answer of -CAMADA: a whole number 1..255 and nothing after it.
bool parseLayerColor(const std::string& word, int32_t& color);

} // namespace kz
