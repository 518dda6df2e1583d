/*
 * Turns key presses and typed characters into edits of the command line, command runs, deletions
 * and mode switches. keyDown passes a key through a fixed order of takers: the interface hooks,
 * snap cycling and distance completion, the completion list, and last the switch; a taker that
 * uses the key up returns. charTyped builds commandText and hands a submitting blank to keyDown,
 * and applyCompletionRow ends there too, so typed, picked and completed lines share one way into
 * enterLine. These methods share commandText, the completion index with its navigated flag, and
 * the cursor in the typed lines.
 */
#include <algorithm>

#include "core/commands/api/command.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/shell/completion.h"
#include "core/commands/api/key.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/host/clock.h"
#include "core/host/process_state.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/scripting/lisp/lisp_engine.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

// A second Delete confirms only when it comes less than this many milliseconds after the warning.
constexpr double kDeleteConfirmMs = 4000;
// From this many selected COGO points on, Delete asks before it erases.
constexpr size_t kManyPoints = 20;

void endPan(Editor& editor) {
    editor.mouseDrag.panMode = false;
    editor.print("PAN encerrado.");
}

void toggle(Editor& editor, bool& flag, const char* what, const char* on, const char* off) {
    flag = !flag;
    editor.print(std::string(what) + (flag ? on : off));
}

// Drops one whole character, not one byte: the loop pops the continuation bytes (10xxxxxx), the
// last line the lead byte. For the two bytes C3 A7 the loop takes A7 and the last line C3; an
// ASCII letter goes by the last line alone.
void removeLastUtf8(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// The line goes first because it may start a command or complete the step that queued answers wait
// behind; the pump then feeds those answers.
void submit(Editor& editor) {
    editor.enterLine();
    editor.pumpQueuedInputs();
}

// Tab after a typed distance at a point step with dynamic input: the line becomes a relative
// entry in the dynamic-input format. False when the line is not a bare distance.
bool completeDistance(Editor& editor) {
    std::string& line = editor.commandText;
    // A comma, semicolon or "<" shows that the line already holds more than a bare distance.
    if (!editor.dyn || !editor.dynComma || line.empty() || line.find_first_of(",;<") != std::string::npos) return false;
    std::string d = line[0] == '@' ? line.substr(1) : line;
    double value = 0;
    if (!parseNum(d, value)) return false;
    // keyDown calls this only at a point step of a running command, so activeCommand is set.
    const Command& command = *editor.activeCommand;
    // A typed 5 becomes "5," without a base point, "@5," for a rectangle, "5," in format 2, "@5<<"
    // in format 0 and "@5<" otherwise. A typed "@" is not doubled, since d leaves it out.
    if (!command.hasBase) {
        line += ",";
    } else if (command.name == "RETANGULO" || command.name == "RECTANG") {
        line = "@" + d + ",";
    } else if (editor.dynFormat == 2) {
        line += ",";
    } else if (editor.dynFormat == 0) {
        line = "@" + d + "<<";
    } else {
        line = "@" + d + "<";
    }
    return true;
}

// A press clears one outer layer at a time and returns: the active sheet view (only while no
// command runs), then a selected view, then PAN mode. With none of these left, the command,
// tracking, selection, typed line and queued answers go together.
void escapeSequence(Editor& editor) {
    if (editor.paperSpace.currentSheet >= 0) {
        if (editor.paperSpace.activeView != -2 && !editor.activeCommand) {
            editor.paperSpace.activeView = -2;
            editor.print("Vista desativada.");
            editor.markChanged(Change::Shown);
            return;
        }
        if (editor.paperSpace.selectedView >= 0 || editor.paperSpace.mainViewSelected) {
            editor.paperSpace.selectedView = -1;
            editor.paperSpace.mainViewSelected = false;
            editor.markChanged(Change::Shown);
            return;
        }
    }
    if (editor.mouseDrag.panMode) {
        editor.mouseDrag.panMode = false;
        editor.mouseDrag.panning = false;
        editor.print("PAN encerrado.");
        return;
    }
    if (editor.activeCommand) {
        const bool finished = finishActiveCommand(editor);
        // finished is true only when the finisher added entities; a command that had nothing to
        // keep is reported as cancelled.
        editor.print(finished ? "*Terminado (Esc)*" : "*Cancelado*");
        runDeferredCall(editor);
    }
    forgetTracking(editor);
    editor.selection.clear();
    editor.hoverId = 0;
    // A routine waiting for an answer is released here, because the queue and the line that could
    // have answered it are emptied next.
    if (editor.lisp.requestPending && lispGlue().busy(editor)) lispGlue().cancelPendingRequest(editor);
    editor.answerQueue.clear();
    editor.commandText.clear();
}

// A selected sheet view takes precedence over selected objects and is erased directly. Objects are
// erased by the command APAGAR, after a second press when surfaces or many points are among them.
void deleteSequence(Editor& editor) {
    // Both indices are checked against their vectors; one that is out of range lets the key fall
    // through to the object selection.
    if (editor.paperSpace.currentSheet >= 0 && editor.paperSpace.selectedView >= 0 &&
        size_t(editor.paperSpace.currentSheet) < editor.doc.sheets.size()) {
        std::vector<SheetView>& views = editor.doc.sheets[size_t(editor.paperSpace.currentSheet)].views;
        if (size_t(editor.paperSpace.selectedView) < views.size()) {
            SheetView& view = views[size_t(editor.paperSpace.selectedView)];
            if (view.displayLocked || view.frameLocked) {
                editor.warn("Vista travada: destrave antes de excluir.");
                return;
            }
            // The undo state must be pushed while the view still exists. The message also comes
            // before the erase, after which the reference would name the following view or none.
            editor.pushUndo();
            editor.print("Vista \"" + view.name + "\" excluida.");
            views.erase(views.begin() + editor.paperSpace.selectedView);
            editor.markChanged();
            // Left as it was, the index would now select the view that moved into the gap.
            editor.paperSpace.selectedView = -1;
            return;
        }
    }
    if (editor.selection.empty()) return;

    std::vector<std::string> warnings;
    std::string key;
    size_t points = 0;
    for (int32_t id : editor.selection) {
        for (const Surface& s : editor.doc.surfaces)
            if (s.id == id) warnings.push_back("superficie " + s.name);
        for (const CogoPoint& p : editor.doc.points)
            if (p.id == id) ++points;
        // The key spells out the selected ids, such as "12,40,", so a confirmation counts only for
        // the selection that was warned about.
        key += std::to_string(id) + ",";
    }
    if (points >= kManyPoints) warnings.push_back(std::to_string(points) + " pontos COGO");

    double now = steadyMs();
    // Suppose a surface is selected and Delete warns at 1000 ms. At 4500 ms the same key and a gap
    // of 3500 let APAGAR run; at 5000 ms the gap is 4000, no longer below the limit, so the
    // warning is given again and a new wait begins.
    if (warnings.empty() || (key == editor.pendingDeleteKey && now - editor.pendingDeleteMs < kDeleteConfirmMs)) {
        editor.pendingDeleteKey.clear();
        editor.runCommand("APAGAR");
        return;
    }
    editor.pendingDeleteKey = key;
    editor.pendingDeleteMs = now;
    std::string list;
    for (size_t i = 0; i < warnings.size(); ++i) list += (i ? ", " : "") + warnings[i];
    editor.print("Delete vai apagar " + list + ": pressione Delete de novo para confirmar (Esc cancela).");
}

// The clipboard keys, and undo and redo beside them.
struct ClipboardKeyRow {
    Key key;
    void (*run)(Editor&);
};
// The switch in keyDown sends its clipboard cases to clipboardKey, which looks them up here: a key
// added to one place needs its entry in the other, or it does nothing.
constexpr ClipboardKeyRow kClipboardKeys[] = {
    {Key::CtrlZ, [](Editor& e) { e.undo(); }},
    {Key::CtrlY, [](Editor& e) { e.redo(); }},
    {Key::CtrlC, [](Editor& e) { e.runCommand("COPIARCLIP"); }},
    {Key::CtrlShiftC, [](Editor& e) { e.runCommand("COPIABASE"); }},
    {Key::CtrlX, [](Editor& e) { e.runCommand("RECORTAR"); }},
    {Key::CtrlV, [](Editor& e) { e.runCommand("COLAR"); }},
    {Key::CtrlShiftV, [](Editor& e) { e.runCommand("COLARORIG"); }},
};

// Pressed inside a running command, such a key ends that command as Escape does and starts
// nothing: the command it would start asks for what comes next (the objects to copy or cut, the
// point to paste at) and would take the line the user types next, meant for something else, as
// its answer.
void clipboardKey(Editor& editor, Key key) {
    if (editor.activeCommand) {
        escapeSequence(editor);
        return;
    }
    for (const ClipboardKeyRow& row : kClipboardKeys)
        if (row.key == key) row.run(editor);
}

// The popup opens 20 to the right of and below the cursor, pulled back near the window's edges:
// with a window 1000 wide and the cursor at 900, x is min(770, 920) = 770. Its height counts 26
// for each option. The index it returns goes to pickOption, which reads the prompt again, so the
// options must be passed in prompt order.
void openOptionList(Editor& editor, const std::vector<std::string>& options) {
    double n = double(options.size());
    double x = std::min(editor.windowWidth - 230, editor.cursorScreen.x + 20);
    double y = std::min(editor.windowHeight - editor.layout.bottomBandHeight - 26 * n - 10, editor.cursorScreen.y + 20);
    editorHooks().openListPopup(
        editor, x, y, 220, options, [](Editor& e, int32_t index) { e.pickOption(index); }, -1);
}

} // namespace

void Editor::keyDown(Key key) {
    InputGuard guard(*this);
    // Must come before isKnownCommand looks at the line below, since that resolves it through the
    // user alias map.
    syncUserAliases(*this);

    if (key == Key::CtrlEnter) {
        if (editorHooks().dialogTextNewline(*this)) return;
        // When the hook does not take it, the key counts as Enter from here on, so the CtrlEnter
        // case of the switch has nothing to do.
        key = Key::Enter;
    }
    if (key == Key::CtrlK || key == Key::Ctrl0) {
        // An open dialog swallows both keys. Without one, CtrlK goes on to the hooks below and has
        // no action of its own in the switch.
        if (!dialogs.empty()) return;
        if (key == Key::Ctrl0) {
            editorHooks().toggleCleanScreen(*this);
            return;
        }
    }
    if (editorHooks().paletteKey(*this, key)) return;
    if (editorHooks().editKey(*this, key)) return;

    if (key == Key::Tab && activeCommand && activeCommand->kind == kStepPoint) {
        // With nothing typed and a snap found, Tab moves on to the next snap. Index and anchor are
        // set before updateSnap, which searches with them.
        if (commandText.empty() && snapEngine.kind != 0) {
            ++snapEngine.cycleIndex;
            snapEngine.cycleAnchor = cursorScreen;
            updateSnap();
            return;
        }
        // Tried before the completion list, which would otherwise be the next to take Tab.
        if (completeDistance(*this)) return;
    }

    // While candidates are offered, Up and Down walk through them and return, so the typed lines
    // are reached only when the list is empty.
    if (key == Key::Enter || key == Key::Space || key == Key::Tab || key == Key::Up || key == Key::Down) {
        std::vector<AliasEntry> list = commandCompletions(*this);
        if (!list.empty()) {
            int32_t n = int32_t(list.size());
            // The index may come from a longer list, built for an earlier text.
            if (completionIndex < 0 || completionIndex >= n) completionIndex = 0;
            const AliasEntry& chosen = list[size_t(completionIndex)];
            if (key == Key::Up || key == Key::Down) {
                // Adding n - 1 steps back without going negative: with 5 rows, Up at 0 gives 4 % 5
                // = 4, and Down at 4 gives 5 % 5 = 0.
                completionIndex = (completionIndex + (key == Key::Up ? n - 1 : 1)) % n;
                completionNavigated = true;
                return;
            }
            if (key == Key::Tab) {
                commandText = chosen.name;
                completionIndex = 0;
                completionNavigated = false;
                return;
            }
            if (chosen.kind == 2) {
                // Typed option text is submitted as it is unless the user walked the list; then
                // the option's first character is what the command receives.
                if (completionNavigated) commandText = chosen.key;
            } else if (completionNavigated || !isKnownCommand(commandText)) {
                // A text that already names a command is not replaced by the first row unless the
                // user navigated. This keeps user aliases working: isKnownCommand resolves them,
                // while the completion list searches only the catalog's aliases.
                commandText = chosen.name;
            }
            completionIndex = 0;
            completionNavigated = false;
        }
    }

    switch (key) {
    case Key::Enter:
        if (activeCommand) {
            if (mouseDrag.panMode && commandText.empty()) endPan(*this);
            else submit(*this);
        } else if (commandText.empty()) {
            // With a view selected on a sheet, an empty Enter opens its dialog instead of
            // repeating the last command.
            if (paperSpace.currentSheet >= 0 && paperSpace.selectedView >= 0) {
                editorHooks().openViewDialog(*this, paperSpace.currentSheet, paperSpace.selectedView);
                return;
            }
            if (mouseDrag.panMode) endPan(*this);
            else submit(*this);
        } else {
            submit(*this);
        }
        break;
    case Key::Esc: escapeSequence(*this); break;
    case Key::Backspace:
        removeLastUtf8(commandText);
        // The text has changed, so the choice made in the old list no longer holds.
        completionIndex = 0;
        completionNavigated = false;
        break;
    case Key::Delete:
        if (!activeCommand) deleteSequence(*this);
        break;
    case Key::Space:
        if (mouseDrag.panMode && commandText.empty()) endPan(*this);
        else submit(*this);
        break;
    case Key::Tab: break;
    case Key::Up:
        if (!typedLines.empty()) {
            // -1 means that no earlier line is being shown. With three typed lines, repeated Up
            // gives 2, 1, 0 and then stays at 0, the oldest.
            typedLineCursor = typedLineCursor == -1 ? int32_t(typedLines.size()) - 1 : std::max(0, typedLineCursor - 1);
            commandText = typedLines[size_t(typedLineCursor)];
        }
        break;
    case Key::Down:
        // Only an empty line at a prompt, with no earlier line shown, opens the option popup;
        // otherwise Down moves towards the newest line.
        if (dyn && activeCommand && commandText.empty() && typedLineCursor == -1) {
            std::vector<std::string> options = promptOptions(*this);
            if (!options.empty()) openOptionList(*this, options);
        } else if (typedLineCursor != -1) {
            ++typedLineCursor;
            if (typedLineCursor >= int32_t(typedLines.size())) {
                // Going past the newest line returns to an empty line and ends the walk.
                typedLineCursor = -1;
                commandText.clear();
            } else {
                commandText = typedLines[size_t(typedLineCursor)];
            }
        }
        break;
    case Key::F1: runCommand("AJUDA"); break;
    case Key::F2: toggleCommandRows(); break;
    case Key::F3:
        toggle(*this, osnap, "<OSNAP ", "ligado>", "desligado>");
        saveSettings();
        break;
    case Key::F7:
        toggle(*this, grid, "<GRADE ", "ligada>", "desligada>");
        saveSettings();
        break;
    case Key::F8:
        toggle(*this, ortho, "<ORTO ", "ligado>", "desligado>");
        // Ortho and polar exclude each other: switching one on switches the other off, before the
        // settings are saved so that both states are stored.
        if (ortho) polar = false;
        saveSettings();
        break;
    case Key::F9:
        toggle(*this, snap, "<SNAP ", "ligado>", "desligado>");
        saveSettings();
        break;
    case Key::F10:
        toggle(*this, polar, "<POLAR ", "ligado>", "desligado>");
        if (polar) ortho = false;
        saveSettings();
        break;
    case Key::F11:
        toggle(*this, otrack2, "<RASTREAMENTO ", "ligado>", "desligado>");
        saveSettings();
        break;
    case Key::F12:
        toggle(*this, dyn, "<ENTRADA DINAMICA ", "ligada>", "desligada>");
        saveSettings();
        break;
    case Key::CtrlZ:
    case Key::CtrlY:
    case Key::CtrlC:
    case Key::CtrlShiftC:
    case Key::CtrlX:
    case Key::CtrlV:
    case Key::CtrlShiftV: clipboardKey(*this, key); break;
    case Key::CtrlS: runCommand("SALVAR"); break;
    case Key::CtrlO: runCommand("ABRIR"); break;
    case Key::CtrlN: runCommand("NOVO"); break;
    case Key::CtrlA: selectAllVisible(); break;
    case Key::CtrlTab:
        if (tabStrip.tabs.size() > 1)
            editorHooks().switchTab(*this, int32_t((size_t(tabStrip.current) + 1) % tabStrip.tabs.size()));
        break;
    case Key::CtrlP:
        if (!activeCommand) editorHooks().openPlotDialog(*this);
        break;
    case Key::CtrlEnter:
    case Key::CtrlK:
    case Key::Ctrl0: break;
    }
    // The key may have changed a mode, the step or the line, so the snap is worked out again.
    // Branches that returned earlier skip this.
    updateSnap();
}

void Editor::charTyped(uint32_t c) {
    InputGuard guard(*this);
    if (editorHooks().paletteTypeChar(*this, c) || editorHooks().dialogChar(*this, c)) return;
    completionIndex = 0;
    completionNavigated = false;
    if (c < 32 || c == 127) return;
    if (c == 32) {
        // A blank is kept as text only in a text step or in a line that begins with "("; elsewhere
        // it submits the line, as the Space key does.
        bool textStep = activeCommand && activeCommand->kind == kStepText;
        if (textStep || (!commandText.empty() && commandText[0] == '(')) commandText += ' ';
        else keyDown(Key::Space);
        return;
    }
    appendUtf8(commandText, c);
}

void Editor::applyCompletionRow(int32_t row) {
    std::vector<AliasEntry> list = commandCompletions(*this);
    // The list is built anew here, so a row taken from an older, longer list is refused.
    if (row < 0 || size_t(row) >= list.size()) return;
    const AliasEntry& entry = list[size_t(row)];
    commandText = entry.kind == 2 ? entry.key : entry.name;
    completionIndex = 0;
    completionNavigated = false;
    // With the navigated flag cleared, Enter finds a known name or an option's key in the line and
    // submits it unchanged.
    keyDown(Key::Enter);
}

void Editor::setCommandRows(int32_t rows, bool save) {
    int32_t before = cmdRows;
    cmdRows = std::clamp(rows, 1, 20);
    fitCommandRows();
    // Compared after clamping and fitting, so a request that ends at the old count neither redraws
    // nor saves.
    if (cmdRows == before) return;
    markChanged(Change::Shown);
    if (save) saveSettings();
}

void Editor::toggleCommandRows() {
    // Expands only from a low band of at most 6 rows, otherwise goes back to 3. With
    // cmdRowsExpanded at 12 and room for it, 3 goes to 12 and 12 to 3, while a band the user set
    // to 8 goes to 3.
    if (cmdRows < cmdRowsExpanded && cmdRows <= 6) {
        setCommandRows(cmdRowsExpanded, true);
        return;
    }
    int32_t before = cmdRows;
    cmdRows = 3;
    fitCommandRows();
    if (cmdRows == before) return;
    markChanged(Change::Shown);
    saveSettings();
}

} // namespace kz
