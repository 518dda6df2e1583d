#include <gtest/gtest.h>

#include <string>

#include "core/commands/files/file_commands.h"
#include "core/document/model/document.h"
#include "tests/commands/command_session.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

using Exchange = CommandSession;

// The readers and writers are not built yet: every action reports the reader's or writer's own
// text after "Erro: ", and imports keep the undo state they pushed before reading.
TEST_F(Exchange, FailuresReportTheirTextAndImportsKeepTheirUndoState) {
    struct Case {
        void (*action)(kz::Editor&, const std::string&);
        bool pushesUndo;
    };
    const Case cases[] = {{kz::importKmlFile, true},
                          {kz::importShpFile, true},
                          {kz::importLandXmlFile, true},
                          {kz::exportKmlFile, false},
                          {kz::exportLandXmlFile, false}};
    const TempFolder folder;
    for (const Case& c : cases) {
        const size_t undo = ed->undoStack.size();
        const size_t entities = ed->doc.entities.size();
        c.action(*ed, folder / "nao-existe/x.arq");
        EXPECT_EQ(lastLine().rfind("Erro: ", 0), 0u) << lastLine();
        EXPECT_EQ(ed->undoStack.size(), undo + (c.pushesUndo ? 1 : 0));
        EXPECT_EQ(ed->doc.entities.size(), entities);
    }
}

TEST_F(Exchange, KmlExportNeedsTheZone) {
    ed->doc.utmZone = 0;
    const TempFolder folder;
    kz::exportKmlFile(*ed, folder / "x.kmz");
    EXPECT_EQ(lastLine(), "Erro: defina o fuso UTM do desenho antes de exportar");
}

} // namespace
} // namespace kztest
