// The assistant's commands: PYTHON runs a script file through the bridge; ASSISTENTE, where the
// window cannot open its dialog, takes the request on the command line.
#include "core/scripting/assistant/assistant_commands.h"

#include <string>
#include <utility>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/scripting/assistant/assistant_state.h"
#include "core/scripting/assistant/python_bridge.h"

namespace kz {

namespace {

constexpr size_t kMaxScriptBytes = 16u << 20;

// The file's code is run once the command is gone, so that its lines start with no command active.
bool runScriptFile(Editor& editor, const std::string& path) {
    std::string code, error;
    if (!readWholeFile(path, code, error, kMaxScriptBytes)) {
        editor.warn("Arquivo nao encontrado.");
        return false;
    }
    Editor* ed = &editor;
    editor.deferredCall = [ed, code = std::move(code)] { runPythonBridge(*ed, code); };
    return true;
}

std::unique_ptr<Command> cPython() {
    struct C : W {
        std::string path;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor& e) {
        // A script or a routine drives the program: no file dialog then (dialogsAllowed is false).
        if (!e.host || !e.dialogsAllowed()) return true;
        self->path = e.host->openFileDialog("Executar script Python", "Python (*.py)|*.py|Todos (*.*)|*.*");
        if (self->path.empty()) return !e.host->hasFileDialogs();
        runScriptFile(e, self->path);
        return false;
    };
    c->addTextLine("Arquivo .py", &c->path, [self](Editor& e) {
        runScriptFile(e, self->path);
        return kFinish;
    });
    return c;
}

std::unique_ptr<Command> cAssistant() {
    struct C : W {
        std::string request;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addTextLine("Pedido para a IA (a macro LISP aparece no assistente)", &c->request, [self](Editor& e) {
        AssistantState& a = *e.assistant;
        a.request = self->request;
        a.language = 0;
        if (a.request.empty()) a.say("Escreva o pedido.");
        else e.aiStart();
        e.print(a.status, a.statusKind);
        return kFinish;
    });
    return c;
}

const CommandRow kAssistantCommands[] = {
    {"ASSISTENTE", cAssistant},
    {"PYTHON", cPython},
};

} // namespace

std::unique_ptr<Command> makeAssistantTool(const std::string& name) {
    return buildFromTable(kAssistantCommands, name);
}

} // namespace kz
