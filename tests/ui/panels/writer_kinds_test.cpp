// What a command's writer says of a line is its kind: a refusal of what was typed or asked, or
// nothing to act on, warns; an ordinary result stays plain, whatever words either holds.
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "tests/support/editor_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kz::test {
namespace {

class WriterKinds : public kztest::EditorSession {
protected:
    void TearDown() override {
        ed->dialogs.clear();
        ed->host = nullptr;
        kztest::EditorSession::TearDown();
    }
    kz::Host host; // dialogs open only where a host shows them
};

TEST_F(WriterKinds, EachLineTakesTheKindItsWriterGivesIt) {
    const struct {
        std::vector<std::string> typed; // lines entered, in order
        const char* line;               // the line the writer printed (its opening words)
        kz::LineKind kind;
    } cases[] = {
        {{"VISTA", "XYZ"}, "Vista desconhecida.", kz::LineKind::Warning},
        {{"VISTA", "PLANTA"}, "Vista: planta", kz::LineKind::Plain},
        {{"VPMIN"}, "Nenhuma vista aberta no modelo.", kz::LineKind::Warning},
        {{"COMANDOQUENAOEXISTE"}, "Comando desconhecido", kz::LineKind::Warning},
        {{"-MAPCORD", "LTM", "200"}, "Meridiano central fora de -180 a 180 graus.", kz::LineKind::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.front() + " -> " + c.line);
        ed->history.clear();
        ed->historyMarks.clear();
        for (const std::string& t : c.typed) line(t);
        const auto kind = kindOf(c.line, true);
        ASSERT_TRUE(kind.has_value()) << "not printed; last line: " << lastLine();
        EXPECT_EQ(*kind, c.kind);
    }
}

// A dialog's OK refused for what it lacks (a file, a block, two different surfaces)
// says so as a warning: nothing was done.
TEST_F(WriterKinds, ADialogRefusedAtOkWarns) {
    const struct {
        const char* what;
        std::function<void(kz::Editor&)> open;
        const char* line;
    } cases[] = {
        {"IMPPONTOS", [](kz::Editor& e) { e.openFormDialog("IMPPONTOS"); }, "Informe o arquivo."},
        {"INSERIR", [](kz::Editor& e) { e.openInsertDialog(); }, "Escolha um bloco."},
        {"MAPACORTE",
         [](kz::Editor& e) {
             e.openCutFillMapDialog();
             if (e.dialogs.empty()) return;
             kz::Dialog& d = *e.dialogs.back();
             d.fields[1].value = d.fields[0].value;
         },
         "Escolha superficies diferentes."},
    };
    ed->host = &host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ed->history.clear();
        ed->historyMarks.clear();
        ed->dialogs.clear();
        ed->doc.surfaces.clear();
        for (const char* name : {"TN", "PROJ"}) {
            kz::Surface s;
            s.name = name;
            s.fromPoints = false;
            s.vertices = {{0, 0, 100}, {10, 0, 100}, {10, 10, 102}, {0, 10, 102}};
            s.build({}, 0.0);
            ed->doc.surfaces.push_back(s);
        }
        c.open(*ed);
        ASSERT_FALSE(ed->dialogs.empty()) << lastLine();
        ed->dialogAction("dlg:ok");
        const auto kind = kindOf(c.line, true);
        ASSERT_TRUE(kind.has_value()) << "not printed; last line: " << lastLine();
        EXPECT_EQ(*kind, kz::LineKind::Warning);
    }
}

} // namespace
} // namespace kz::test
