/*
 * Maps each DREN* command name to the factory that builds it, through one table. The two factories
 * written here are thin wrappers: DRENDIVIDIR asks for a point and passes the answer to
 * splitDrainageReach, and DRENCALC hands labelDrainageNetwork to a one-shot command.
 */
#include <memory>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_labels.h"

namespace kz {

namespace {

std::unique_ptr<Command> cSplit() {
    auto c = std::make_unique<W>();
    c->addP("Clique no trecho onde dividir", splitDrainageReach);
    return c;
}

std::unique_ptr<Command> cCalc() { return cOneShot(labelDrainageNetwork); }

constexpr CommandRow kDrainageCommands[] = {
    {"DRENTRECHO", cReach},
    {"DRENDIVIDIR", cSplit},
    {"DRENCALC", cCalc},
    {"DRENCAIXA", cDrnNode},
    {"DRENREDE", cDrnNet},
    {"DRENPERFIL", cDrnProfile},
    {"DRENTABELA", cDrnTable},
    {"DRENSECAO", cDrnSection},
    {"DRENRELATORIO", cDrnReport},
};

} // namespace

std::unique_ptr<Command> makeDrainageTool(const std::string& name) { return buildFromTable(kDrainageCommands, name); }

} // namespace kz
