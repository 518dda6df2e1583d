#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

// The land-lot module's commands: LOTEAR, COTARLOTES, TABELALOTES, MEMORIALLOTES,
// VERIFICARLOTES, CONFIGLOTES, GEOREF, EXPSHP and EXPGEOJSON; nothing for any other name.
namespace kz {

std::unique_ptr<Command> makeLotsTool(const std::string& name);

// CONFIGLOTES: the subdivision minimums in the drawing, from its dialog or four typed numbers.
std::unique_ptr<Command> cConfigLotes();

// LOTEAR: the block, two front points, then the "Lotear quadra" dialog or the typed steps.
std::unique_ptr<Command> cLotear();

// MEMORIALLOTES (lot_memorials.cpp).
std::unique_ptr<Command> cMemorialLotes();
// EXPSHP (true) and EXPGEOJSON (false): the selection or the whole drawing (gis_export.cpp).
std::unique_ptr<Command> cExport(bool shapefile);
// GEOREF: control-point georeferencing (georef_command.cpp).
std::unique_ptr<Command> cGeoref();

} // namespace kz
