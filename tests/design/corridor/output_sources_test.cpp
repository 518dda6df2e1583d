// A drawing made from other objects records as its sources what its code read, through the
// accessors: the memorial's table its vertices' points and its settings, the lot table the
// subdivision minimums and the lots' names, the levelling grid and the plateau their outlines,
// a corridor's diagram and table the corridor's alignment. Each output, with each source it read
// changed, erased or renamed, follows or is left as it was and marked out of date, said once; and
// the mark shows where the program shows an object's state and warns where the output is plotted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/corridor/corridor_state.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/owned_objects.h"
#include "core/io/native/kzd_file.h"
#include "core/sheets/plot/plot_pdf.h"
#include "core/ui/panels/right/property_rows.h"
#include "support/temp_folder.h"
#include "tests/design/corridor/terrain_site.h"

namespace kztest {
namespace {

class OutputSources : public TerrainSite {
public:
    // The owner keys recorded with sources whose keys begin with the prefix.
    std::vector<std::string> recorded(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& key : kz::recordedDrawings(ed->doc))
            if (key.rfind(prefix, 0) == 0) out.push_back(key);
        return out;
    }
    void erase(int32_t id) {
        ed->selection = {id};
        line("APAGAR");
        ed->selection.clear();
        paint();
    }
    void move(int32_t id, const std::string& by) {
        ed->selection = {id};
        answer({"MOVER", "0,0", by});
        ed->selection.clear();
        paint();
    }
    int32_t pointId(double e, double n) const { return ed->doc.points[pointAt(e, n)].id; }

    // The memorial's square over four points of the site, its table drawn on the SIGEF model.
    int32_t memorialSquare = 0;
    void memorial() {
        ed->doc.utmZone = 23; // the SIGEF model's geodetic coordinates need the drawing's system
        ed->doc.utmSouth = true;
        memorialSquare = drawMemorial();
    }
    // Two lots of 600 m2, the first named by its label.
    int32_t lot = 0, lotLabel = 0;
    void twoLots() {
        lot = polyline({{300, 0, 0}, {320, 0, 0}, {320, 30, 0}, {300, 30, 0}}, "LOTES");
        polyline({{320, 0, 0}, {340, 0, 0}, {340, 30, 0}, {320, 30, 0}}, "LOTES");
        kz::Entity label = kz::makeEntity(kz::EntText, "LOTES-TEXTO");
        label.vertices = {{305, 15, 0}};
        label.text = "L1";
        label.height = 1;
        lotLabel = ed->doc.addEntity(label).id;
    }
    void lots() {
        twoLots();
        typeLines({"TABELALOTES", "400,0"});
    }
    // The two lots' sides labelled with their lengths.
    void lotSides() {
        twoLots();
        typeLines({"COTARLOTES", ""});
    }
    int32_t outline = 0;
    void levelGrid() { outline = levelGridOn({{80, 0, 0}, {120, 0, 0}, {120, 40, 0}, {80, 40, 0}}); }
    void plateau() { outline = drawPlateau(); }
    void structures() {
        ed->doc.structMembers.push_back(kz::StructMember{});
        typeLines({"QUADROESTRUTURA", "700,700"});
    }
    void changeMember(const std::function<void(kz::StructMember&)>& change) {
        change(ed->doc.structMembers[0]);
        ed->markChanged();
        paint();
    }
    // EDITARCORREDOR with its "Excluir" box ticked.
    void deleteCorridor() {
        line("EDITARCORREDOR");
        ASSERT_FALSE(ed->dialogs.empty());
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        ASSERT_GT(d->fields.size(), 51u);
        d->fields[51].value = "1";
        d->onOk(*ed, *d);
        ASSERT_TRUE(ed->doc.corridors.empty());
        paint();
    }
    void eraseAlignment() { erase(ed->doc.alignments[0].id); }
    // Nothing said out of date, and no recorded drawing marked.
    void expectAllCurrent() const {
        EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
        for (const std::string& key : kz::recordedDrawings(ed->doc))
            EXPECT_FALSE(kz::isOutOfDate(ed->doc, key)) << key;
    }
    std::vector<kz::Entity> objectsOf(const std::string& key) const {
        std::vector<kz::Entity> out;
        for (int32_t id : kz::drawingObjectIds(ed->doc, key))
            if (const kz::Entity* e = std::as_const(ed->doc).findEntity(id)) out.push_back(*e);
        return out;
    }
};

// Outputs x (each source they read changed, erased, renamed): the output is left as it was and
// marked out of date, said once, with what changed, until its command draws it again.
TEST_F(OutputSources, EveryOutputIsMarkedWhenWhatItReadChangesOrGoes) {
    struct Case {
        const char* what;
        const char* prefix; // of the output's key
        std::function<void(OutputSources&)> make;
        std::function<void(OutputSources&)> change;
        const char* message;
    };
    const auto vertex = [](OutputSources& t) { return t.pointId(40, -100); };
    const auto textHeight = [](OutputSources& t) {
        t.typeLines({"(setvar \"TEXTSIZE\" 3.5)"});
        t.paint();
    };
    const std::vector<Case> cases = {
        {"memorial, a vertex's height in the property grid", "owner.MEMORIAL.", &OutputSources::memorial,
         [vertex](OutputSources& t) { t.setProperty(vertex(t), "pt:z", "105.25"); },
         "rótulos e quadros do memorial (pontos de que foi feito mudaram)"},
        {"memorial, a vertex's point renamed", "owner.MEMORIAL.", &OutputSources::memorial,
         [vertex](OutputSources& t) { t.setProperty(vertex(t), "pt:num", "900"); },
         "rótulos e quadros do memorial (pontos de que foi feito mudaram)"},
        {"memorial, a vertex's point erased", "owner.MEMORIAL.", &OutputSources::memorial,
         [vertex](OutputSources& t) { t.erase(vertex(t)); },
         "rótulos e quadros do memorial (pontos de que foi feito foram apagados)"},
        {"memorial, a neighbour edited", "owner.MEMORIAL.", &OutputSources::memorial,
         [](OutputSources& t) {
             t.editor().doc.memorial.neighbours = "Rua B\nRua A\nRua A\nRua A";
             t.editor().markChanged();
             t.paint();
         },
         "rótulos e quadros do memorial (as configurações de que foi feito mudaram)"},
        {"memorial, the polygon erased", "owner.MEMORIAL.", &OutputSources::memorial,
         [](OutputSources& t) { t.erase(t.memorialSquare); },
         "rótulos e quadros do memorial (objetos de que foi feito foram apagados)"},
        {"lot table, the minimum area raised", "owner.LOTES.", &OutputSources::lots,
         [](OutputSources& t) {
             t.typeLines({"-CONFIGLOTES", "1000", "", "", ""});
         },
         "quadro de lotes (as configurações de que foi feito mudaram)"},
        {"lot table, the drawing's text height changed", "owner.LOTES.", &OutputSources::lots, textHeight,
         "quadro de lotes (as configurações de que foi feito mudaram)"},
        {"lot side labels, the drawing's text height changed", "owner.COTASLOTES.", &OutputSources::lotSides,
         textHeight, "cotas dos lotes (as configurações de que foi feito mudaram)"},
        {"lot table, a lot renamed", "owner.LOTES.", &OutputSources::lots,
         [](OutputSources& t) { t.setProperty(t.lotLabel, "txt", "L7"); },
         "quadro de lotes (objetos de que foi feito mudaram)"},
        {"lot table, a lot erased", "owner.LOTES.", &OutputSources::lots, [](OutputSources& t) { t.erase(t.lot); },
         "quadro de lotes (objetos de que foi feito foram apagados)"},
        {"levelling grid, its outline moved 15 m", "owner.NIVELAMENTO.", &OutputSources::levelGrid,
         [](OutputSources& t) { t.move(t.outline, "15,0"); },
         "malha de nivelamento (objetos de que foi feito mudaram)"},
        {"levelling grid, its outline erased", "owner.NIVELAMENTO.", &OutputSources::levelGrid,
         [](OutputSources& t) { t.erase(t.outline); },
         "malha de nivelamento (objetos de que foi feito foram apagados)"},
        {"levelling grid, its terrain renamed as a design surface (no terrain any more)", "owner.NIVELAMENTO.",
         &OutputSources::levelGrid,
         [](OutputSources& t) { t.setProperty(t.editor().doc.surfaces[0].id, "sf:name", "VOL-TN"); },
         "malha de nivelamento (o terreno de que foi feito é agora outra superfície)"},
        {"plateau, its outline moved 15 m", "owner.PLATO.", &OutputSources::plateau,
         [](OutputSources& t) { t.move(t.outline, "15,0"); }, "platô 98.00 (objetos de que foi feito mudaram)"},
        {"plateau, its outline erased", "owner.PLATO.", &OutputSources::plateau,
         [](OutputSources& t) { t.erase(t.outline); }, "platô 98.00 (objetos de que foi feito foram apagados)"},
        {"structures table, a member's width changed", "owner.ESTRUTURAS.", &OutputSources::structures,
         [](OutputSources& t) { t.changeMember([](kz::StructMember& m) { m.b = 30; }); },
         "quadro de estruturas (as configurações de que foi feito mudaram)"},
        {"structures table, a member renamed", "owner.ESTRUTURAS.", &OutputSources::structures,
         [](OutputSources& t) { t.changeMember([](kz::StructMember& m) { m.name = "V2"; }); },
         "quadro de estruturas (as configurações de que foi feito mudaram)"},
        {"corridor's mass haul, the alignment erased", "owner.BRK.",
         [](OutputSources& t) {
             t.typeLines({"BRUCKNER", "", "300,-600"});
         },
         &OutputSources::eraseAlignment,
         "diagrama de Bruckner do corredor COR-1 (o eixo EIXO-1, de que foi feito, não existe mais)"},
        {"corridor's mass haul, the corridor deleted", "owner.BRK.",
         [](OutputSources& t) {
             t.typeLines({"BRUCKNER", "", "300,-600"});
         },
         &OutputSources::deleteCorridor,
         "diagrama de Bruckner do corredor COR-1 (o corredor COR-1, de que foi feito, não existe mais)"},
        {"corridor's volume table, the alignment erased", "TABELA:", &OutputSources::corridorTable,
         &OutputSources::eraseAlignment,
         "quadro de volumes do corredor COR-1 (o eixo EIXO-1, de que foi feito, não existe mais)"},
        {"corridor's volume table, the corridor deleted", "TABELA:", &OutputSources::corridorTable,
         &OutputSources::deleteCorridor,
         "quadro de volumes do corredor COR-1 (o corredor COR-1, de que foi feito, não existe mais)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWith([&] { c.make(*this); });
        if (HasFatalFailure()) return;
        const std::vector<std::string> keys = recorded(c.prefix);
        ASSERT_EQ(keys.size(), 1u) << lastLine();
        const std::string key = keys.front();
        EXPECT_FALSE(kz::isOutOfDate(ed->doc, key));
        const std::vector<kz::Entity> drawn = objectsOf(key);
        ASSERT_FALSE(drawn.empty());
        ed->history.clear();
        c.change(*this);
        if (HasFatalFailure()) return;
        paint();
        EXPECT_TRUE(kz::isOutOfDate(ed->doc, key));
        EXPECT_EQ(said(std::string("Desenho desatualizado: ") + c.message), 1u) << lastLine();
        EXPECT_TRUE(objectsOf(key) == drawn) << "left as it was";
        ed->markChanged();
        paint();
        EXPECT_EQ(said(std::string("Desenho desatualizado: ") + c.message), 1u) << "said once";
    }
}

// What a drawing read holds across a drawing file: the memorial's table read again from its file is
// current, and marked when a vertex's point or its settings change after the open.
TEST_F(OutputSources, WhatAnOutputReadHoldsAcrossADrawingFile) {
    for (const char* change : {"point", "settings"}) {
        SCOPED_TRACE(change);
        freshSite();
        if (HasFatalFailure()) return;
        memorial();
        paint();
        std::string text, error;
        kz::writeKZD(ed->doc, text);
        kz::Document read;
        ASSERT_TRUE(kz::readKZD(read, text, error)) << error;
        ed->doc = std::move(read);
        ed->markChanged();
        paint();
        ed->history.clear();
        if (std::string(change) == "point") {
            setProperty(pointId(0, -60), "pt:z", "99.5");
        } else {
            ed->doc.memorial.neighbours = "Rua B";
            ed->markChanged();
            paint();
        }
        EXPECT_EQ(said("Desenho desatualizado: rótulos e quadros do memorial"), 1u) << lastLine();
    }
}

// A source erased and brought back by DESFAZER leaves the output current and its objects as they
// were; read again from its file, the output is current, and marked once when the source goes again.
TEST_F(OutputSources, ASourceErasedAndUndoneAcrossAFileLeavesTheOutputCurrentThenMarked) {
    struct Case {
        const char* what;
        const char* prefix;
        std::function<void(OutputSources&)> make;
        std::function<int32_t(OutputSources&)> source;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"memorial, a vertex's point", "owner.MEMORIAL.", &OutputSources::memorial,
         [](OutputSources& t) { return t.pointId(40, -100); },
         "rótulos e quadros do memorial (pontos de que foi feito foram apagados)"},
        {"lot table, a lot", "owner.LOTES.", &OutputSources::lots, [](OutputSources& t) { return t.lot; },
         "quadro de lotes (objetos de que foi feito foram apagados)"},
        {"corridor's volume table, the alignment", "TABELA:", &OutputSources::corridorTable,
         [](OutputSources& t) { return t.editor().doc.alignments[0].id; },
         "quadro de volumes do corredor COR-1 (o eixo EIXO-1, de que foi feito, não existe mais)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWith([&] { c.make(*this); });
        if (HasFatalFailure()) return;
        const std::vector<std::string> keys = recorded(c.prefix);
        ASSERT_EQ(keys.size(), 1u) << lastLine();
        const std::string key = keys.front();
        const std::vector<kz::Entity> drawn = objectsOf(key);
        ASSERT_FALSE(drawn.empty());
        const int32_t source = c.source(*this);
        erase(source);
        EXPECT_TRUE(kz::isOutOfDate(ed->doc, key));
        line("DESFAZER");
        paint();
        EXPECT_FALSE(kz::isOutOfDate(ed->doc, key)) << "the source is back";
        EXPECT_TRUE(objectsOf(key) == drawn);
        std::string text, error;
        kz::writeKZD(ed->doc, text);
        kz::Document read;
        ASSERT_TRUE(kz::readKZD(read, text, error)) << error;
        ed->doc = std::move(read);
        ed->undoStack.clear();
        ed->redoStack.clear();
        ed->markChanged();
        paint();
        ed->history.clear();
        EXPECT_FALSE(kz::isOutOfDate(ed->doc, key)) << "read again from its file";
        const std::vector<kz::Entity> reopened = objectsOf(key);
        EXPECT_EQ(reopened.size(), drawn.size());
        erase(source);
        EXPECT_TRUE(kz::isOutOfDate(ed->doc, key));
        EXPECT_EQ(said(std::string("Desenho desatualizado: ") + c.message), 1u) << lastLine();
        EXPECT_TRUE(objectsOf(key) == reopened) << "left as it was";
    }
}

// The corridor itself, whose alignment is gone, is left as it was and marked, said once.
TEST_F(OutputSources, ACorridorWhoseAlignmentIsGoneIsMarked) {
    freshSite();
    if (HasFatalFailure()) return;
    const double cut = ed->doc.corridors[0].cutVolume;
    ed->history.clear();
    eraseAlignment();
    paint();
    EXPECT_EQ(said("Desenho desatualizado: corredor COR-1 (o eixo EIXO-1, de que foi feito, não existe mais)"), 1u)
        << lastLine();
    EXPECT_EQ(ed->doc.corridors[0].cutVolume, cut);
}

// What the drawing read and nothing else: a minimum no lot table reads, a label that names no lot,
// a line beside the levelling grid's outline, the text height set again to what it is leave each
// current.
TEST_F(OutputSources, WhatAnOutputDidNotReadLeavesItCurrent) {
    freshSite();
    if (HasFatalFailure()) return;
    memorial();
    lots();
    levelGrid();
    paint();
    ed->history.clear();
    kz::Entity label = kz::makeEntity(kz::EntText, "LOTES-TEXTO");
    label.vertices = {{500, 500, 0}};
    label.text = "L9";
    label.height = 1;
    ed->doc.addEntity(label);
    typeLines({"-CONFIGLOTES", "", "", "", "50"}); // the public areas' minimum: no lot table reads it
    kz::Entity beside = kz::makeEntity(kz::EntLine, "0");
    beside.vertices = {{80, 60, 0}, {120, 60, 0}};
    ed->doc.addEntity(beside);
    ed->markChanged();
    typeLines({"(setvar \"TEXTSIZE\" (getvar \"TEXTSIZE\"))"});
    paint();
    expectAllCurrent();
}

// An output out of date says so where it is used: the properties of its objects name it, why and
// the command that draws it again; the Toolspace lists it; PLOTAR warns, naming it, when a sheet it
// plots shows it, and not for a sheet that does not. Drawing it again clears all of that.
TEST_F(OutputSources, AnOutOfDateOutputShowsWhereItIsUsedUntilDrawnAgain) {
    freshSite();
    if (HasFatalFailure()) return;
    const std::string key = kz::alignmentOwnerKey(kz::kProfileOwnerKind, ed->doc.alignments[0].id);
    auto profileText = [&] {
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer.rfind("PRF-", 0) == 0 && e.type == kz::EntText) return e.id;
        return 0;
    };
    const int32_t moved = profileText();
    ASSERT_NE(moved, 0);
    move(moved, "3,0"); // one object moved on its own: not carried by a refresh
    ed->selection = {ed->doc.points[pointAt(100, 0)].id};
    ed->setPropertyValue("pt:z", "103");
    ed->selection.clear();
    paint();
    ASSERT_TRUE(kz::isOutOfDate(ed->doc, key)) << lastLine();
    const std::string what = "perfil do eixo " + ed->doc.alignments[0].name;

    const std::vector<kz::PropertyRow> rows = staleRows(moved);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].label, "Desenho");
    EXPECT_EQ(rows[1].value, what);
    EXPECT_EQ(rows[2].value, kz::kEditedApart);
    EXPECT_EQ(rows[3].kind, kz::PropertyRow::Button);
    EXPECT_EQ(rows[3].action, "rp:run:PERFIL");
    int32_t other = 0;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer.rfind("PRF-", 0) != 0 && e.layer.rfind("COR-", 0) != 0) other = e.id;
    ASSERT_NE(other, 0);
    EXPECT_TRUE(staleRows(other).empty()) << "not part of an output";

    const std::vector<kz::OutOfDateDrawing> listed = kz::outOfDateDrawings(ed->doc);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].what, what);
    EXPECT_EQ(listed[0].command, "PERFIL");

    // A sheet over the profile and one far from everything.
    kz::Sheet over;
    over.name = "Perfil";
    over.mainCenter = {100, 330};
    over.scale = 2000;
    ed->doc.sheets.push_back(over);
    kz::Sheet far = over;
    far.name = "Longe";
    far.mainCenter = {90000, 90000};
    ed->doc.sheets.push_back(far);
    TempFolder folder;
    auto plot = [&](int32_t sheet, const std::string& name) {
        ed->history.clear();
        std::string error;
        const std::string path = folder / name;
        EXPECT_TRUE(kz::plotSheetsToPdf(*ed, path, {sheet}, 1, error)) << error;
        return said("Aviso: o PDF " + path + " mostra um desenho desatualizado: " + what + " (" + kz::kEditedApart +
                    "; para desenhá-lo de novo: PERFIL).");
    };
    EXPECT_EQ(plot(0, "perfil.pdf"), 1u) << lastLine();
    EXPECT_EQ(plot(1, "longe.pdf"), 0u) << lastLine();
    // PLOTAR typed: every sheet, one warning for the drawing.
    ed->history.clear();
    line("PLOTAR");
    if (ed->activeCommand) line(folder / "todas.pdf");
    EXPECT_EQ(said("mostra um desenho desatualizado: " + what), 1u) << lastLine();

    // Drawn again: current, and nothing shows or warns of it.
    answer({"-PERFIL", "0,300", ""});
    paint();
    EXPECT_FALSE(kz::isOutOfDate(ed->doc, key));
    EXPECT_TRUE(kz::outOfDateDrawings(ed->doc).empty());
    const int32_t drawnAgain = profileText();
    ASSERT_NE(drawnAgain, 0);
    EXPECT_TRUE(staleRows(drawnAgain).empty());
    EXPECT_EQ(plot(0, "de-novo.pdf"), 0u) << lastLine();
    EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
}

// Renamed, the corridor's alignment is the same source: the corridor's diagram and volume table,
// which read it through the corridor, follow it and are not marked.
TEST_F(OutputSources, ACorridorsOutputsFollowItsAlignmentRenamed) {
    freshSite();
    if (HasFatalFailure()) return;
    typeLines({"BRUCKNER", "", "300,-600"});
    corridorTable();
    paint();
    ed->history.clear();
    setProperty(ed->doc.alignments[0].id, "al:name", "EIXO-A");
    ed->markChanged();
    paint();
    expectAllCurrent();
}

} // namespace
} // namespace kztest
