#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

// The feature-line module's factory: LINHARECURSO, LRELEV, LRSUP, LRDECLIV, LROFFSET, NIVELAREIXO,
// MANNING, RACIONAL and ESCREVERESULTADO; nothing for any other name.
std::unique_ptr<Command> makeFeatureTool(const std::string& name);

} // namespace kz
