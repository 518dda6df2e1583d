#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "commands/shell_fixture.h"
#include "core/commands/blocks/block_table.h"
#include "core/commands/files/file_commands.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/text/text_metrics.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A host with file dialogs that answer from a queue, a clipboard, a title and a DWG converter
// that hands back a prepared DXF file.
class FakeHost : public kz::Host {
public:
    bool dialogs = true;
    std::vector<std::string> answers;
    std::vector<std::string> dialogTitles;
    std::string title, clipboard, converted, config;

    bool hasFileDialogs() override { return dialogs; }
    std::string openFileDialog(const std::string& t, const std::string&) override { return answer(t); }
    std::string saveFileDialog(const std::string& t, const std::string&, const std::string&) override {
        return answer(t);
    }
    // The filter of a dialog of kinds, the kind selected when it opened, and the one to leave
    // selected (0: as it opened).
    std::string kindFilter;
    int kindOffered = 0, kindChosen = 0;
    std::string saveFileDialogOfKind(const std::string& t, const std::string& filter, const std::string&,
                                     int& kind) override {
        kindFilter = filter;
        kindOffered = kind;
        if (kindChosen > 0) kind = kindChosen;
        return answer(t);
    }
    void setTitle(const std::string& t) override { title = t; }
    void setClipboardText(const std::string& t) override { clipboard = t; }
    std::string clipboardText() override { return clipboard; }
    std::string configPath() override { return config; }
    bool convertDwgToDxf(const std::string&, std::string& dxfPath, std::string& error) override {
        if (converted.empty()) return kz::Host::convertDwgToDxf("", dxfPath, error);
        dxfPath = converted;
        return true;
    }

private:
    std::string answer(const std::string& t) {
        dialogTitles.push_back(t);
        if (answers.empty()) return {};
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

class FileCommands : public kztest::Shell {
protected:
    kztest::TempFolder scratch; // one of its own per test
    fs::path dir;
    FakeHost host;
    void SetUp() override {
        Shell::SetUp();
        kz::setTestCommandFactory({}); // the real file and clipboard commands
        dir = scratch.path();
        host.config = (dir / "config.ini").string();
        ed->host = &host;
    }
    void TearDown() override {
        ed->host = nullptr;
        Shell::TearDown();
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FileCommands, SaveAndOpenRoundTripThroughTheEditor) {
    addLine();
    ed->modified = true;
    host.answers = {at("planta")};
    line("SALVARCOMO");
    EXPECT_TRUE(printed(std::string("Gravado: ") + at("planta.kzd")));
    EXPECT_FALSE(ed->modified);
    EXPECT_EQ(ed->doc.filePath, at("planta.kzd"));
    EXPECT_EQ(host.title, std::string("Gardelmoran 3D - ") + at("planta.kzd"));
    ASSERT_FALSE(ed->recent.empty());
    EXPECT_EQ(ed->recent.front(), at("planta.kzd"));

    // SALVAR on a named drawing saves at once, keeping the old file as planta.kzd.bak.
    host.dialogTitles.clear();
    addLine();
    line("SALVAR");
    EXPECT_TRUE(host.dialogTitles.empty());
    EXPECT_TRUE(fs::exists(dir / "planta.kzd.bak"));

    // Opening into the named drawing puts it in a new tab.
    host.answers = {at("planta.kzd")};
    line("ABRIR");
    EXPECT_TRUE(printed(std::string("Aberto: ") + at("planta.kzd")));
    EXPECT_EQ(ed->tabStrip.tabs.size(), 2u);
    EXPECT_EQ(ed->doc.entities.size(), 2u);
    EXPECT_TRUE(ed->undoStack.empty());
}

// The drawing is modified whenever it differs from what was last saved or opened: an undo back
// to the saved state clears the mark, an undo past it or a redo sets it.
TEST_F(FileCommands, UndoAfterASaveMarksTheDrawingModified) {
    host.answers = {at("planta")};
    line("LINHA");
    line("0,0");
    line("10,0");
    line("");
    ASSERT_EQ(ed->doc.entities.size(), 1u);
    line("SALVARCOMO");
    ASSERT_FALSE(ed->modified);

    line("U"); // the line goes: the drawing no longer matches its file
    EXPECT_EQ(ed->doc.entities.size(), 0u);
    EXPECT_TRUE(ed->modified);
    EXPECT_EQ(host.title, std::string("Gardelmoran 3D - ") + at("planta.kzd") + " *");
    line("REFAZER"); // back to what was saved
    EXPECT_EQ(ed->doc.entities.size(), 1u);
    EXPECT_FALSE(ed->modified);
    EXPECT_EQ(host.title, std::string("Gardelmoran 3D - ") + at("planta.kzd"));

    // A second line after the save, undone: the drawing is the saved one again; redone: modified.
    line("LINHA");
    line("0,5");
    line("10,5");
    line("");
    EXPECT_TRUE(ed->modified);
    line("U");
    EXPECT_FALSE(ed->modified);
    line("U");
    EXPECT_TRUE(ed->modified);
    line("REFAZER");
    EXPECT_FALSE(ed->modified);
    line("REFAZER");
    EXPECT_TRUE(ed->modified);
}

// A clipboard key, or undo or redo, pressed while a polyline is under way ends PLINE as Escape
// does: the polyline stays, and nothing starts that would take the next typed line as its answer
// ("ZOOM" as the objects to copy, "T" and Enter as the whole drawing to cut).
TEST_F(FileCommands, ClipboardKeysInsideACommandEndItAndStartNothing) {
    const kz::Key keys[] = {kz::Key::CtrlC,      kz::Key::CtrlShiftC, kz::Key::CtrlX, kz::Key::CtrlV,
                            kz::Key::CtrlShiftV, kz::Key::CtrlZ,      kz::Key::CtrlY};
    host.clipboard.clear();
    for (kz::Key k : keys) {
        SCOPED_TRACE(int(k));
        for (const char* next : {"ZOOM", "T"}) {
            ed->doc.entities.clear();
            ed->undoStack.clear();
            ed->selection.clear();
            const int32_t other = addLine();
            line("PLINE");
            line("0,0");
            line("10,0");
            ed->keyDown(k);
            EXPECT_FALSE(ed->activeCommand) << "the key ends the polyline and starts nothing";
            ASSERT_EQ(ed->doc.entities.size(), 2u);
            EXPECT_EQ(ed->doc.entities.items()[1].vertices.size(), 2u) << "the polyline stays";
            const int32_t polyline = ed->doc.entities.items()[1].id;
            line(next);
            if (std::string(next) == "ZOOM") {
                EXPECT_EQ(running(), "ZOOM") << "the typed line is a command again";
            }
            line("");
            ed->keyDown(kz::Key::Esc);
            while (!ed->dialogs.empty()) ed->closeDialog();
            EXPECT_TRUE(ed->doc.findEntity(other) && ed->doc.findEntity(polyline)) << "nothing was cut";
            EXPECT_EQ(ed->tabStrip.tabs.size(), 1u);
        }
    }
}

// A dialog open over a running command takes the clipboard keys itself (its field's text): the
// command goes on, and the dialog stays open.
TEST_F(FileCommands, ClipboardKeysInADialogGoToTheDialog) {
    const kz::Key keys[] = {kz::Key::CtrlC, kz::Key::CtrlX, kz::Key::CtrlV, kz::Key::CtrlZ};
    for (kz::Key k : keys) {
        SCOPED_TRACE(int(k));
        ed->doc.entities.clear();
        line("PLINE");
        line("0,0");
        ed->openAssistant();
        ASSERT_FALSE(ed->dialogs.empty());
        ed->keyDown(k);
        EXPECT_FALSE(ed->dialogs.empty()) << "the dialog stays";
        ASSERT_TRUE(ed->activeCommand) << "the command goes on";
        while (!ed->dialogs.empty()) ed->closeDialog();
        line("10,0");
        line("");
        ASSERT_EQ(ed->doc.entities.size(), 1u);
        EXPECT_EQ(ed->doc.entities.items()[0].vertices.size(), 2u);
    }
}

// A number no file can hold is written as 0, and saving says so instead of keeping it silent.
TEST_F(FileCommands, SavingANumberThatIsNotFiniteWarns) {
    const int32_t id = addLine();
    ed->doc.findEntity(id)->vertices[1].x = std::numeric_limits<double>::infinity();
    for (const char* name : {"infinito.kzd", "infinito.dxf"}) {
        SCOPED_TRACE(name);
        ed->history.clear();
        line(std::string("-SALVARCOMO ") + at(name));
        EXPECT_TRUE(printed("Gravado: " + at(name)));
        bool warned = false;
        for (const std::string& l : ed->history)
            warned = warned || (l.rfind("Aviso: ", 0) == 0 && l.find("gravado(s) como 0") != std::string::npos);
        EXPECT_TRUE(warned);
    }
}

TEST_F(FileCommands, ScriptedCommandsTakeTheirPathFromTheCommandLine) {
    addLine();
    line(std::string("-SALVARCOMO ") + at("script"));
    EXPECT_TRUE(host.dialogTitles.empty());
    EXPECT_TRUE(fs::exists(dir / "script.kzd"));
    line(std::string("-ABRIR ") + at("script.kzd"));
    EXPECT_TRUE(host.dialogTitles.empty());
    EXPECT_TRUE(printed(std::string("Aberto: ") + at("script.kzd")));
    line("-IMPKML");
    EXPECT_EQ(prompt(), "Importar KML/KMZ - caminho do arquivo");
}

TEST_F(FileCommands, TypedNamesGetTheirExtension) {
    host.dialogs = false;
    const struct {
        const char* command;
        const char* typed;
        const char* written;
    } rows[] = {
        {"SALVARCOMO", "projeto", "projeto.kzd"},
        {"SALVARCOMO", "projeto.txt", "projeto.txt.kzd"},
        {"SALVARCOMO", "outro.DXF", "outro.DXF"},
        {"EXPDXF", "a.dx", "a.dx.dxf"},
        {"EXPDXF", "X.DXF", "X.DXF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        line(row.command);
        EXPECT_EQ(prompt(), "Caminho do arquivo");
        line(at(row.typed));
        EXPECT_TRUE(printed(std::string("Gravado: ") + at(row.written)));
    }
}

// EXPDXF's dialog offers R12 and R2000, the setting's version selected; the one left selected
// is written, and the setting stays as it was.
TEST_F(FileCommands, ExportDxfOffersBothVersionsTheSettingsFirst) {
    addLine();
    const struct {
        int32_t setting;
        int chosen; // 0: the dialog's selection kept
        int offered;
        const char* version;
    } rows[] = {{0, 0, 1, "AC1009"}, {1, 0, 2, "AC1015"}, {0, 2, 1, "AC1015"}, {1, 1, 2, "AC1009"}};
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(n);
        ed->dxfVersion = row.setting;
        host.kindChosen = row.chosen;
        const std::string path = at("exportado" + std::to_string(n++) + ".dxf");
        host.answers = {path};
        line("EXPDXF");
        EXPECT_EQ(host.kindFilter, "DXF R12 (*.dxf)|*.dxf|DXF R2000 (*.dxf)|*.dxf");
        EXPECT_EQ(host.kindOffered, row.offered);
        EXPECT_TRUE(printed("Gravado: " + path));
        EXPECT_NE(slurp(path).find(row.version), std::string::npos) << slurp(path).substr(0, 200);
        EXPECT_EQ(ed->dxfVersion, row.setting);
    }
}

TEST_F(FileCommands, AFailedWriteKeepsTheModifiedFlagAndPrintsNoGravado) {
    addLine();
    ed->modified = true;
    kz::processState().saveFaultAfterBytes = 10;
    EXPECT_FALSE(ed->saveDrawing(at("cheio.kzd")));
    EXPECT_TRUE(printed(std::string("Erro: nao foi possivel gravar ") + at("cheio.kzd") + " (disco cheio)"));
    EXPECT_FALSE(printed(std::string("Gravado: ") + at("cheio.kzd")));
    EXPECT_TRUE(ed->modified);
    EXPECT_TRUE(ed->doc.filePath.empty());
    EXPECT_FALSE(fs::exists(dir / "cheio.kzd"));
}

TEST_F(FileCommands, SavingAsDxfIsAnExportThatKeepsTheDrawingModified) {
    addLine();
    ed->modified = true;
    EXPECT_TRUE(ed->saveDrawing(at("planta.Dxf")));
    EXPECT_TRUE(ed->modified);
    EXPECT_TRUE(ed->doc.filePath.empty());
    EXPECT_EQ(ed->recent.front(), at("planta.Dxf"));
    EXPECT_TRUE(ed->openDrawing(at("planta.Dxf")));
    EXPECT_TRUE(ed->doc.filePath.empty());
    EXPECT_FALSE(ed->modified);
    EXPECT_EQ(lastLine().substr(0, 14), "DXF importado:");
}

TEST_F(FileCommands, OpeningADxfSaysHowManyInvisibleObjectsWereLeftOut) {
    {
        std::ofstream f(at("oculto.dxf"), std::ios::binary);
        f << "0\nSECTION\n2\nENTITIES\n0\nLINE\n60\n1\n11\n5\n0\nLINE\n11\n7\n0\nENDSEC\n0\nEOF\n";
    }
    EXPECT_TRUE(ed->openDrawing(at("oculto.dxf")));
    EXPECT_EQ(lastLine(), "DXF importado: 1 entidades; 1 objeto(s) invisivel(is) ficaram de fora.");
    EXPECT_EQ(ed->doc.entities.size(), 1u);
}

// Objects the drawing has no way to hold (GDAL's leader-mleader.dxf drops its LEADERs and
// MULTILEADERs) and dimensions without their blocks are counted by kind, opened or imported.
TEST_F(FileCommands, OpeningADxfCountsTheObjectsItLeavesOutByKind) {
    const std::string path = std::string(KZ_TEST_DATA) + "/dxf/good/sem_equivalente.dxf";
    const std::string notes = "; 7 objeto(s) sem equivalente no desenho ficaram de fora (3 LEADER, 1 MLINE, 1 "
                              "MULTILEADER, 1 RAY, 1 XLINE); 4 objeto(s) sem o bloco que os desenha ficaram de fora "
                              "(3 DIMENSION, 1 INSERT).";
    EXPECT_TRUE(ed->openDrawing(path));
    EXPECT_EQ(lastLine(), "DXF importado: 2 entidades" + notes);
    kz::importDxfInto(*ed, path);
    EXPECT_EQ(lastLine(), "2 entidades importadas" + notes);
}

// Objects a damaged file holds outside every section are left out with a word about them.
TEST_F(FileCommands, OpeningADxfSaysHowManyObjectsOutsideItsSectionsWereLeftOut) {
    {
        std::ofstream f(at("solto.dxf"), std::ios::binary);
        f << "0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n5\n0\nENDSEC\n0\nLINE\n11\n7\n0\nPOINT\n10\n1\n0\nEOF\n";
    }
    EXPECT_TRUE(ed->openDrawing(at("solto.dxf")));
    EXPECT_EQ(lastLine(), "DXF importado: 1 entidades; 2 objeto(s) fora de uma secao ficaram de fora.");
    kz::importDxfInto(*ed, at("solto.dxf"));
    EXPECT_EQ(lastLine(), "1 entidades importadas; 2 objeto(s) fora de uma secao ficaram de fora.");
}

// A file cut off inside its ENTITIES section (a copy or a download stopped half-way) opens with
// what it holds and says that it ended early, where and in which section, on a warning line of
// its own that stands out; so do the import, the sheet template and the block made of a file.
// A DXF of labels opens fitted to the view: a long text spans most of the drawing area and fits
// in it, as its box, as wide as it is drawn, is what the view is fitted to.
TEST_F(FileCommands, ADxfOfLongTextsOpensFittedToTheView) {
    const std::string label = "LOTE 12 - QUADRA B - AREA 360,00 M2 - RUA DAS PALMEIRAS";
    {
        std::ofstream f(at("rotulos.dxf"), std::ios::binary);
        f << "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n500000\n20\n7400000\n40\n10\n1\n"
          << label << "\n0\nENDSEC\n0\nEOF\n";
    }
    ed->windowWidth = 1600;
    ed->windowHeight = 1000;
    ASSERT_TRUE(ed->openDrawing(at("rotulos.dxf")));
    const kz::Box area = ed->drawingArea();
    const double drawn = kz::textWidth(label, 10) * ed->viewScale;
    EXPECT_GT(drawn, 0.7 * (area.xmax - area.xmin)) << "the label is drawn " << drawn << " px wide";
    EXPECT_LE(drawn, area.xmax - area.xmin) << "the label is drawn " << drawn << " px wide";
}

TEST_F(FileCommands, ADxfCutOffSaysItEndedEarly) {
    {
        std::ofstream f(at("cortado.dxf"), std::ios::binary);
        f << "0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n5\n0\nLINE\n11\n7\n";
    }
    // The second LINE, which no object follows, may have been cut: it is left out and named.
    const std::string note = "; o arquivo termina antes do fim, na linha 12 dentro da secao ENTITIES (sem ENDSEC nem "
                             "EOF): pode estar truncado, e so foi lido o que vem antes; o objeto LINE da linha 9, "
                             "cortado pelo fim do arquivo, ficou de fora";
    const std::string warning = "Aviso: " + at("cortado.dxf") + ": " + note.substr(2);
    EXPECT_TRUE(ed->openDrawing(at("cortado.dxf")));
    EXPECT_EQ(ed->history[ed->history.size() - 2], "DXF importado: 1 entidades.");
    EXPECT_EQ(lastLine(), warning);
    EXPECT_EQ(ed->doc.entities.size(), 1u);
    kz::importDxfInto(*ed, at("cortado.dxf"));
    EXPECT_EQ(ed->history[ed->history.size() - 2], "1 entidades importadas.");
    EXPECT_EQ(lastLine(), warning);
    EXPECT_EQ(ed->doc.entities.size(), 2u);
    // Cut right after an ENDSEC: only the EOF is missing.
    {
        std::ofstream f(at("sem_eof.dxf"), std::ios::binary);
        f << "0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n5\n0\nENDSEC\n";
    }
    EXPECT_TRUE(ed->openDrawing(at("sem_eof.dxf")));
    EXPECT_EQ(lastLine(),
              "Aviso: " + at("sem_eof.dxf") + ": o arquivo termina na linha 10 sem EOF: pode estar truncado");
    EXPECT_EQ(kz::insertFileAsBlock(*ed, at("cortado.dxf")), "cortado");
    bool said = false;
    for (const std::string& line : ed->history)
        said = said || line == "Aviso: " + at("cortado.dxf") + ": " + note.substr(2);
    EXPECT_TRUE(said);
}

TEST_F(FileCommands, DwgGoesThroughTheHostConverter) {
    EXPECT_FALSE(ed->openDrawing(at("a.dwg")));
    EXPECT_TRUE(printed("DWG: conversao de DWG disponivel so no Windows"));
    host.converted = std::string(KZ_TEST_DATA) + "/dxf/good/r12_entities.dxf";
    EXPECT_TRUE(ed->openDrawing(at("a.dwg")));
    bool reported = false;
    for (const std::string& l : ed->history) reported |= l.rfind("DWG importado: ", 0) == 0;
    EXPECT_TRUE(reported);
    const size_t undoBefore = ed->undoStack.size();
    host.converted.clear();
    line(std::string("-IMPDXF ") + at("b.dwg"));
    EXPECT_EQ(lastLine(), "DWG: conversao de DWG disponivel so no Windows");
    EXPECT_EQ(ed->undoStack.size(), undoBefore);
}

// A shapefile or a KMZ that is not there says so; neither opens a tab.
TEST_F(FileCommands, ExchangeFormatsThatCannotBeReadOpenNoTab) {
    const size_t tabs = ed->tabStrip.tabs.size();
    EXPECT_FALSE(ed->openDrawing(at("mapa.shp")));
    EXPECT_EQ(lastLine(), "Erro: nao foi possivel abrir " + at("mapa.shp"));
    EXPECT_FALSE(ed->openDrawing(at("mapa.kmz")));
    EXPECT_EQ(lastLine(), "Erro: nao foi possivel abrir " + at("mapa.kmz"));
    EXPECT_EQ(ed->tabStrip.tabs.size(), tabs);
}

TEST_F(FileCommands, NewReusesAnEmptyDrawing) {
    line("NOVO");
    EXPECT_EQ(lastLine(), "Novo desenho: Desenho1.");
    EXPECT_EQ(ed->tabStrip.tabs.size(), 1u);
    addLine();
    line("NOVO");
    EXPECT_EQ(lastLine(), "Novo desenho: Desenho2.");
    EXPECT_EQ(ed->tabStrip.tabs.size(), 2u);
}

TEST_F(FileCommands, StylesGoOutAndComeBack) {
    line(std::string("-EXPESTILOS ") + at("estilos.kzs"));
    EXPECT_EQ(lastLine(),
              std::to_string(ed->doc.surfaceStyles.size()) + std::string(" estilos exportados: ") + at("estilos.kzs"));
    line(std::string("-IMPESTILOS ") + at("estilos.kzs"));
    EXPECT_EQ(lastLine(),
              std::to_string(ed->doc.surfaceStyles.size() + ed->doc.pointStyles.size()) + " estilo(s) importado(s).");
}

TEST_F(FileCommands, RecentListHoldsTenDistinctPaths) {
    for (int i = 0; i < 11; ++i) ed->addRecentFile(std::string("p") + std::to_string(i));
    ed->addRecentFile("p5");
    ASSERT_EQ(ed->recent.size(), 10u);
    EXPECT_EQ(ed->recent.front(), "p5");
    EXPECT_EQ(ed->recent.back(), "p1"); // p0 was pushed out by the eleventh
}

// Two editors with one clipboard between them, as two running copies share the system one.
TEST_F(FileCommands, ObjectsGoFromOneEditorToAnother) {
    kz::Entity e;
    e.vertices = {{10, 20, 0}, {30, 50, 0}};
    const int32_t id = ed->doc.addEntity(e).id;
    ed->selection = {id};
    line("COPIARCLIP");
    EXPECT_EQ(lastLine(), "1 objeto(s) copiado(s) para a area de transferencia.");
    EXPECT_EQ(host.clipboard.substr(0, host.clipboard.find('\n')), "VORLANDIX-CLIP|1|10.000000|20.000000");

    kz::Editor other;
    other.host = &host;
    other.runCommand("COLAR");
    other.commandText = "110,20";
    other.enterLine();
    ASSERT_EQ(other.doc.entities.size(), 1u);
    EXPECT_EQ(other.doc.entities[0].vertices[0].x, 110);
    EXPECT_EQ(other.doc.entities[0].vertices[0].y, 20); // base (10, 20) lands on the picked point
    EXPECT_EQ(other.doc.entities[0].vertices[1].y, 50);
    EXPECT_EQ(other.selection, std::set<int32_t>{other.doc.entities[0].id});
    EXPECT_EQ(other.history.back(), "1 objeto(s) colado(s).");

    // Plain text copied elsewhere: the own copy of this process still pastes.
    host.clipboard = "texto de outro programa";
    line("COLARORIG");
    EXPECT_EQ(lastLine(), "1 objeto(s) colado(s) nas coordenadas originais.");
    EXPECT_EQ(ed->doc.entities.size(), 2u);
    other.host = nullptr;
}

TEST_F(FileCommands, CutErasesAndOneUndoBringsBack) {
    for (int i = 0; i < 3; ++i) ed->selection.insert(addLine());
    line("RECORTAR");
    EXPECT_EQ(lastLine(), "3 objeto(s) recortado(s).");
    EXPECT_TRUE(ed->doc.entities.empty());
    EXPECT_TRUE(ed->selection.empty());
    ed->undo();
    EXPECT_EQ(ed->doc.entities.size(), 3u);
}

TEST_F(FileCommands, PasteWithNothingToPaste) {
    line("COLAR");
    EXPECT_EQ(lastLine(), "Area de transferencia vazia (copie objetos com Ctrl+C).");
}

} // namespace
