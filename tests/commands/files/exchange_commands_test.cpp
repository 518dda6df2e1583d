#include <gtest/gtest.h>

#include <string>

#include "core/commands/files/file_commands.h"
#include "core/document/model/document.h"
#include "tests/commands/command_session.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

using Exchange = CommandSession;

// The KML and shapefile readers and the KML writer are not built yet: every action reports the
// reader's or writer's own text after "Erro: ", and those imports keep the undo state they pushed
// before reading. A LandXML file that cannot be read pushes none.
TEST_F(Exchange, FailuresReportTheirTextAndImportsKeepTheirUndoState) {
    struct Case {
        void (*action)(kz::Editor&, const std::string&);
        bool pushesUndo;
    };
    const Case cases[] = {{kz::importKmlFile, true},
                          {kz::importShpFile, true},
                          {kz::importLandXmlFile, false},
                          {kz::exportKmlFile, false}};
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

// Opening a .xml reads it as LandXML into a drawing of its own, with what it changed on the way.
TEST_F(Exchange, OpeningAnXmlFileReadsLandXml) {
    const size_t from = mark();
    ASSERT_TRUE(ed->openDrawing(std::string(KZ_TEST_DATA) + "/landxml/good/arcs_spirals.xml"));
    EXPECT_EQ(ed->doc.alignments.size(), 4u);
    EXPECT_TRUE(ed->doc.filePath.empty());
    EXPECT_TRUE(ed->modified);
    EXPECT_TRUE(printedSince(from, "0 superficie(s) e 0 ponto(s) do LandXML."));
    bool warned = false;
    for (const std::string& l : since(from)) warned = warned || l.find("Aviso: ") == 0;
    EXPECT_TRUE(warned);
    EXPECT_FALSE(ed->openDrawing(std::string(KZ_TEST_DATA) + "/landxml/broken/nothing.xml"));
    EXPECT_EQ(lastLine(), "Erro: nenhuma superficie, ponto, eixo ou feicao no LandXML");
}

// A surface's export action asks for a file through the host's dialog; without one it says so.
TEST_F(Exchange, ASurfacesExportActionNeedsTheFileDialog) {
    ed->doc.surfaces.emplace_back();
    ed->uiAction("pros:sxml:0");
    EXPECT_EQ(lastLine(), "Erro: exportar uma superficie pede a janela de arquivos; use EXPLANDXML.");
}

} // namespace
} // namespace kztest
