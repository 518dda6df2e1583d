/*
 * Runs commands and feeds them their answers. runCommand resolves a line into a name and
 * arguments, ends the command in progress, starts the new one and enters its arguments; enterLine
 * turns text into an Input that suits the current step, and deliverInput hands it over.
 * afterCommandStep then retires a finished command, runs deferred work and answers a waiting Lisp
 * request. commandDepth counts the calls into commands on the stack: while it is above zero, an
 * ended command is parked in retiredCommands, not destroyed. Queued answers come in through
 * enterLine as well.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/commands/api/command.h"
#include "core/commands/api/command_catalog.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/commands/api/make_command.h"
#include "core/commands/api/snap_state.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/snap/snap.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/shell/completion.h"
#include "core/document/view/background/surface_parts_aside.h"
#include "core/document/model/block_insert.h"
#include "core/document/editor/editor.h"
#include "core/host/host.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/scripting/lisp/lisp_engine.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

constexpr size_t kRecentCommands = 12;
constexpr const char* kNumberOutOfRange = "Numero fora do intervalo: ";
constexpr const char* kPointOutOfRange = "Coordenada fora do intervalo: ";

// Restores a flag when the scope ends, however it ends.
struct FlagRestore {
    bool& flag;
    bool saved;
    FlagRestore(bool& f, bool value) : flag(f), saved(f) { flag = value; }
    ~FlagRestore() { flag = saved; }
    FlagRestore(const FlagRestore&) = delete;
    FlagRestore& operator=(const FlagRestore&) = delete;
};

// Holds commandDepth raised for one scope. The destructor lowers it on an exception too; a count
// left too high would keep retired commands from being freed.
struct DepthCount {
    int32_t& depth;
    explicit DepthCount(int32_t& d) : depth(d) { ++depth; }
    ~DepthCount() { --depth; }
    DepthCount(const DepthCount&) = delete;
    DepthCount& operator=(const DepthCount&) = delete;
};

// The pieces of an argument text cut at every single blank; two blanks give an empty piece.
std::vector<std::string> splitArguments(const std::string& args) {
    // "A  B" gives "A", "" and "B"; the empty piece, entered as a line, answers a step with Enter.
    // An empty text still gives one empty piece.
    std::vector<std::string> pieces;
    size_t i = 0;
    for (;;) {
        size_t j = args.find(' ', i);
        pieces.push_back(args.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return pieces;
}

std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

// The commands that, while a view of the shown sheet is active, frame that view instead of
// leaving paper space (REGEN has no catalog row, so this is a table of its own).
struct ActiveViewRow {
    std::string_view name;
    bool needsArguments; // only with something typed after the name
    // Asked for when nothing follows the name, so that a blank typed after it (which submits the
    // line) leads to the answer; empty: the command acts at once.
    std::string_view prompt;
};
constexpr ActiveViewRow kActiveViewCommands[] = {
    {"ZOOM", false, "ZOOM na vista ativa [Extensao/Selecao] ou fator (2, 0.5) ou escala (1:500) <Extensao>"},
    {"PAN", false, {}},
    {"REGEN", false, {}},
    {"VPESCALA", true, {}},
};

const ActiveViewRow* activeViewRow(const std::string& name, bool hasArguments) {
    // Null means either that the name is not in the table or that its row needs arguments and got
    // none: VPESCALA typed alone is handled like a command outside the table.
    for (const ActiveViewRow& row : kActiveViewCommands)
        if (row.name == name) return hasArguments || !row.needsArguments ? &row : nullptr;
    return nullptr;
}

// The prompt of an active-view command typed without its argument: the answer (Enter for none)
// is that argument.
std::unique_ptr<Command> activeViewPrompt(const ActiveViewRow& row) {
    auto c = std::make_unique<W>();
    const std::string name(row.name);
    c->addStep(
        kStepText, [prompt = std::string(row.prompt)] { return prompt; },
        [name](Editor& e, const Input& in) -> int32_t {
            // Enter becomes an empty argument; a typed answer is trimmed and upper-cased, as
            // runCommand does with arguments given on the line.
            e.activeViewCommand(name, in.kind == kInputText ? upperAscii(trim(in.text)) : std::string());
            return kFinish;
        });
    return c;
}

} // namespace

void forgetTracking(Editor& editor) {
    editor.snapEngine.trackingKind = 0;
    editor.snapEngine.trackedPoints.clear();
    editor.snapEngine.trackedIds.clear();
    editor.snapEngine.trackedIndices.clear();
    clearSnapHover(editor);
}

void dropActiveCommand(Editor& editor) {
    if (!editor.activeCommand) return;
    // Moved out of the Editor before cancel is called, so that cancel finds no active command and
    // a nested drop returns at once.
    std::unique_ptr<Command> command = std::move(editor.activeCommand);
    command->cancel(editor);
    // At depth 0 the object is destroyed when this function returns. Deeper, one of its own
    // methods may still be running, so it is parked.
    if (editor.commandDepth > 0) editor.retiredCommands.push_back(std::move(command));
}

bool finishActiveCommand(Editor& editor) {
    if (!editor.activeCommand) return false;
    bool finished = false;
    if (editor.activeCommand->onEsc) {
        const size_t before = editor.doc.entities.size();
        // A copy is called, so a finisher that replaces or clears onEsc does not destroy the
        // function it is running in.
        std::function<void(Editor&)> finisher = editor.activeCommand->onEsc;
        // With the depth raised, a command dropped from inside the finisher is parked instead of
        // freed under the running call.
        ++editor.commandDepth;
        finisher(editor);
        --editor.commandDepth;
        // Counts drawing entities only: a finisher that merely changes existing ones returns
        // false.
        finished = editor.doc.entities.size() > before;
    }
    dropActiveCommand(editor);
    if (editor.commandDepth == 0) editor.retiredCommands.clear();
    return finished;
}

void runDeferredCall(Editor& editor) {
    if (!editor.deferredCall) return;
    std::function<void()> call = std::move(editor.deferredCall);
    // A moved-from std::function may still hold something, so it is emptied explicitly. Doing so
    // before the call keeps a new deferred call that is set from inside it.
    editor.deferredCall = nullptr;
    call();
}

bool isFormCommand(const std::string& name) { return commandHasTrait(name, kHasQuickForm); }

bool isKnownCommand(const std::string& text) {
    std::string t = upperAscii(trim(text));
    if (!t.empty() && t[0] == '-') t.erase(0, 1);
    if (t.empty()) return false;
    // A user alias may carry arguments, so only the first word is looked up: with ZE=ZOOM E, "ZE"
    // resolves to "ZOOM E" and ZOOM is tested.
    std::string name = firstWord(resolveAlias(t));
    if (findCatalogRow(name)) return true;
    // Routine names are asked of an editor; without a current one the catalog alone decides.
    if (!processState().currentEditor) return false;
    std::vector<std::string> routines = lispGlue().commandNames(*processState().currentEditor);
    return std::find(routines.begin(), routines.end(), name) != routines.end();
}

void syncUserAliases(const Editor& editor) {
    // This runs on every key and command, but the text is parsed again only when it differs from
    // the one last set.
    if (editor.aliases != userAliasesText()) setUserAliases(editor.aliases);
}

bool Editor::dialogsAllowed() const { return host != nullptr && !commandLineOnly && !lispGlue().busy(*this); }

// dialogsAllowed comes first because it establishes that host is not null.
bool Editor::fileDialogsAvailable() const { return dialogsAllowed() && host->hasFileDialogs(); }

size_t Editor::selectAllVisible() {
    // Ids must be assigned first, as an object whose id is 0 is passed over below.
    doc.assignIds();
    size_t taken = 0;
    auto take = [&](int32_t id) {
        if (id == 0) return;
        selection.insert(id);
        ++taken;
    };
    for (const Entity& e : std::as_const(doc.entities))
        if (doc.isVisible(e)) take(e.id);
    for (const CogoPoint& p : doc.points) take(p.id);
    for (const Surface& s : doc.surfaces) take(s.id);
    for (const Alignment& a : doc.alignments) take(a.id);
    markChanged(Change::Display);
    return taken;
}

void Editor::submitLine(const std::string& text) {
    commandText = text;
    enterLine();
}

void Editor::enterLine() {
    std::string text = trim(commandText);
    // The line is taken out before anything runs, because a command started below enters its own
    // arguments through commandText.
    commandText.clear();
    typedLineCursor = -1;
    if (!text.empty() && (typedLines.empty() || typedLines.back() != text)) typedLines.push_back(text);

    if (text.empty() && !activeCommand) {
        if (lastCommand.empty()) return;
        // runCommand assigns lastCommand while it still reads the line it was given, so it gets a
        // copy.
        std::string again = lastCommand;
        echoTyped("Comando: ", again);
        runCommand(again);
        return;
    }

    if (!text.empty() && text[0] == '(') {
        if (!activeCommand) {
            echoTyped("Comando: ", text);
            lispEval(text);
            return;
        }
        echoTyped(activeCommand->prompt + ": ", text);
        LispAnswer value;
        // Evaluating the expression may itself end the command, so activeCommand is tested again
        // before use. If the evaluation fails, the step goes on waiting.
        if (!lispGlue().evaluateAnswer(*this, text, value) || !activeCommand) return;
        Input answer;
        Vec2 typed;
        if (value.isPoint && !inCoordinateRange(value.point)) {
            echoTyped(kPointOutOfRange, text, LineKind::Warning);
            return;
        }
        if (activeCommand->kind == kStepPoint && value.isPoint) {
            answer.kind = kInputPoint;
            answer.point = value.point;
        } else if (activeCommand->kind == kStepPoint && value.isNumber && !activeCommand->textOnly &&
                   !activeCommand->acceptsNumber && parsePoint(value.text, typed, activeCommand.get())) {
            // A number given at a point step is read by parsePoint as if it had been typed, unless
            // the step takes text or numbers itself.
            if (!inCoordinateRange(typed)) {
                echoTyped(kPointOutOfRange, text, LineKind::Warning);
                return;
            }
            answer.kind = kInputPoint;
            answer.point = typed;
        } else {
            // An expression with an empty value answers the step as Enter does.
            answer.kind = value.text.empty() ? kInputEnter : kInputText;
            answer.text = value.text;
        }
        deliverInput(answer);
        return;
    }

    if (!activeCommand) {
        echoTyped("Comando: ", text);
        runCommand(text);
        return;
    }

    echoTyped(activeCommand->prompt + ": ", text);
    Command& command = *activeCommand;
    // A number too large for a double, or beyond the program's range, is no coordinate, distance
    // or value: said so, the step waits.
    if (((command.kind == kStepPoint && !command.textOnly) || command.kind == kStepNumber) &&
        hasOverflowingNumber(text, kCoordinateLimit)) {
        echoTyped(kNumberOutOfRange, text, LineKind::Warning);
        return;
    }
    Input answer;
    double number = 0;
    if (text.empty()) {
        // A selection step has an Enter of its own kind, so that its command can tell the end of
        // selecting from an ordinary empty answer.
        answer.kind = command.kind == kStepSelect ? kInputSelectEnter : kInputEnter;
    } else if (command.kind == kStepPoint) {
        Vec2 point;
        // Tested before parsePoint: at a step that accepts numbers, a bare number must reach the
        // command as text and not become a point.
        if (command.textOnly || (command.acceptsNumber && parseNum(text, number))) {
            answer.kind = kInputText;
            answer.text = text;
        } else if (parsePoint(text, point, &command)) {
            // Each number within range, the point reached from a far base may still not be.
            if (!inCoordinateRange(point)) {
                echoTyped(kPointOutOfRange, text, LineKind::Warning);
                return;
            }
            answer.kind = kInputPoint;
            answer.point = point;
        } else {
            // Neither a number nor a point, so it may be an option word; the command judges it.
            answer.kind = kInputText;
            answer.text = text;
        }
    } else if (command.kind == kStepSelect) {
        std::string word = upperAscii(text);
        // Selecting everything does not answer the step: it stays open for further picks until an
        // Enter ends it.
        if (word == "T" || word == "TODOS" || word == "ALL") {
            print(std::to_string(selectAllVisible()) + " encontrado(s)");
            return;
        }
        answer.kind = kInputText;
        answer.text = text;
    } else {
        answer.kind = kInputText;
        answer.text = text;
    }
    deliverInput(answer);
}

void Editor::runCommand(const std::string& line) {
    // No command sees a surface just opened without its border and contours.
    finishSurfaceParts(*this);
    markChanged(Change::Display);
    makeCurrent();
    syncUserAliases(*this);

    // Only the command word is upper-cased: arguments (texts, layer names, paths) keep their case.
    std::string t = trim(line);
    size_t blank = t.find(' ');
    std::string args = blank == std::string::npos ? std::string() : trim(t.substr(blank + 1));
    // A user alias may carry arguments of its own: those come before the typed ones.
    auto resolve = [&args](const std::string& word) {
        // With the user alias ZE=ZOOM E, a typed "ZE 2" resolves to "ZOOM E": the name becomes
        // ZOOM and args changes from "2" to "E 2". The name is resolved once more because an alias
        // that points to another user alias comes back as written.
        std::string name = resolveAlias(word);
        size_t b = name.find(' ');
        if (b == std::string::npos) return name;
        std::string aliasArgs = trim(name.substr(b + 1));
        args = args.empty() ? aliasArgs : aliasArgs + " " + args;
        return resolveAlias(name.substr(0, b));
    };
    std::string name = resolve(upperAscii(t.substr(0, blank)));

    if (inBlockEditor() && (name == "SALVAR" || name == "SALVARCOMO")) name = "SALVARBLOCO";

    bool dash = false;
    if (!name.empty() && name[0] == '-') {
        dash = true;
        // "-L" was first looked up whole; the word behind the dash is now resolved by itself, so
        // aliases work there too.
        name = resolve(name.substr(1));
    }
    if (!name.empty() && name != "BUSCARCOMANDO" && name != "U" && name != "REFAZER" && isKnownCommand(name)) {
        // Removing the name before inserting it moves a repeated command to the front instead of
        // listing it twice.
        recentCommands.erase(std::remove(recentCommands.begin(), recentCommands.end(), name), recentCommands.end());
        recentCommands.insert(recentCommands.begin(), name);
        if (recentCommands.size() > kRecentCommands) recentCommands.resize(kRecentCommands);
    }
    // A command started inside another (a ribbon button, a routine's next command) ends that one
    // as Escape does, so that what it made so far stays in the drawing.
    if (activeCommand) {
        finishActiveCommand(*this);
        // Run before the new command starts, so that work left by the ended one does not fall into
        // the middle of it.
        runDeferredCall(*this);
    }

    if (paperSpace.currentSheet >= 0) {
        // An activeView of -2 means that no view of the sheet is active.
        const ActiveViewRow* row = paperSpace.activeView != -2 ? activeViewRow(name, !args.empty()) : nullptr;
        // With its argument given, or none to ask for, the command acts on the view directly and
        // no Command object is created.
        if (row && (row->prompt.empty() || !args.empty())) {
            lastCommand = name;
            activeViewCommand(name, upperAscii(args));
            return;
        }
        if (row) {
            lastCommand = name;
            std::unique_ptr<Command> asking = activeViewPrompt(*row);
            asking->name = name;
            Command* started = asking.get();
            activeCommand = std::move(asking);
            {
                // The count must drop again before afterCommandStep, which frees retired commands
                // only at depth 0.
                DepthCount depth(commandDepth);
                started->start(*this);
            }
            afterCommandStep();
            return;
        }
        // A command without this trait works on the model: through vpMax when a view is active,
        // otherwise by leaving the sheet.
        if (!commandHasTrait(name, kRunsOnSheet)) {
            if (paperSpace.activeView != -2) {
                vpMax(paperSpace.activeView);
                print("Comando " + name + " no modelo, dentro da area da vista (VPMIN volta para a folha).");
            } else {
                enterSpace(-1);
            }
        }
    }

    // A dash, a command-line-only run or a busy Lisp routine keeps the command to its typed steps.
    // So does the hook when it returns false.
    if (!dash && dialogsAllowed() && commandHasTrait(name, kHasDialog | kHasQuickForm) &&
        editorHooks().openCommandDialog(*this, name)) {
        lastCommand = name;
        return;
    }

    Command* started = nullptr;
    {
        // Covers building and starting the command, including commands started from within; a flag
        // that was already set stays set without a dash. The old value returns at the end of the
        // scope.
        FlagRestore lineOnly(commandLineOnly, dash || commandLineOnly);
        if (std::unique_ptr<Command> built = editorHooks().makeCommand(name)) {
            if (commandHasTrait(name, kShowsCoords)) built->showCoords = true;
            lastCommand = name;
            // A command that came up in the meantime, for example from the deferred call, is
            // cancelled properly instead of being overwritten.
            if (activeCommand) dropActiveCommand(*this);
            built->name = name;
            // Kept to recognise this command later: start may end it or put another in its place.
            started = built.get();
            activeCommand = std::move(built);
            DepthCount depth(commandDepth);
            started->start(*this);
        }
    }
    if (!started) {
        // Lisp routines are tried last, so a built-in command wins over a routine of the same
        // name.
        if (!lispRunCommand(name)) warn("Comando desconhecido: \"" + name + "\". Digite AJUDA.");
        return;
    }
    afterCommandStep();
    if (args.empty()) return;
    for (const std::string& piece : splitArguments(args)) {
        // Once the started command has ended or been replaced, the remaining pieces are dropped;
        // entered without a command, they would be run as commands themselves. started is only
        // compared here, never followed, as the object may be gone.
        if (activeCommand.get() != started) break;
        commandText = piece;
        enterLine();
    }
}

void Editor::deliverInput(const Input& answer) {
    if (!activeCommand) return;
    makeCurrent();
    if (answer.kind == kInputPoint) forgetTracking(*this);
    {
        // While input runs, a command that ends is parked, so the object whose method is on the
        // stack stays alive.
        DepthCount depth(commandDepth);
        activeCommand->input(*this, answer);
    }
    afterCommandStep();
}

void Editor::afterCommandStep() {
    if (activeCommand && activeCommand->done) {
        std::unique_ptr<Command> finished = std::move(activeCommand);
        // Reached from a nested call, the finished command has to wait; the outermost call clears
        // the list once the depth is back to 0.
        if (commandDepth > 0) retiredCommands.push_back(std::move(finished));
    }
    if (commandDepth == 0) retiredCommands.clear();
    if (!activeCommand) {
        refreshPointTables(*this);
        if (!activeCommand) forgetTracking(*this);
    }
    markChanged(Change::Display);
    stabilityAlert();
    // Only one of the two happens in a step: while a deferred call is waiting, the Lisp request is
    // not answered here.
    if (deferredCall) {
        runDeferredCall(*this);
    } else if (lisp.requestPending && lispGlue().busy(*this)) {
        lispGlue().answerPendingRequest(*this);
    }
    updateSnap();
}

namespace {

// Runs a stage through `run` and names it, while it runs, as the command the user ran: the one
// running now as the user sees it, else the one last started. The stage is no command of the
// user's: the recent list stays as it was, and an empty line repeats the user's command.
void runAsStage(Editor& editor, const std::function<void()>& run) {
    // Names and list are saved before run, since runCommand overwrites both lastCommand and
    // recentCommands.
    const std::string shown = editor.runningCommandName();
    const std::string ran = shown.empty() ? editor.lastCommand : shown;
    const std::vector<std::string> recent = editor.recentCommands;
    run();
    if (ran.empty()) return;
    editor.recentCommands = recent;
    // Suppose the user runs A, and A runs B as a stage: lastCommand has become B by now. B is then
    // shown as A, and lastCommand is set back to A. Without an active stage there is nothing to
    // rename.
    Command* stage = editor.activeCommand.get();
    if (!stage || stage->name == ran) return;
    stage->shownName = ran;
    if (editor.lastCommand == stage->name) editor.lastCommand = ran;
}

} // namespace

void Editor::runStage(const std::string& line) {
    runAsStage(*this, [this, &line] { runCommand(line); });
}

void Editor::runStageWith(const std::string& name, const std::vector<std::string>& answers) {
    runAsStage(*this, [this, &name, &answers] { runCommandWith(name, answers, false); });
}

void Editor::runCommandWith(const std::string& name, const std::vector<std::string>& answers, bool waitForClick) {
    // Replaces answers left from an earlier run, and does so before the command starts. With
    // waitForClick they stay queued until the queue is next pumped.
    answerQueue.assign(answers.begin(), answers.end());
    print("Comando: " + name);
    runCommand(name);
    if (!waitForClick) {
        pumpQueuedInputs();
    } else if (activeCommand) {
        print("(valores da janela serao aplicados apos o primeiro clique)");
    }
}

void Editor::pumpQueuedInputs() {
    for (;;) {
        if (!activeCommand) {
            // Answers left over when the command ends are discarded, so that they are not entered
            // as commands.
            answerQueue.clear();
            return;
        }
        if (answerQueue.empty()) return;
        // A pick step is not answered from the queue; the answers wait until it is over.
        if (activeCommand->kind == kStepPick) return;
        // At a selection step the user selects first; only an Enter goes on by itself.
        if (activeCommand->kind == kStepSelect && !answerQueue.front().empty()) return;
        // Taken off the queue before it is entered, since the line may lead to a command that
        // refills or clears the queue. Each pass uses up one answer.
        commandText = std::move(answerQueue.front());
        answerQueue.pop_front();
        enterLine();
    }
}

void Editor::cancelCommand() {
    if (activeCommand) {
        if (commandDepth > 0) {
            // Called from inside a command, this only marks it; afterCommandStep takes it out when
            // the call returns.
            activeCommand->done = true;
        } else {
            dropActiveCommand(*this);
        }
    }
    // A nested cancel leaves the queue and the line to the calls still in progress.
    if (commandDepth == 0) {
        answerQueue.clear();
        commandText.clear();
    }
}

void Editor::pickOption(int32_t index) {
    std::vector<std::string> options = promptOptions(*this);
    if (index < 0 || size_t(index) >= options.size()) return;
    const std::string& option = options[size_t(index)];
    // The capitals of an option are its short form: "Extensao" is entered as "E" and "SEgundo" as
    // "SE". An option without capitals is entered whole.
    std::string letters;
    for (char c : option)
        if (c >= 'A' && c <= 'Z') letters += c;
    commandText = letters.empty() ? option : letters;
    enterLine();
}

} // namespace kz
