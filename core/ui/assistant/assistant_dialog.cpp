// The AI assistant's window: the request and language, the buttons and the code panel drawn in its
// custom area, the provider settings, and what each button does.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/paint/painter.h"
#include "core/scripting/assistant/ai_request.h"
#include "core/scripting/assistant/assistant_state.h"
#include "core/scripting/assistant/python_bridge.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

// A label's position is the value kept in aiProvider, and the settings' onOk finds it again by
// comparing whole texts, so the order must stay and no two labels may be equal.
const char* const kProviderLabels[] = {"Claude (Anthropic)", "Compativel com OpenAI (OpenAI, Groq, OpenRouter...)",
                                       "Ollama local (gratuito, sem internet)"};
// The position is the assistant's language number, 0 or 1; languageOf tells them apart by the
// leading "Python", so that start must stay.
const char* const kLanguageLabels[] = {"LISP (roda dentro do programa)", "Python (usa o Python instalado)"};

// `last` is one past the final label, as std::end gives it.
std::vector<std::string> labels(const char* const* first, const char* const* last) { return {first, last}; }

// Opaque colour with red in the high byte: rgb(20, 23, 28) is 0xFF14171C. Parts must lie in 0 to
// 255, or they spill into their neighbours.
uint32_t rgb(int r, int g, int b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

// rfind from position 0 tests the start of the text only; anything else counts as LISP.
int32_t languageOf(const std::string& value) { return value.rfind("Python", 0) == 0 ? 1 : 0; }

// The code and the routine it defines and runs are one run of the assistant: one undo step for
// all they draw, whatever the code draws as it is read.
void runLisp(Editor& ed, const std::string& code) {
    // Lives to the end of the function, so it spans both the evaluation and the command started
    // after it.
    RunCheckpoint step(ed, RunCheckpoint::InnerSteps::Routine);
    // The names known before the evaluation are what new ones are told from; the list must be
    // taken before lispEval.
    const std::vector<std::string> before = lispCommandNames(ed);
    ed.lispEval(code);
    std::vector<std::string> added;
    for (const std::string& name : lispCommandNames(ed))
        if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
    // One new name leaves no doubt about what to run; with several the user picks from the printed
    // list, and with none nothing is started.
    if (added.size() == 1) {
        ed.print("Rotina " + added[0] + " criada pela IA - executando. Para repetir, digite " + added[0] + ".");
        ed.runCommand(added[0]);
    } else if (added.size() > 1) {
        std::string names;
        for (const std::string& n : added) names += (names.empty() ? "" : ", ") + n;
        ed.print("Rotinas criadas pela IA: " + names + ". Digite o nome para executar.");
    }
}

} // namespace

// Fills a new window from the AssistantState, which outlives it, so the last request, language,
// code and status come back at each opening. onOk reads the fields by index, so they must be
// pushed in the order request, language.
void Editor::openAssistant() {
    AssistantState& a = *assistant;
    auto d = std::make_unique<Dialog>();
    d->title = "Assistente de IA - macros";
    d->command = "ASSISTENTE";
    d->width = 760;
    d->subtitle = "Descreva o que a macro deve fazer. A IA escreve o codigo; voce confere e executa.";
    d->fields.push_back(textField("Pedido", a.request,
                                  "Ex.: criar um comando que numera os pontos selecionados e escreve a cota ao lado"));
    d->fields.push_back(choiceField("Linguagem", labels(std::begin(kLanguageLabels), std::end(kLanguageLabels)),
                                    kLanguageLabels[a.language == 1 ? 1 : 0]));
    d->okLabel = "Gerar";
    d->panelHeight = 330;
    d->panel = [](Editor& ed, Painter& p, Dialog& dialog, double x, double y, double w, double h, bool interactive) {
        ed.drawAssistantArea(p, dialog, x, y, w, h, interactive);
    };
    d->onOk = [](Editor& ed, Dialog& dialog) {
        // The fields go into the state before aiStart is called, and the window opened at the end
        // is filled from that same state, also when the request was empty.
        AssistantState& s = *ed.assistant;
        s.request = dialog.fields[0].value;
        s.language = languageOf(dialog.fields[1].value);
        if (!s.request.empty()) ed.aiStart();
        else s.say("Escreva o pedido.");
        ed.openAssistant();
    };
    pushDialog(std::move(d));
}

void Editor::openAiSettings() {
    auto d = std::make_unique<Dialog>();
    d->title = "Configurar a IA";
    d->command = "ASSISTENTE";
    d->width = 640;
    d->subtitle = "A chave fica gravada so neste computador (config.ini). O pedido e a lista de comandos sao "
                  "enviados ao provedor escolhido.";
    // The clamp keeps the label index valid whatever number aiProvider holds: 7 would show the
    // last label.
    d->fields.push_back(choiceField("Provedor", labels(std::begin(kProviderLabels), std::end(kProviderLabels)),
                                    kProviderLabels[std::clamp(aiProvider, 0, 2)]));
    DialogField key = textField(
        "Chave da API", aiKey, "Claude: console.anthropic.com  |  OpenAI: platform.openai.com  |  Ollama: deixe vazio");
    key.masked = true; // a key is never shown on screen
    d->fields.push_back(key);
    d->fields.push_back(textField("Modelo (vazio = padrao)", aiModel,
                                  "Claude: claude-sonnet-5-5 (veja os nomes em docs.anthropic.com > Models)  |  "
                                  "Ollama: qwen2.5-coder, llama3.1..."));
    d->fields.push_back(
        textField("Endereco (vazio = padrao do provedor)", aiUrl, "Ex.: http://127.0.0.1:11434/v1/chat/completions"));
    // The indexes 0 to 3 follow the order the fields were pushed in. All four values are set
    // before saveSettings, and a provider text that matches no label leaves aiProvider as it was.
    d->onOk = [](Editor& ed, Dialog& dialog) {
        for (int i = 0; i < 3; ++i)
            if (dialog.fields[0].value == kProviderLabels[i]) ed.aiProvider = i;
        ed.aiKey = dialog.fields[1].value;
        ed.aiModel = dialog.fields[2].value;
        ed.aiUrl = dialog.fields[3].value;
        ed.saveSettings();
        ed.assistant->say("Configuracao gravada.");
        ed.openAssistant();
    };
    pushDialog(std::move(d));
}

// Carries out one button's action word. Configuring and pasting come first because they make sense
// without code; running and saving stand behind the check for empty code.
void Editor::assistantAction(const std::string& action) {
    AssistantState& a = *assistant;
    if (action == "cfg") {
        openAiSettings();
        return;
    }
    if (action == "paste") {
        if (!host) return;
        const std::string text = host->clipboardText();
        if (text.empty()) return;
        // Only the code is replaced; the language stays as last set, and it decides how the pasted
        // code is run and saved.
        a.code = extractCode(text);
        a.say("Codigo colado da area de transferencia.");
        return;
    }
    if (action == "copy") {
        if (!host || a.code.empty()) return;
        host->setClipboardText(a.code);
        a.say("Codigo copiado para a area de transferencia.");
        return;
    }
    if (a.code.empty()) {
        a.say("Ainda nao ha codigo: escreva o pedido e clique em Gerar.", LineKind::Warning);
        return;
    }
    const bool python = a.language == 1;
    // The loop relies on closeDialog taking one dialog off the list at each call, or it would not
    // end. The code is then run from a local copy, which stays whole if the state's code is
    // replaced meanwhile.
    if (action == "run") {
        while (!dialogs.empty()) closeDialog();
        const std::string code = a.code;
        if (python) runPythonBridge(*this, code);
        else runLisp(*this, code);
        return;
    }
    if (action == "save" && host) {
        const std::string path = python
            ? host->saveFileDialog("Salvar macro", "Python (*.py)|*.py", "py")
            : host->saveFileDialog("Salvar macro", "Rotinas Lisp de CAD (*.lsp)|*.lsp", "lsp");
        // An empty path means no file was chosen: nothing is written and the status stays.
        if (path.empty()) return;
        std::string error;
        if (!writeFileAtomically(path, a.code, error)) a.say("Erro: " + error, LineKind::Warning);
        else
            a.say("Salvo em " + path + (python ? "" : " (CARREGAR abre de novo; em gardelmoran.lsp carrega sempre)."));
    }
}

// Paints from top to bottom the button row, the status line and the code box, and registers the
// buttons' click areas as it goes. With `interactive` false it only paints: no hover colour, no
// click areas.
void Editor::drawAssistantArea(Painter& p, Dialog& dialog, double x, double y, double w, double h, bool interactive) {
    const AssistantState& a = *assistant;
    const UiPalette& pal = uiPalette();
    // The last part of each action is a word assistantAction compares, so both must change
    // together.
    const struct {
        const char* label;
        const char* action;
    } buttons[] = {{"Executar", "dlg:ai:run"},
                   {"Salvar...", "dlg:ai:save"},
                   {"Copiar", "dlg:ai:copy"},
                   {"Colar codigo", "dlg:ai:paste"},
                   {"Configurar IA", "dlg:ai:cfg"}};
    double bx = x;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        // The text gets 11 px on either side, and this width serves the hover test, the face and
        // the click area alike.
        const double bw = p.textWidth(buttons[i].label, 12) + 22;
        const bool hovered = interactive && cursorScreen.x >= bx && cursorScreen.x <= bx + bw && cursorScreen.y >= y &&
            cursorScreen.y <= y + 26;
        const uint32_t fill =
            i == 0 ? (hovered ? rgb(0, 150, 105) : rgb(0, 120, 88)) : (hovered ? pal.hoverFill : pal.buttonFace);
        fillRoundRect(p, bx, y, bw, 26, 5, fill);
        p.text(bx + 11, y + 17.5, buttons[i].label, 12, 0, pal.text);
        if (interactive) addHit(bx, y, bw, 26, buttons[i].action, "");
        bx += bw + 8;
    }

    std::string status = a.status;
    // Red where the status's writer said it failed.
    const bool bad = a.statusKind == LineKind::Warning;
    if (status.empty()) {
        // The local copy takes the fallback text, so a.status itself stays empty.
        status = std::string("Provedor: ") +
            (aiProvider == 0       ? "Claude"
                 : aiProvider == 1 ? "compativel com OpenAI"
                                   : "Ollama local");
        if (aiProvider != 2 && aiKey.empty()) status += " - falta a chave (Configurar IA)";
    }
    p.text(x, y + 46, status, 11.5, 0, bad ? pal.alertRed : pal.green);

    // With h = 330 the box is 270 high and starts 56 below y, ending 4 px above the area's bottom.
    const double t = y + 56, ph = h - 60;
    fillRoundRect(p, x, t, w, ph, 5, rgb(20, 23, 28));
    const double r = std::min(5.0, std::min(ph, w) / 2);
    std::vector<Vec2> outline;
    // Centres of the corner arcs, from bottom right clockwise on screen, as y grows downwards. The
    // order must match the angles below: corner 1 at k = 2 gives 135 degrees, which points left
    // and down.
    const Vec2 corners[] = {{x + w - r, t + ph - r}, {x + r, t + ph - r}, {x + r, t + r}, {x + w - r, t + r}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 5; ++k) {
            const double angle = (90.0 * c + 22.5 * k) * 3.141592653589793 / 180.0;
            outline.push_back({corners[c].x + r * std::cos(angle), corners[c].y + r * std::sin(angle)});
        }
    p.setPen(pal.floatBorder, 1, false);
    p.polyline(outline, true);
    // The code's lines leave the strip under them free for the sign that more follows.
    const double rows = std::max(0.0, ph - kMoreBelowStrip);
    p.pushClip(x + 1, t + 1, w - 2, std::max(0.0, rows - 1));
    int32_t count = 0;
    size_t start = 0;
    // A line break at the very end yields one more, empty line: "a\n" counts as 2. Empty code
    // counts as 0.
    while (!a.code.empty() && start <= a.code.size()) {
        size_t end = a.code.find('\n', start);
        if (end == std::string::npos) end = a.code.size();
        std::string line = a.code.substr(start, end - start);
        // The text's baseline, 15 px per line: line index 10 with a scroll of 30 lies at t + 16 -
        // 30 + 150 = t + 136.
        const double yi = t + 16 - dialog.scroll + 15.0 * count;
        // Lines out of view are skipped but still counted; the margins let a line cut by the box's
        // edge be painted in part.
        if (yi > t - 4 && yi < t + rows + 12) {
            std::replace(line.begin(), line.end(), '\t', ' ');
            // Only a mark in the first column dims a line, for both languages alike.
            const bool comment = !line.empty() && (line[0] == '#' || line[0] == ';');
            p.text(x + 10, yi, line, 11.5, 0, comment ? rgb(120, 160, 120) : rgb(214, 220, 228));
        }
        ++count;
        start = end + 1;
    }
    dialog.number = count;
    if (a.code.empty())
        p.text(x + 10, t + 20, a.busy ? "..." : "O codigo gerado aparece aqui (roda do mouse rola o texto).", 11.5, 0,
               pal.textDim);
    // The clip ends before the sign is drawn, since it shuts out the strip kept for it. Ten lines
    // reach 16 + 9 * 15 + 5 = 156, which is the 15.0 * count + 6 passed below.
    p.popClip();
    // Code longer than the box says so, as every cut list does: the last line 5 px under its
    // baseline, the first 16 px below the top.
    drawListScrollSign(p, x + w - 1, t, rows, dialog.scroll, 15.0 * count + 6, x + w / 2);
}

} // namespace kz
