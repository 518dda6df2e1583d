/*
 * Draws closed polylines straight into the document, runs QUADROAREAS through the session as a
 * user would type it, and checks the table the command stores together with the lines it prints.
 * The fixture reads that table back from the document's meta entries, so the tests compare parsed
 * cells and not drawn entities. Where a test checks messages, it takes its mark before the
 * command, so that only later lines count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/tables/table_definition.h"
#include "tests/survey/commands/survey_session.h"

namespace kztest {
namespace {

class AreaTable : public SurveySession {
protected:
    // A w x h rectangle on the layer, closed by flag or by repeating its first vertex.
    void rect(const std::string& layer, double x, double y, double w, double h, bool repeatFirst = false) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, layer);
        e.vertices = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
        // The repeated form leaves the closed flag unset and has five vertices; the first test
        // counts one such lot among its two, so both ways of closing must be recognised.
        if (repeatFirst) e.vertices.push_back({x, y, 0});
        else e.closed = true;
        ed->doc.ensureLayer(layer, 7);
        ed->doc.addEntity(e);
    }
    // With no TABELA: entry the result is a default spec with no rows, which is how a test sees
    // that the table is gone. Every matching entry is read into the same spec, so keep to one
    // table per test.
    kz::TableSpec table() {
        kz::TableSpec t;
        for (const auto& [key, value] : ed->doc.meta)
            if (key.rfind("TABELA:", 0) == 0) {
                EXPECT_TRUE(kz::tableSpecFromText(value, t));
            }
        return t;
    }
    using Rows = std::vector<std::vector<std::string>>;
};

// Shares are of the tract's 1000 m2: lots 300 + 100 = 400 give 40 %, roads 200 give 20 %, and the
// remaining 400 is the difference row. Only the 100 m2 lot is under 125 m2.
TEST_F(AreaTable, SubdivisionWithATract) {
    rect("LOTES", 0, 0, 30, 10);
    rect("LOTES", 40, 0, 10, 10, true);
    rect("SISTEMA VIARIO", 0, 20, 20, 10);
    rect("GLEBA", -100, -100, 100, 10);
    const size_t from = mark();
    answer({"QUADROAREAS", "10,10"});
    const kz::TableSpec t = table();
    EXPECT_EQ(t.title, "QUADRO DE \xC3\x81REAS");
    EXPECT_EQ(t.layer, "LEV-TABELAS");
    EXPECT_EQ(t.headers, (std::vector<std::string>{"Discrimina\xC3\xA7\xC3\xA3o", "Quant.", "\xC3\x81rea (m2)", "%"}));
    const Rows expected = {
        {"Lotes", "2", "400,00", "40,00 %"},
        {"Sistema viário", "1", "200,00", "20,00 %"},
        {"Soma", "", "600,00", "60,00 %"},
        {"Gleba", "1", "1000,00", "100,00 %"},
        {"Diferença (gleba - soma)", "", "400,00", "40,00 %"},
    };
    EXPECT_EQ(t.rows, expected);
    EXPECT_TRUE(printedSince(from, "ATENCAO: areas publicas (viario + verde + institucional) = 20,00 % da gleba, abaixo "
                                   "de 35,00 % (CONFIGLOTES / lei municipal)."));
    EXPECT_EQ(lastLine(), "Quadro de areas por camada (GLEBA, LOTES, SISTEMA VIARIO). 1 lote(s) abaixo de 125 m2.");
    // A single undo must take the stored table away, not just its drawing.
    line("U");
    EXPECT_TRUE(table().rows.empty());
}

TEST_F(AreaTable, WithoutATractSharesAreOfTheSumAndTheMinimumIsTheDrawings) {
    rect("Lote 12", 0, 0, 20, 10);
    rect("AREA DE LAZER", 0, 20, 10, 10);
    rect("APP", 0, 40, 10, 10);
    // The 200 m2 lot passes the 125 m2 minimum of the first test but not this one, so the count of
    // one shows that the drawing's value is used.
    ed->doc.meta["LOT:AMIN"] = "250.5";
    ed->doc.meta["LOT:PUBMIN"] = "10";
    const size_t from = mark();
    answer({"QUADROAREAS", "0,0"});
    const Rows expected = {
        {"Lotes", "1", "200,00", "50,00 %"},
        {"Área verde", "1", "100,00", "25,00 %"},
        {"APP", "1", "100,00", "25,00 %"},
        {"Soma", "", "400,00", "100,00 %"},
    };
    EXPECT_EQ(table().rows, expected);
    for (const std::string& l : since(from)) EXPECT_EQ(l.rfind("ATENCAO", 0), std::string::npos);
    EXPECT_EQ(lastLine(), "Quadro de areas por camada (APP, AREA DE LAZER, Lote 12). 1 lote(s) abaixo de 250,5 m2.");
}

TEST_F(AreaTable, NothingRecognisedAndHiddenOrOpenLinesIgnored) {
    rect("MURO", 0, 0, 10, 10);
    kz::Entity open = kz::makeEntity(kz::EntPolyline, "LOTES");
    open.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    ed->doc.addEntity(open);
    rect("LOTES OFF", 0, 0, 10, 10);
    ed->doc.ensureLayer("LOTES OFF", 7).on = false;
    // A run that finds nothing must not leave an empty undo step.
    const size_t undo = ed->undoStack.size();
    answer({"QUADROAREAS", "0,0"});
    EXPECT_EQ(lastLine(), "Nenhuma polilinha fechada em camadas reconhecidas (LOTES, SISTEMA VIARIO, AREA VERDE, "
                          "INSTITUCIONAL, APP, GLEBA).");
    EXPECT_EQ(ed->undoStack.size(), undo);
    // A tract the classes fill within 1 % has no difference row.
    rect("GLEBA", 0, 0, 10, 10);
    // 99.6 of 100 m2 leaves 0.4 %, so the rows are lots, sum and tract.
    rect("LOTES", 0, 0, 9.96, 10);
    answer({"QUADROAREAS", "0,0"});
    EXPECT_EQ(table().rows.size(), 3u);
}

} // namespace
} // namespace kztest
