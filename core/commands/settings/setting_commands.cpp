/*
 * Builds the commands that change editor settings, looked up by name in one table. Some ask for a
 * value in a step, others act at once as one-shots. Most settings belong to the editor and are
 * changed directly, but the label height and the legend belong to the drawing, so their changes
 * push an undo state first.
 */
#include "core/commands/settings/setting_commands.h"

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/settings/view_services.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

// In bit order.
constexpr const char* kOsnapKeywords[] = {"END", "MID", "CEN", "INT", "PER", "NEA", "NOD",
                                          "QUA", "GCE", "EXT", "INS", "TAN", "APP", "PAR"};

// Input other than text ends the command with the snap modes as they were.
std::unique_ptr<Command> cOsnap() {
    auto c = std::make_unique<W>();
    c->addStep(
        kStepText,
        [] {
            return std::string(
                "Modos OSNAP (END MID CEN GCE INT PER NEA NOD QUA EXT INS TAN APP PAR | TODOS | NENHUM)");
        },
        [](Editor& editor, const Input& in) {
            if (in.kind != kInputText) return kFinish;
            editor.osmode = osnapMaskFromText(in.text);
            // A text without any keyword, such as NENHUM, gives mask 0 and so switches snapping
            // off.
            editor.osnap = editor.osmode != 0;
            editor.print("OSNAP atualizado.");
            return kFinish;
        });
    return c;
}

// A number step bound to one setting, showing its current value.
enum class Setting { Polar, Snap, Grid, LabelHeight };

// Returns a reference, so that cSetVal reads the current value and writes the new one through the
// same choice.
double& settingValue(Editor& editor, Setting setting) {
    switch (setting) {
    case Setting::Polar: return editor.polarInc;
    case Setting::Snap: return editor.snapX;
    case Setting::Grid: return editor.gridUnit;
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case Setting::LabelHeight: break;
    }
    return editor.doc.labelHeight;
}

std::unique_ptr<Command> cSetVal(Setting setting, const char* prompt) {
    struct C : W {
        // Lives in the command because addNum keeps a pointer to it after cSetVal has returned.
        double value = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self, setting](Editor& editor) {
        // Read at the start, not when the command is built, so that the prompt shows the value in
        // force.
        self->value = settingValue(editor, setting);
        return true;
    };
    c->addNum(prompt, &c->value, false, [self, setting](Editor& editor) {
        // Written as a negation so that NaN is refused along with zero and negative numbers.
        if (!(self->value > 0)) return kFinish;
        if (setting == Setting::LabelHeight) {
            // The label height belongs to the drawing: the change can be undone and is saved.
            if (editor.doc.labelTextHeight() == self->value) return kFinish;
            // Has to come before the assignment below, or the undo state would already hold the
            // new height.
            editor.pushUndo();
            editor.markChanged();
        }
        settingValue(editor, setting) = self->value;
        // Giving a value also switches its mode on: a polar increment of 30 turns polar tracking
        // on as well.
        if (setting == Setting::Polar) editor.polar = true;
        if (setting == Setting::Snap) editor.snap = true;
        if (setting == Setting::Grid) editor.grid = true;
        editor.markChanged(Change::Display);
        return kFinish;
    });
    return c;
}

void advance(Editor& editor) { editor.markChanged(Change::Shown); }

// The engine's name is added only when the frame state has one; otherwise the message ends with a
// full stop.
void toggleVideoCard(Editor& editor) {
    editor.placavideo = !editor.placavideo;
    advance(editor);
    std::string text = std::string("Desenho pela placa de video ") + (editor.placavideo ? "ligado" : "desligado");
    text += editor.frameState.engine.empty() ? "." : " (motor atual: " + editor.frameState.engine + ").";
    editor.print(text);
}

void toggleInterfaceColour(Editor& editor) {
    // Only 0 leads to 2; any other value goes back to 0.
    editor.visual = editor.visual == 0 ? 2 : 0;
    // The hook is handed just the editor, so visual must be set before this call.
    editorHooks().applyUiTheme(editor);
    editor.saveSettings();
    advance(editor);
    editor.print(editor.visual == 2 ? "Interface Windows 7 preta. CORINTERFACE de novo volta para a branca."
                                    : "Interface Windows 7 branca. CORINTERFACE de novo troca para a preta.");
}

void legend(Editor& editor) {
    if (editor.dialogsAllowed()) {
        openLegendDialog(editor);
        return;
    }
    // The legend flag is saved with the drawing: the change can be undone.
    editor.pushUndo();
    // Reached only without dialogs; with them the command opens the legend dialog and changes
    // nothing itself.
    editor.doc.legend.shown = !editor.doc.legend.shown;
    editor.markChanged();
    advance(editor);
    editor.print(editor.doc.legend.shown ? "Legenda ligada." : "Legenda desligada.");
}

// From a script or a routine no dialog opens: the command line names the commands that do the
// same there.
void openSettingsDialog(Editor& editor) {
    if (editor.dialogsAllowed()) editorHooks().openSettings(editor, 0);
    else editor.print("Configuracoes pela linha de comando: OSNAP, POLARANG, SNAP, GRADE e ROTULO.");
}

// Each row pairs a typed name with a function that builds a new command, so no answers are carried
// over from one use to the next.
constexpr CommandRow kSettingCommands[] = {
    {"OSNAP", [] { return cOsnap(); }},
    {"POLARANG", [] { return cSetVal(Setting::Polar, "Incremento polar (graus)"); }},
    {"SNAP", [] { return cSetVal(Setting::Snap, "Espacamento do SNAP"); }},
    {"GRADE", [] { return cSetVal(Setting::Grid, "Espacamento da GRADE"); }},
    {"ROTULO", [] { return cSetVal(Setting::LabelHeight, "Altura dos rotulos topograficos"); }},
    {"PLACAVIDEO", [] { return cOneShot(toggleVideoCard); }},
    {"CORINTERFACE", [] { return cOneShot(toggleInterfaceColour); }},
    {"TELALIMPA", [] { return cOneShot([](Editor& editor) { editorHooks().toggleCleanScreen(editor); }); }},
    {"PAINEL",
     [] {
         return cOneShot([](Editor& editor) {
             editor.panel = !editor.panel;
             editor.markChanged(Change::Display);
         });
     }},
    {"LEGENDA", [] { return cOneShot(legend); }},
    {"CONFIGURAR", [] { return cOneShot(openSettingsDialog); }},
    {"CONFIGPADRAO",
     [] {
         return cOneShot([](Editor& editor) {
             editor.resetSettings();
             editor.print("Configuracoes restauradas para o padrao.");
         });
     }},
    {"BUSCARCOMANDO", [] { return cOneShot([](Editor& editor) { editorHooks().openCommandPalette(editor, ""); }); }},
};

} // namespace

// Looks for keywords anywhere in the text, in any case and without separators: "end,int" sets bits
// 0 and 3, giving 9. Longer words can hold two keywords: "extend" contains EXT and END and gives
// 513.
int32_t osnapMaskFromText(const std::string& text) {
    const std::string upper = upperCopy(text);
    // 0x3FFF is bits 0 to 13, one for each entry of kOsnapKeywords. A new keyword needs this mask
    // and the loop's limit of 14 raised with it.
    int32_t mask = upper.find("TOD") != std::string::npos ? 0x3FFF : 0;
    for (int32_t bit = 0; bit < 14; ++bit)
        if (upper.find(kOsnapKeywords[bit]) != std::string::npos) mask |= 1 << bit;
    return mask;
}

std::unique_ptr<Command> makeSettingCommands(const std::string& name) { return buildFromTable(kSettingCommands, name); }

} // namespace kz
