/*
 * Drives the macro assistant through the editor, from the command that opens its window to the
 * drawing of its code area. Tests put code into the assistant's state, trigger a button by its
 * action name and then read the outcome from the status text, the command history, the drawing or
 * a fake host. The undo tests require that whatever one run draws becomes a single step above the
 * user's own history. The drawing tests record the painter's calls and check the texts and the
 * scroll sign.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/host/host.h"
#include "core/paint/recording_painter.h"
#include "core/scripting/assistant/assistant_state.h"
#include "core/document/editor/undo_snapshot.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"

namespace kztest {
namespace {

// Keeps the clipboard in memory and answers the save dialog with a preset path, so no test touches
// the desktop.
struct ClipboardHost : kz::Host {
    std::string clipboard;
    std::string savePath;
    std::vector<std::string> asked;
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& t) override { clipboard = t; }
    std::string saveFileDialog(const std::string& title, const std::string& filter, const std::string& ext) override {
        // The filter has a bar of its own between label and pattern, so a recorded request reads
        // as four parts.
        asked.push_back(title + "|" + filter + "|" + ext);
        return savePath;
    }
};

class Assistant : public ::testing::Test {
protected:
    // Process-wide settings are reset before the editor is built, so that nothing left by another
    // test reaches it.
    void SetUp() override {
        kz::resetProcessState();
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
    }
    void TearDown() override {
        // The editor goes first because it points at host, which is declared after it and would
        // otherwise be destroyed before it.
        ed.reset();
        kz::resetProcessState();
    }
    void line(const std::string& text) { ed->submitLine(text); }
    std::string lastLine() const { return ed->history.empty() ? std::string() : ed->history.back(); }
    bool printed(const std::string& text) const {
        for (const std::string& l : ed->history)
            if (l == text) return true;
        return false;
    }
    std::unique_ptr<kz::Editor> ed;
    // The state is there without an open window, which lets tests set code before or without
    // openAssistant.
    kz::AssistantState& state() { return *ed->assistant; }
    ClipboardHost host;
};

TEST_F(Assistant, TheCommandOpensTheWindow) {
    line("IA");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    const kz::Dialog& d = *ed->dialogs.back();
    EXPECT_EQ(d.title, "Assistente de IA - macros");
    EXPECT_EQ(d.okLabel, "Gerar");
    ASSERT_EQ(d.fields.size(), 2u);
    EXPECT_EQ(d.fields[1].value, "LISP (roda dentro do programa)");
    EXPECT_EQ(d.panelHeight, 330);
}

TEST_F(Assistant, Buttons) {
    ed->assistantAction("copy");
    EXPECT_TRUE(state().status.empty()) << "copy without code says nothing";
    ed->assistantAction("run");
    EXPECT_EQ(state().status, "Ainda nao ha codigo: escreva o pedido e clique em Gerar.");
    // Paste keeps what stands between the code fences; the chat text around them and the language
    // tag are dropped.
    host.clipboard = "Aqui esta:\n```lisp\n(setq x 5)\n```\nfim";
    ed->assistantAction("paste");
    EXPECT_EQ(state().code, "(setq x 5)");
    EXPECT_EQ(state().status, "Codigo colado da area de transferencia.");
    // Emptied so that the next check can succeed only if copy wrote the code back.
    host.clipboard.clear();
    ed->assistantAction("copy");
    EXPECT_EQ(host.clipboard, "(setq x 5)");
    EXPECT_EQ(state().status, "Codigo copiado para a area de transferencia.");
}

TEST_F(Assistant, RunningLispRunsASingleNewRoutine) {
    state().code = "(defun c:um () (setq ran 1) (princ))";
    ed->openAssistant();
    // The same run as assistantAction("run"), but reached through the window's button, which also
    // closes the window.
    ed->dialogAction("dlg:ai:run");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_TRUE(printed("Rotina UM criada pela IA - executando. Para repetir, digite UM."));
    // The variable is set inside the routine's body, so reading 1 proves that the routine ran and
    // was not merely defined.
    ed->lispEval("ran");
    EXPECT_EQ(lastLine(), "1");
    // With two routines there is no telling which one is wanted, so their names are listed for the
    // user to type.
    state().code = "(defun c:dois () 2) (defun c:tres () 3)";
    ed->assistantAction("run");
    EXPECT_TRUE(printed("Rotinas criadas pela IA: DOIS, TRES. Digite o nome para executar."));
}

// A routine the assistant runs is one undo step on top of the user's history, whose floor is that
// history: 60 lines after 10 of the user's go in one DESFAZER and the user's drawing comes back in
// ten more; its own DESFAZER stop at the user's lines, at the step cap too.
TEST_F(Assistant, TheRoutineItRunsIsOneUndoStep) {
    // Each line takes four inputs: the command, two points and an empty one that ends it. It
    // therefore adds one entity and one undo step.
    const auto userLines = [this](size_t n) {
        for (size_t i = 0; i < n; ++i)
            for (const std::string& a :
                 {std::string("LINHA"), "0," + std::to_string(i), "5," + std::to_string(i), std::string()})
                line(a);
    };
    // Counts from a given place in the history, which leaves out messages printed before the run.
    const auto count = [this](const std::string& text, size_t from) {
        size_t n = 0;
        for (size_t i = from; i < ed->history.size(); ++i) n += ed->history[i] == text ? 1 : 0;
        return n;
    };
    struct Case {
        size_t user;
        // The third case undoes exactly what it drew, on top of a long history; the second asks
        // for six undos after three lines, so three of them must find nothing.
        int drawn, undone;
        size_t taken; // "Desfeito." printed by the routine's own DESFAZER
    } cases[] = {{10, 60, 0, 0}, {10, 3, 6, 3}, {50, 3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + " lines of the user, " + std::to_string(c.drawn) + " drawn, " +
                     std::to_string(c.undone) + " undone");
        // Called by hand to give each case a new editor, on top of the call the framework makes
        // before the test.
        SetUp();
        ed->osnap = false;
        userLines(c.user);
        ASSERT_EQ(ed->doc.entities.size(), c.user);
        state().code = "(defun c:desenha () (repeat " + std::to_string(c.drawn) +
            " (command \"LINHA\" '(0 0) '(1 1) \"\")) (repeat " + std::to_string(c.undone) +
            " (command \"DESFAZER\")) (princ))";
        state().language = 0;
        // Taken after the user's lines, so the counts below cover the run alone.
        const size_t from = ed->history.size();
        ed->assistantAction("run");
        EXPECT_EQ(count("Desfeito.", from), c.taken);
        // Undos beyond the routine's own lines are refused and do not eat into the user's steps: 6
        // - 3 = 3 refusals in the second case.
        EXPECT_EQ(count("Nada para desfazer.", from), size_t(c.undone) - c.taken);
        const size_t drawn = size_t(c.drawn) - c.taken;
        ASSERT_EQ(ed->doc.entities.size(), c.user + drawn) << "the user's lines stay";
        // One step for the routine; none for one that undid all it drew.
        const size_t own = drawn > 0 ? 1 : 0;
        // The stack is capped, so the expected size is the smaller of the cap and the steps made.
        ASSERT_EQ(ed->undoStack.size(), std::min(c.user + own, kz::kUndoMaxSnapshots));
        if (own) {
            line("DESFAZER");
            EXPECT_EQ(ed->doc.entities.size(), c.user) << "one undo takes the routine back";
        }
        const size_t left = ed->undoStack.size();
        for (size_t i = 0; i < left; ++i) line("DESFAZER");
        // Steps lost to the cap cannot be undone, so the lines that remain are those beyond the
        // steps left, and not always zero.
        EXPECT_EQ(ed->doc.entities.size(), c.user - left) << "and the user's drawing comes back step by step";
        // The framework calls this once more after the last case, which is harmless since
        // resetting an empty pointer does nothing.
        TearDown();
    }
}

// Code that draws as it is read and defines the routine it then runs is one run of the assistant:
// one undo step for all it drew, the user's history below it.
TEST_F(Assistant, CodeThatDrawsAndDefinesTheRoutineItRunsIsOneUndoStep) {
    ed->osnap = false;
    for (int i = 0; i < 3; ++i)
        for (const std::string& a :
             {std::string("LINHA"), "0," + std::to_string(i), "5," + std::to_string(i), std::string()})
            line(a);
    ASSERT_EQ(ed->undoStack.size(), 3u);
    state().code = "(command \"LINHA\" '(0 0) '(9 9) \"\")\n"
                   "(defun c:desenha () (repeat 4 (command \"LINHA\" '(0 0) '(1 1) \"\")) (princ))";
    state().language = 0;
    ed->assistantAction("run");
    // The user's 3 lines, 1 drawn while the code is read and 4 by the routine make 8.
    ASSERT_EQ(ed->doc.entities.size(), 8u);
    EXPECT_EQ(ed->undoStack.size(), 4u) << "one step for the run";
    line("DESFAZER");
    EXPECT_EQ(ed->doc.entities.size(), 3u) << "one undo takes the whole run back";
}

TEST_F(Assistant, SaveReportsWhereOrWhyNot) {
    const TempFolder folder;
    state().code = "(princ)";
    host.savePath = folder / "macro.lsp";
    ed->assistantAction("save");
    // The file holds the code byte for byte, with no line break added.
    EXPECT_EQ(readWhole(folder.path() / "macro.lsp"), "(princ)");
    EXPECT_EQ(state().status,
              "Salvo em " + host.savePath + " (CARREGAR abre de novo; em gardelmoran.lsp carrega sempre).");
    EXPECT_EQ(host.asked.back(), "Salvar macro|Rotinas Lisp de CAD (*.lsp)|*.lsp|lsp");
    // The folder in this path does not exist, so the write has to fail and the status has to name
    // the path and the reason.
    host.savePath = folder / "nao-existe/macro.py";
    // The language picks the dialog's filter and extension: 0 gives lsp, 1 gives py.
    state().language = 1;
    ed->assistantAction("save");
    EXPECT_EQ(state().status, "Erro: nao foi possivel gravar " + host.savePath + " (pasta inexistente)");
    EXPECT_EQ(host.asked.back(), "Salvar macro|Python (*.py)|*.py|py");
    // Written whole or not at all: a disk that fills up halfway leaves the macro that was there.
    host.savePath = folder / "macro.lsp";
    state().language = 0;
    state().code = "(defun c:nova () (princ \"uma rotina mais longa que o resto do disco\"))";
    // Makes the write fail after 12 bytes, well short of the new code's length, so a file
    // overwritten in place would be left cut.
    kz::processState().saveFaultAfterBytes = 12;
    ed->assistantAction("save");
    // The fault is process-wide, so it is lifted before anything else is saved.
    kz::processState().saveFaultAfterBytes = -1;
    EXPECT_EQ(state().status, "Erro: nao foi possivel gravar " + host.savePath + " (disco cheio)");
    // The old macro is still complete, although the save was aimed at the same path.
    EXPECT_EQ(readWhole(folder.path() / "macro.lsp"), "(princ)");
}

TEST_F(Assistant, SettingsKeepAnUnknownProviderAndMaskTheKey) {
    ed->openAssistant();
    ed->assistantAction("cfg");
    ASSERT_EQ(ed->dialogs.size(), 2u);
    kz::Dialog& s = *ed->dialogs.back();
    EXPECT_TRUE(s.fields[1].masked);
    // Set after the settings window was built, so the final check shows that a name matching no
    // provider leaves the current choice alone.
    ed->aiProvider = 1;
    s.fields[0].value = "outro";
    s.fields[1].value = "k-1";
    s.fields[3].value = "http://127.0.0.1:9/v1/chat/completions";
    auto ok = s.onOk;
    ed->closeDialog();
    ok(*ed, s);
    EXPECT_EQ(ed->aiProvider, 1);
    EXPECT_EQ(ed->aiKey, "k-1");
    EXPECT_EQ(state().status, "Configuracao gravada.");
    // Closing the settings leaves one window, and accepting them opens another.
    EXPECT_EQ(ed->dialogs.size(), 2u) << "a new assistant window on the old one";
}

TEST_F(Assistant, TheAreaDrawsButtonsStatusAndCode) {
    // The leading tab checks how indentation is drawn: it comes out as a single space in the
    // expected texts.
    state().code = "; comentario\n(setq a 1)\n\tfim";
    ed->openAssistant();
    kz::Dialog& d = *ed->dialogs.back();
    kz::NullPainter measure(0.6);
    // The recorder keeps each paint call in order and takes its text measures from the null
    // painter.
    kz::RecPainter rec(measure);
    ed->drawAssistantArea(rec, d, 10, 10, 700, 318, false);
    std::vector<std::string> texts;
    for (const auto& op : rec.ops())
        if (!op.text.empty()) texts.push_back(op.text);
    // No action has set a status and there is no key, so the status line names the provider and
    // what it lacks.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Executar", "Salvar...", "Copiar", "Colar codigo", "Configurar IA",
                                        "Provedor: Claude - falta a chave (Configurar IA)", "; comentario",
                                        "(setq a 1)", " fim"}));
    // The draw leaves 3 here, as many as the code has lines.
    EXPECT_EQ(d.number, 3);
}

// The code box is a cut list like any other: code longer than the box shows the sign that more
// follows (the chevron under its lines) until it is scrolled to its end; code that fits shows none.
TEST_F(Assistant, LongCodeShowsThatMoreFollows) {
    // The sign is recognised by its shape, a polyline of three points that is 12 wide and 5 deep,
    // because the recorder gives it no name.
    const auto chevrons = [](const kz::RecPainter& p) {
        size_t n = 0;
        for (const kz::RecPainter::Op& op : p.ops())
            if (op.kind == kz::RecPainter::kPolyline && op.points.size() == 3 &&
                std::abs(op.points[1].y - op.points[0].y - 5) < 1e-9 &&
                std::abs(op.points[2].x - op.points[0].x - 12) < 1e-9)
                ++n;
        return n;
    };
    // Lines are 15 high with 6 of padding: 40 * 15 + 6 - 246 = 360 is the full scroll, so at 100
    // more still follows, while 3 lines need just 51.
    const struct {
        int lines;
        double scroll;
        size_t signs;
    } cases[] = {{3, 0, 0}, {40, 0, 1}, {40, 100, 1}, {40, 15.0 * 40 + 6 - 246, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines scrolled " << c.scroll);
        std::string code;
        // The break goes before each line except the first, since a trailing one would add an
        // empty line and upset the scroll sum.
        for (int i = 0; i < c.lines; ++i) code += (i > 0 ? "\n(setq a " : "(setq a ") + std::to_string(i) + ")";
        state().code = code;
        ed->openAssistant();
        kz::Dialog& d = *ed->dialogs.back();
        // Set on the window just opened, as the scroll belongs to the dialog and not to the
        // assistant's state.
        d.scroll = c.scroll;
        kz::NullPainter measure(0.6);
        kz::RecPainter rec(measure);
        // A box of 318 - 60 = 258 px, 246 of them for the lines above the sign's strip.
        ed->drawAssistantArea(rec, d, 10, 10, 700, 318, false);
        EXPECT_EQ(chevrons(rec), c.signs);
        ed->closeDialog();
    }
}

} // namespace
} // namespace kztest
