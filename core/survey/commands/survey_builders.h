#pragma once
#include <cstdint>
#include <memory>

#include "core/commands/api/command.h"

// The builders of the survey module's commands; the module's factory (makeSurveyTool) is the
// only caller.
namespace kz::survey {

std::unique_ptr<Command> cFieldBook();      // CADERNETA
std::unique_ptr<Command> cLeveling();       // NIVGEOMETRICO
std::unique_ptr<Command> cSurveyConfig();   // CONFIGLEVANTAMENTO
std::unique_ptr<Command> cDatum();          // CONVERTERDATUM
std::unique_ptr<Command> cGeoid();          // ALTGEOIDE
std::unique_ptr<Command> cPTL();            // PTL
std::unique_ptr<Command> cSigef();          // PLANILHASIGEF
std::unique_ptr<Command> cAreaTable();      // QUADROAREAS
std::unique_ptr<Command> cBruckner();       // BRUCKNER
std::unique_ptr<Command> cServiceNote();    // NOTASERVICO
std::unique_ptr<Command> cImportLAS();      // IMPLAS
std::unique_ptr<Command> cImportDEM();      // IMPMDT
std::unique_ptr<Command> cImportGnss();     // IMPGNSS
std::unique_ptr<Command> cTraverseReport(); // RELPOLIGONAL
std::unique_ptr<Command> cMonograph();      // MONOGRAFIA
std::unique_ptr<Command> cPointTable();     // TABPONTOS
std::unique_ptr<Command> cVolumeReport();   // RELVOLUMES
std::unique_ptr<Command> cSheetSeries();    // FOLHASERIE
std::unique_ptr<Command> cSituationPlan();  // PLANTASITUACAO

// The sampling step of IMPMDT's automatic answer: ceil(sqrt(columns x rows / 400,000)), at least 1.
int32_t demAutomaticStep(int64_t columns, int64_t rows);

} // namespace kz::survey
