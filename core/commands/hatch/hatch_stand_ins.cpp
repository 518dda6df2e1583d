// What the hatch commands need of the hatch dialog, in its least form until the dialog is built:
// for an existing hatch the properties panel, which edits pattern, scale, angle and transparency.
#include <string>

#include "core/commands/hatch/hatch_commands.h"
#include "core/document/editor/editor.h"

namespace kz {

void openHatchDialogFor(Editor& ed, int32_t id) {
    if (id == 0) return ed.runCommand("-HACHURA");
    ed.selection = {id};
    ed.markChanged(Change::Display);
    ed.print("Hachura " + std::to_string(id) +
             ": o dialogo de hachura ainda nao esta disponivel; edite-a na paleta de propriedades.");
}

} // namespace kz
