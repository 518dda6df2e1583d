// The hydraulic calculators' commands: MANNING, RACIONAL and ESCREVERESULTADO.
#include "core/design/featurelines/calculator_commands.h"

#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/design/hydrology/calculator_dialogs.h"
#include "core/design/hydrology/calculator_state.h"
#include "core/design/hydrology/result_lines.h"

namespace kz {

std::unique_ptr<Command> cManning() { return cOneShot(manningCalculator); }

std::unique_ptr<Command> cRational() { return cOneShot(rationalCalculator); }

std::unique_ptr<Command> cWriteResult() {
    auto c = std::make_unique<W>();
    // The waiting lines live in the calculators' shared state, not in the command, so this test
    // sees whatever waits at the moment of the start; a false return ends the command before its
    // click is asked for.
    c->onStart = [](Editor&) { return !hydrologyCalculators().pendingResultLines.empty(); };
    c->addP("Clique onde escrever o resultado", writeResultLines);
    return c;
}

} // namespace kz
