#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

// The platform module's command factory: PLATAFORMA, TALUDE and PLATAFORMALADO gather a platform's
// geometry and open its dialog, whose confirmation runs the second stage VOLEIXO2; EDITARPLATAFORMA,
// ESTILOPLATAFORMA, PLATOPLATAFORMA, PLATOCAIMENTO, CAIMENTOPLATAFORMA, MOVERPLATAFORMA and
// CORRIGIRTALUDES change a platform and rebuild it in place.
namespace kz {

std::unique_ptr<Command> makeVolAxisTool(const std::string& name);

} // namespace kz
