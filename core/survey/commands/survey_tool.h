#pragma once
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

// The survey module's factory: a new command for each of its 19 canonical names (CADERNETA,
// NIVGEOMETRICO, CONFIGLEVANTAMENTO, CONVERTERDATUM, ALTGEOIDE, PTL, PLANILHASIGEF, QUADROAREAS,
// BRUCKNER, NOTASERVICO, IMPLAS, IMPMDT, IMPGNSS, RELPOLIGONAL, MONOGRAFIA, TABPONTOS, RELVOLUMES,
// FOLHASERIE, PLANTASITUACAO), compared exactly; nothing for any other name.
std::unique_ptr<Command> makeSurveyTool(const std::string& name);

} // namespace kz
