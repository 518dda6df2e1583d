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

// Commands of the module kept to their least until they are built (lots_stand_ins.cpp).
std::unique_ptr<Command> cMemorialLotes();
std::unique_ptr<Command> cGeoref();
std::unique_ptr<Command> cExport(bool shapefile);

} // namespace kz
