// Services of other parts of the program that the command shell calls, in their least form: the
// dialogs and inline edits and sheet views.
// Each stand-in goes when its part brings the real one.
#include "core/commands/api/make_command.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {



// The hatch dialog is opened by the hatch module (openHatchDialogFor, core/commands/hatch); what
// still asks the Editor for it gets HACHURA's command-line steps.
void Editor::openHatchDialog() { runCommand("-HACHURA"); }

bool Editor::inBlockEditor() const { return !blockEdit.name.empty(); }


} // namespace kz
