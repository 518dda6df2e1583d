/*
 * Checks the design of beams, columns, footings, slabs and caissons from form to drawing. A form
 * is filled from a StructMember and read back into one, "Calcular" stores it in doc.structMembers,
 * and designMember supplies the results that the table and the section drawings show. Expected
 * steel, stirrups and bar counts are taken from designMember, so these tests check that table and
 * drawing agree with the design, not the design itself. Members are sized in centimetres and drawn
 * in metres, on the EST- layers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/host/host.h"
#include "core/commands/api/command.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/layer.h"
#include "core/document/text/accents.h"
#include "core/host/process_state.h"
#include "core/struct/struct_design.h"
#include "core/struct/struct_dialog.h"
#include "core/struct/struct_section.h"
#include "core/struct/struct_table.h"
#include "core/struct/struct_tool.h"
#include "core/tables/insert_table.h"
#include "core/tables/window/table_window_state.h"
#include "support/editor_session.h"
#include "support/label_overlaps.h"

namespace {

// The meaning of p1 and p2 depends on kind: for a beam (0) the moment Mk and shear Vk, for a
// column (1) p1 is the load Nk, for a slab (3) both are loads per square metre. Kind 2 is a
// footing and 4 a caisson. Fields not set here keep the defaults of StructMember.
kz::StructMember member(int32_t kind, const std::string& name, double b, double h, double p1, double p2 = 0) {
    kz::StructMember m;
    m.kind = kind;
    m.name = name;
    m.b = b;
    m.h = h;
    m.p1 = p1;
    m.p2 = p2;
    return m;
}

class StructCommands : public kztest::EditorSession {
protected:
    // The design commands are typed by the user, with a window to open their forms in.
    void SetUp() override {
        // The base runs first, then the host is attached to its editor.
        EditorSession::SetUp();
        ed->host = &host;
    }
    // The editor keeps just a pointer to it, so it is a member of the fixture and not a local of
    // SetUp.
    kz::Host host;
    void click(kz::Vec2 at) {
        kz::Input in;
        in.kind = kz::kInputPoint;
        in.point = at;
        ed->deliverInput(in);
    }
    // A default Input stands for the Enter key.
    void enter() { ed->deliverInput(kz::Input{}); }
    // The topmost dialog, or null when none is open. The editor owns it, so the pointer must not
    // be used after the dialog closes.
    kz::Dialog* top() { return ed->dialogs.empty() ? nullptr : ed->dialogs.back().get(); }
    // The pointers lead into doc.entities and hold until that list changes, so a test queries
    // again after each drawing or clear. as_const is needed although the method is const, because
    // ed is a pointer and does not pass constness on to the document.
    std::vector<const kz::Entity*> onLayer(const std::string& layer, int32_t type) const {
        std::vector<const kz::Entity*> out;
        for (const kz::Entity& e : std::as_const(ed->doc).entities)
            if (e.layer == layer && e.type == type) out.push_back(&e);
        return out;
    }
    int32_t layerColor(const std::string& name) const {
        for (const kz::Layer& l : ed->doc.layers)
            if (l.name == name) return l.color;
        // -1 tells a missing layer from one that has a colour.
        return -1;
    }
};

// ---- structure table ----

TEST(StructTable, RowsByKind) {
    kz::StructMember beam = member(0, "V1", 20, 50, 60);
    kz::StructMember column = member(1, "P1", 20, 40, 500);
    kz::StructMember slab = member(3, "L1", 0, 10, 1.5, 2);
    kz::StructMember caisson = member(4, "T1", 80, 0, 800, 300);
    caisson.fck = 20, caisson.p3 = 5, caisson.p4 = 6;
    const std::vector<std::string> v = kz::structTableRow(beam), p = kz::structTableRow(column);
    // The first five cells are pinned as text; cells 6 to 8 are compared with the design further
    // down, so a change in the calculation does not break this test.
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 5),
              (std::vector<std::string>{"V1", "Viga", "20 x 50", "C25", "Mk 60,0 kN.m"}));
    EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + 5),
              (std::vector<std::string>{"P1", "Pilar", "20 x 40", "C25", "Nk 500 kN"}));
    const std::vector<std::string> l = kz::structTableRow(slab);
    EXPECT_EQ(l[2], "h 10");
    // The load is the sum of p1, p2 and the slab's own weight: 1.5 + 2 + 0.10 m * 25 kN/m3 = 6,00.
    EXPECT_EQ(l[4], "p 6,00 kN/m2"); // the decimal comma of the steel area beside it
    const kz::StructDesign t = kz::designMember(caisson);
    const std::vector<std::string> c = kz::structTableRow(caisson);
    EXPECT_EQ(c[1], "Tubulão");
    // Shaft and base diameters are rounded to whole centimetres here.
    EXPECT_EQ(c[2], "f " + std::to_string(int(std::lround(t.resultA))) + " / b " +
                        std::to_string(int(std::lround(t.resultB))));
    const kz::StructDesign vd = kz::designMember(beam);
    EXPECT_EQ(v[6], vd.steelText);
    EXPECT_EQ(v[7], vd.stirrupText);
    EXPECT_EQ(v[8], vd.status);
    EXPECT_EQ(kz::structTableHeaders().size(), 9u);
    // One width for each of the nine headings; the two lists must stay the same length.
    EXPECT_EQ(kz::structTableWidths(), (std::vector<double>{6, 7, 13, 8, 13, 8, 30, 11, 22}));
}

TEST_F(StructCommands, TableNeedsMembersAndEnterDrawsNothing) {
    ed->runCommand("QUADROESTRUTURA");
    EXPECT_TRUE(printed("Nenhum cenario (DIMVIGA / DIMPILAR)."));
    EXPECT_FALSE(ed->activeCommand);
    ed->doc.structMembers.push_back(member(0, "V1", 20, 50, 60));
    ed->runCommand("QUADROESTRUTURA");
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->prompt, "Clique onde inserir o quadro de vigas e pilares");
    const size_t undo = ed->undoStack.size(), count = ed->doc.entities.size();
    // Enter in place of a point cancels: the command ends with no entity and no undo step, so undo
    // does not step through an empty change.
    enter();
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_EQ(ed->doc.entities.size(), count);
}

TEST_F(StructCommands, TableIsDrawnOnTheGreenTextLayer) {
    ed->doc.structMembers.push_back(member(0, "V1", 20, 50, 60));
    ed->doc.structMembers.push_back(member(1, "P1", 20, 40, 500));
    ed->runCommand("QUADROESTRUTURA");
    const size_t undo = ed->undoStack.size();
    click({5, 40});
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_EQ(layerColor("EST-TEXTO"), 3);
    const std::vector<kz::TableEntry> tables = kz::listTables(*ed);
    ASSERT_EQ(tables.size(), 1u);
    kz::TableSpec t;
    ASSERT_TRUE(kz::storedTable(*ed, tables[0].id, t));
    // The stored title keeps its accent, while the group made for the same table is named without
    // it.
    EXPECT_EQ(t.title, "ESTRUTURAS - PR\xC3\x89-DIMENSIONAMENTO");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1][0], "P1");
    EXPECT_EQ(ed->doc.groups.at(tables[0].id), "Tabela ESTRUTURAS - PRE-DIMENSIONAMENTO");
    // Holds for the whole table, its lines as well as its texts.
    for (const kz::Entity& e : ed->doc.entities) EXPECT_EQ(e.layer, "EST-TEXTO");
}

// ---- section drawings ----

TEST_F(StructCommands, SectionNeedsAChosenMember) {
    ed->runCommand("SECAOESTRUTURA");
    EXPECT_TRUE(printed("Escolha um cenario na planilha Estruturas."));
    EXPECT_FALSE(ed->activeCommand);
    ed->doc.structMembers.push_back(member(0, "V1", 20, 50, 60));
    kz::chooseStructScenario(*ed, -2); // the table button
    // The same message was printed by the first run, and printed() would find that one.
    ed->history.clear();
    ed->runCommand("SECAOESTRUTURA");
    EXPECT_TRUE(printed("Escolha um cenario na planilha Estruturas."));
}

TEST_F(StructCommands, SectionOfTheChosenMemberOnlyWhileTheListIsUnchanged) {
    ed->doc.structMembers.push_back(member(0, "V1", 20, 50, 60));
    ed->doc.structMembers.push_back(member(1, "P1", 20, 40, 500));
    kz::chooseStructScenario(*ed, 1);
    ed->runCommand("SECAOESTRUTURA");
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->prompt, "Clique onde desenhar a secao (canto inferior esquerdo; desenho em metros)");
    const size_t undo = ed->undoStack.size();
    // Cancelling keeps the chosen member: the command runs again below without a new choice.
    enter();
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_TRUE(ed->doc.entities.empty());
    ed->runCommand("SECAOESTRUTURA");
    click({0, 0});
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_TRUE(printed("Secao desenhada (camadas EST-*)."));
    ASSERT_FALSE(ed->doc.entities.empty());
    EXPECT_EQ(ed->doc.groups.at(ed->doc.entities.front().group), "Pilar P1");
    // Another member inserted before it: index 1 is now someone else, so nothing is drawn.
    ed->doc.structMembers.insert(ed->doc.structMembers.begin(), member(0, "V0", 20, 50, 60));
    const size_t count = ed->doc.entities.size();
    ed->history.clear();
    ed->runCommand("SECAOESTRUTURA");
    EXPECT_TRUE(printed("Escolha um cenario na planilha Estruturas."));
    EXPECT_EQ(ed->doc.entities.size(), count);
    // The refused request is dropped as well, so a later run cannot draw whichever member now has
    // that index.
    EXPECT_EQ(ed->tableWindow->structSectionRequest, -1);
}

TEST_F(StructCommands, SameMemberTwiceGivesTwoGroupsOfOneName) {
    const kz::StructMember v = member(0, "V1", 20, 50, 60);
    kz::drawStructSection(*ed, v, {0, 0});
    kz::drawStructSection(*ed, v, {1, 0});
    // Collects the distinct group ids in the order they first appear. Group names may repeat; the
    // id is what keeps the two drawings apart.
    std::vector<int32_t> groups;
    for (const kz::Entity& e : ed->doc.entities)
        if (std::find(groups.begin(), groups.end(), e.group) == groups.end()) groups.push_back(e.group);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(ed->doc.groups.at(groups[0]), "Viga V1");
    EXPECT_EQ(ed->doc.groups.at(groups[1]), "Viga V1");
    EXPECT_EQ(layerColor("EST-CONCRETO"), 7);
    EXPECT_EQ(layerColor("EST-ARMADURA"), 1);
    EXPECT_EQ(layerColor("EST-TEXTO"), 3);
}

TEST_F(StructCommands, BeamSectionOutlineStirrupAndBars) {
    kz::StructMember v = member(0, "V1", 20, 50, 60, 50);
    v.p3 = 5;
    const kz::StructDesign d = kz::designMember(v);
    kz::drawStructSection(*ed, v, {10, 20});
    const auto outline = onLayer("EST-CONCRETO", kz::EntPolyline);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->lineweight, 50);
    ASSERT_EQ(outline[0]->vertices.size(), 4u);
    // Vertex 2 is the corner opposite the insertion point: 20 x 50 cm from (10, 20) ends at (10.2,
    // 20.5) in metres.
    EXPECT_NEAR(outline[0]->vertices[2].x, 10.2, 1e-12);
    EXPECT_NEAR(outline[0]->vertices[2].y, 20.5, 1e-12);
    const auto stirrup = onLayer("EST-ARMADURA", kz::EntPolyline);
    ASSERT_EQ(stirrup.size(), 1u);
    // The 4 cm run from the concrete face to the bar centre, so half a bar and one stirrup come
    // off; diameters are in mm, hence 20 and 10. A 12.5 mm bar in a 5 mm stirrup gives 4 - 0.625 -
    // 0.5 = 2.875 cm, or 0.02875 m. The inset never goes below 2 cm.
    const double c = std::max((4 - d.barDia / 20 - d.stirrupDia / 10) / 100, 0.02);
    EXPECT_NEAR(stirrup[0]->vertices[0].x, 10 + c, 1e-12);
    EXPECT_TRUE(stirrup[0]->closed);
    const auto bars = onLayer("EST-ARMADURA", kz::EntHatch);
    // Each bar is one solid hatch. At least two are drawn at the top even when the design asks for
    // fewer, as the stirrup needs bars in its corners.
    ASSERT_EQ(bars.size(), size_t(d.nBars + std::max(d.nBars2, 2)));
    EXPECT_EQ(bars[0]->text, "SOLID");
    ASSERT_EQ(bars[0]->loops.size(), 1u);
    EXPECT_EQ(bars[0]->loops[0].size(), 16u);
    const auto texts = onLayer("EST-TEXTO", kz::EntText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->text, "V1  20 x 50");
    EXPECT_EQ(texts[2]->text, "Estribos " + d.stirrupText);
}

TEST_F(StructCommands, ColumnBarsFollowTheCount) {
    // The count is the design's; every even count is drawn whole, corners included.
    for (double p1 : {300.0, 900.0, 1800.0, 2600.0}) {
        // onLayer searches the whole document, so bars of the previous load would be added to the
        // count.
        ed->doc.entities.clear();
        const kz::StructMember p = member(1, "P1", 20, 40, p1);
        const kz::StructDesign d = kz::designMember(p);
        kz::drawStructSection(*ed, p, {0, 0});
        const auto bars = onLayer("EST-ARMADURA", kz::EntHatch);
        // For an odd count, or one below four, the drawing may differ from the design, so just the
        // four corner bars are required.
        if (d.nBars % 2 == 0 && d.nBars >= 4) EXPECT_EQ(bars.size(), size_t(d.nBars)) << p1;
        else EXPECT_GE(bars.size(), 4u) << p1;
    }
}

TEST_F(StructCommands, SlabPlanTakesTheLongSpanAlongX) {
    kz::StructMember l = member(3, "L1", 0, 10, 1.5, 2);
    // The longer side is given first here, and in the next test but two the shorter one. The
    // drawing sorts them itself: 6 m along x and 4 m along y, while the title names the shorter
    // side first.
    l.p4 = 6, l.p5 = 4;
    kz::drawStructSection(*ed, l, {0, 0});
    const auto outline = onLayer("EST-CONCRETO", kz::EntPolyline);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_NEAR(outline[0]->vertices[2].x, 6, 1e-12);
    EXPECT_NEAR(outline[0]->vertices[2].y, 4, 1e-12);
    EXPECT_EQ(onLayer("EST-ARMADURA", kz::EntPolyline).size(), 2u);
    const auto texts = onLayer("EST-TEXTO", kz::EntText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "L1  4,00 x 6,00 m  h = 10 cm");
}

// Every figure the structures write for a person has the decimal comma, whole numbers bare: the
// report's lines, the steel, stirrup and status texts, the table's cells and the drawn section
// texts hold no "." between two digits, for each kind of member.
TEST_F(StructCommands, EveryFigureAPersonReadsHasTheDecimalComma) {
    // True when a point stands between two digits: "6.00" is caught, the unit "kN.m" is not. The
    // loop leaves out the first and last characters, which lack a neighbour, and i + 1 < size()
    // also holds for an empty text, where size() - 1 would wrap round.
    const auto pointed = [](const std::string& t) {
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        for (size_t i = 1; i + 1 < t.size(); ++i)
            if (t[i] == '.' && digit(t[i - 1]) && digit(t[i + 1])) return true;
        return false;
    };
    kz::StructMember beam = member(0, "V1", 20, 50, 60, 50), twice = member(0, "V2", 20, 40, 150, 80);
    beam.p3 = twice.p3 = 5;
    kz::StructMember column = member(1, "P1", 20, 40, 500), footing = member(2, "S1", 20, 40, 500, 200);
    footing.cover = 5;
    // The two slabs differ in the ratio of their spans: 5/4 = 1.25 spans both ways, 5/2 = 2.5 is
    // above 2 and counts as spanning one way, so the texts of both cases are covered.
    kz::StructMember slab = member(3, "L1", 0, 10, 1.5, 2), oneWay = member(3, "L2", 0, 10, 1.5, 2);
    slab.p4 = 4, slab.p5 = 5, oneWay.p4 = 2, oneWay.p5 = 5;
    kz::StructMember caisson = member(4, "T1", 80, 0, 800, 300);
    caisson.fck = 20, caisson.p3 = 5, caisson.p4 = 6;
    for (const kz::StructMember& m : {beam, twice, column, footing, slab, oneWay, caisson}) {
        const kz::StructDesign d = kz::designMember(m);
        std::vector<std::string> texts = d.lines;
        for (const std::string& t : {d.steelText, d.stirrupText, d.status}) texts.push_back(t);
        for (const std::string& cell : kz::structTableRow(m)) texts.push_back(cell);
        ed->doc.entities.clear();
        kz::drawStructSection(*ed, m, {0, 0});
        const auto drawn = onLayer("EST-TEXTO", kz::EntText);
        // A member that drew no texts would otherwise pass unnoticed.
        EXPECT_GE(drawn.size(), 2u) << m.name;
        for (const kz::Entity* e : drawn) texts.push_back(e->text);
        for (const std::string& t : texts) EXPECT_FALSE(pointed(t)) << m.name << ": " << t;
    }
}

// What the table and the sheet draw of a design is the program's words in correct Portuguese (the
// members' names, "V1" or a user's "vao", as given): no cell or drawn text changes when accented
// again, and the kinds, spans, verdicts read with their accents.
TEST_F(StructCommands, EveryWordOfTheTableAndTheSheetInCorrectPortuguese) {
    kz::StructMember beam = member(0, "vao", 20, 50, 60, 50), column = member(1, "P1", 20, 40, 500);
    beam.p3 = 5;
    kz::StructMember slab = member(3, "L1", 0, 10, 1.5, 2), oneWay = member(3, "L2", 0, 10, 1.5, 2);
    slab.p4 = 4, slab.p5 = 5, oneWay.p4 = 2, oneWay.p5 = 5;
    kz::StructMember caisson = member(4, "T1", 80, 0, 800, 300);
    caisson.fck = 20, caisson.p3 = 5, caisson.p4 = 6;
    // A moment of 5 is small enough for minimum steel to govern, which brings out the "armadura
    // mínima" verdict looked for at the end.
    kz::StructMember minimal = member(0, "V3", 20, 50, 5, 0);
    std::string all;
    for (const kz::StructMember& m : {beam, column, slab, oneWay, caisson, minimal}) {
        std::vector<std::string> cells = kz::structTableRow(m);
        EXPECT_EQ(cells[0], m.name); // the name as given
        // The name belongs to the user and is not corrected: "vao" would come back from accentuate
        // as "vão" and fail the comparison. For the same reason drawn texts that begin with the
        // name are left out below.
        cells.erase(cells.begin());
        ed->doc.entities.clear();
        kz::drawStructSection(*ed, m, {0, 0});
        for (const kz::Entity* e : onLayer("EST-TEXTO", kz::EntText))
            if (e->text.rfind(m.name, 0) != 0) cells.push_back(e->text);
        for (const std::string& t : cells) {
            // A text that is already correct comes back unchanged, so any difference shows a word
            // written without its accent.
            EXPECT_EQ(kz::accentuate(t), t) << m.name << ": " << t;
            all += t + "\n";
        }
    }
    // The comparison above cannot notice a text that is missing altogether, so these words must
    // turn up somewhere among all the members.
    for (const char* word : {"Tubulão", "(vão menor)", "(vão maior)", "(distribuição)", "OK (armadura mínima)"})
        EXPECT_NE(all.find(word), std::string::npos) << word << " in\n" << all;
}

TEST_F(StructCommands, FootingPlanAndCaissonElevation) {
    kz::StructMember s = member(2, "S1", 20, 40, 500, 200);
    s.cover = 5;
    const kz::StructDesign sd = kz::designMember(s);
    kz::drawStructSection(*ed, s, {0, 0});
    const auto concrete = onLayer("EST-CONCRETO", kz::EntPolyline);
    ASSERT_EQ(concrete.size(), 2u);
    EXPECT_EQ(concrete[1]->lineweight, 35);
    // The column is 20 x 40 cm; its side of 40 is laid along x, giving 0.4 m.
    EXPECT_NEAR(concrete[1]->vertices[1].x - concrete[1]->vertices[0].x, 0.4, 1e-12); // larger side along x
    // One polyline per bar, with the bars of both directions added up.
    EXPECT_EQ(onLayer("EST-ARMADURA", kz::EntPolyline).size(), size_t(sd.nBars + sd.nBars2));

    ed->doc.entities.clear();
    kz::StructMember t = member(4, "T1", 80, 0, 800, 300);
    t.fck = 20, t.p3 = 5, t.p4 = 6;
    const kz::StructDesign td = kz::designMember(t);
    kz::drawStructSection(*ed, t, {0, 0});
    const auto body = onLayer("EST-CONCRETO", kz::EntPolyline);
    ASSERT_EQ(body.size(), 1u);
    ASSERT_EQ(body[0]->vertices.size(), 8u);
    // The base gets a straight foot of 0.2 m when it is wider than the shaft; with equal diameters
    // there is no widening and the slope starts at 0.
    const double y1 = td.resultA < td.resultB ? 0.2 : 0;
    EXPECT_NEAR(body[0]->vertices[2].y, y1, 1e-12);
    // The drawn height is the depth p4 of 6 m, unless resultC in metres plus 1.2 is more: 150 cm
    // would give 2.7, so the 6 would stand.
    EXPECT_NEAR(body[0]->vertices[4].y, std::max(td.resultC / 100 + 1.2, 6.0), 1e-12);
    const auto texts = onLayer("EST-TEXTO", kz::EntText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, "T1  fuste " + kz::barDiameterText(td.resultA) + " cm");
}

// ---- forms ----

TEST(StructForms, NextNamesCountTheKind) {
    std::vector<kz::StructMember> list = {member(0, "V1", 20, 50, 0), member(1, "P1", 20, 40, 0),
                                          member(0, "V2", 20, 50, 0)};
    // The number is the count of that kind plus one, so the column between the beams does not
    // matter. After the first beam is erased one is left, and the next name is V2.
    EXPECT_EQ(kz::newStructMember(list, 0).name, "V3");
    EXPECT_EQ(kz::newStructMember(list, 1).name, "P2");
    list.erase(list.begin());
    EXPECT_EQ(kz::newStructMember(list, 0).name, "V2");
    EXPECT_EQ(kz::newStructMember({}, 4).name, "T1");
}

TEST_F(StructCommands, BeamFormShowsTheStartingValues) {
    ed->runCommand("DIMVIGA");
    kz::Dialog* d = top();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->title, "Dimensionar viga (NBR 6118)");
    EXPECT_EQ(d->okLabel, "Calcular");
    EXPECT_EQ(d->tabs, (std::vector<std::string>{"Secao e materiais", "Esforcos"}));
    std::vector<std::string> values;
    for (const kz::DialogField& f : d->fields) values.push_back(f.value);
    // The other form tests address fields by position, so this order matters: 0 name, 1 and 2 the
    // sides, 3 fck, 4 steel, 5 cover, 6 gammaF, 7 Mk, 8 Vk, 9 span, 11 distributed load, 12
    // support scheme.
    EXPECT_EQ(values, (std::vector<std::string>{"V1", "20", "50", "25", "CA-50", "4", "1,4", "60", "50", "5", "", "0",
                                                "Biapoiada (qL2/8)"}));
    EXPECT_EQ(d->fields[7].tab, 1);
}

TEST(StructForms, ReadBackFallbacksAndSchemes) {
    const kz::StructMember start = kz::newStructMember({}, 0);
    std::unique_ptr<kz::Dialog> d = kz::structForm(start);
    // Unusable answers fall back to the start member: an empty name to V1, "abc" to 50. A comma is
    // read as the decimal sign, and a gammaF of 0.8 is raised to 1.
    d->fields[0].value = "";
    d->fields[1].value = "1,5";
    d->fields[2].value = "abc";
    d->fields[6].value = "0.8";
    d->fields[11].value = "10";
    d->fields[12].value = "Engastada e apoiada (qL2/8 no engaste)";
    kz::StructMember m = kz::readStructForm(*d, start);
    EXPECT_EQ(m.name, "V1");
    EXPECT_DOUBLE_EQ(m.b, 1.5);
    EXPECT_DOUBLE_EQ(m.h, 50); // the start member's
    EXPECT_DOUBLE_EQ(m.gammaF, 1);
    // With a load and a span the typed Mk and Vk are replaced: 10 * 5 * 5 / 8 = 31.25 for the
    // moment and 5/8 * 10 * 5 = 31.25 for the shear of this scheme.
    EXPECT_DOUBLE_EQ(m.p1, 31.25);
    EXPECT_DOUBLE_EQ(m.p2, 31.25);
    d->fields[6].value = "x";
    d->fields[3].value = "";
    // The trailing blank makes this a different text from "CA-60", so the steel is read as 500.
    d->fields[4].value = "CA-60 ";
    d->fields[9].value = "0";
    m = kz::readStructForm(*d, start);
    EXPECT_DOUBLE_EQ(m.gammaF, 1.4);
    EXPECT_DOUBLE_EQ(m.fck, 25);
    EXPECT_DOUBLE_EQ(m.fyk, 500);
    EXPECT_DOUBLE_EQ(m.p1, 60); // L = 0: the typed Mk and Vk
    EXPECT_DOUBLE_EQ(m.p2, 50);
    EXPECT_TRUE(std::isfinite(m.p3));
    // q = 10, L = 5 under every scheme.
    const double moments[] = {31.25, 250.0 / 12, 31.25, 125};
    const double shears[] = {25, 25, 31.25, 50};
    const char* schemes[] = {"Biapoiada (qL2/8)", "Engastada nos dois lados (qL2/12)",
                             "Engastada e apoiada (qL2/8 no engaste)", "Balanco (qL2/2)"};
    d->fields[9].value = "5";
    for (int i = 0; i < 4; ++i) {
        d->fields[12].value = schemes[i];
        m = kz::readStructForm(*d, start);
        EXPECT_NEAR(m.p1, moments[i], 1e-12) << i;
        EXPECT_NEAR(m.p2, shears[i], 1e-12) << i;
    }
}

TEST(StructForms, SlabAndFootingShowTheirSidesOrdered) {
    kz::StructMember l = kz::newStructMember({}, 3);
    // Slab sides are shown and stored with the shorter first, so 6 and 4 come back as 4 and 6. A
    // footing's column goes the other way: the larger side is shown first and is read back into h.
    l.p4 = 6, l.p5 = 4;
    std::unique_ptr<kz::Dialog> d = kz::structForm(l);
    EXPECT_EQ(d->fields[4].value, "4");
    EXPECT_EQ(d->fields[5].value, "6");
    kz::StructMember m = kz::readStructForm(*d, l);
    EXPECT_DOUBLE_EQ(m.p4, 4);
    EXPECT_DOUBLE_EQ(m.p5, 6);
    d->fields[6].value = "";
    EXPECT_DOUBLE_EQ(kz::readStructForm(*d, l).h, 10);

    kz::StructMember s = kz::newStructMember({}, 2);
    s.b = 40, s.h = 20;
    d = kz::structForm(s);
    EXPECT_EQ(d->title, "Dimensionar sapata isolada");
    EXPECT_EQ(d->command, "DIMPILAR");
    EXPECT_EQ(d->fields[4].value, "40");
    EXPECT_EQ(d->fields[5].value, "20");
    m = kz::readStructForm(*d, s);
    EXPECT_DOUBLE_EQ(m.h, 40);
    EXPECT_DOUBLE_EQ(m.b, 20);

    kz::StructMember p = kz::newStructMember({}, 1);
    // The form offers named steels, so a strength between them has to be shown as one: 550 still
    // reads CA-50, 600 reads CA-60.
    p.fyk = 550;
    EXPECT_EQ(kz::structForm(p)->fields[4].value, "CA-50");
    p.fyk = 600;
    EXPECT_EQ(kz::structForm(p)->fields[4].value, "CA-60");
}

TEST_F(StructCommands, CalcularStoresOneUndoStepAndMarksTheRow) {
    ed->runCommand("DIMPILAR");
    const size_t undo = ed->undoStack.size();
    ASSERT_TRUE(ed->dialogAction("dlg:ok"));
    ASSERT_EQ(ed->doc.structMembers.size(), 1u);
    EXPECT_EQ(ed->doc.structMembers[0].name, "P1");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    const kz::StructDesign d = kz::designMember(ed->doc.structMembers[0]);
    ASSERT_FALSE(d.lines.empty());
    EXPECT_TRUE(printed(d.lines.front()));
    ASSERT_TRUE(top());
    // After "Calcular" the table window is on top in place of the form, at the structures tab with
    // the new row marked.
    EXPECT_EQ(top()->kind, 7);
    EXPECT_EQ(top()->currentTab, 8);
    EXPECT_EQ(top()->selected, 0);
}

TEST_F(StructCommands, CalcularReplacesOnlyWhileTheListIsUnchanged) {
    ed->doc.structMembers = {member(0, "V1", 20, 50, 60), member(1, "P1", 20, 40, 500), member(0, "V2", 20, 50, 60)};
    // The last argument is the index of the member being edited; "Calcular" writes the result back
    // to that place.
    kz::openStructDialog(*ed, 0, 1);
    top()->fields[0].value = "P1b";
    ed->dialogAction("dlg:ok");
    ASSERT_EQ(ed->doc.structMembers.size(), 3u);
    EXPECT_EQ(ed->doc.structMembers[1].name, "P1b");
    EXPECT_EQ(top()->selected, 1);
    ed->closeDialog();

    kz::openStructDialog(*ed, 0, 1);
    top()->fields[0].value = "P1c";
    ed->doc.structMembers.erase(ed->doc.structMembers.begin()); // the list changes under the form
    ed->dialogAction("dlg:ok");
    // The index 1 now belongs to V2, so the result is appended instead of overwriting it. The list
    // becomes P1b, V2, P1c and the mark moves to row 2.
    ASSERT_EQ(ed->doc.structMembers.size(), 3u);
    EXPECT_EQ(ed->doc.structMembers[0].name, "P1b");
    EXPECT_EQ(ed->doc.structMembers[1].name, "V2");
    EXPECT_EQ(ed->doc.structMembers[2].name, "P1c");
    EXPECT_EQ(top()->selected, 2);
}

TEST_F(StructCommands, StructuresOpensItsTab) {
    ed->runCommand("ESTRUTURAS");
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->kind, 7);
    EXPECT_EQ(top()->currentTab, 8);
    ed->closeDialog();
    for (const char* name : {"DIMSAPATA", "DIMLAJE", "DIMTUBULAO"}) {
        ed->runCommand(name);
        ASSERT_TRUE(top()) << name;
        EXPECT_EQ(top()->okLabel, "Calcular");
        EXPECT_EQ(top()->command, "DIMPILAR");
        // Closed in each round, so that top() in the next one can only be the form just opened.
        ed->closeDialog();
    }
}

// Every text the structures' drawings and their table write stands clear of every other, each by
// its drawn rectangle: the sections of each kind from the smallest member to the largest, long
// names included, and the table of all of them. A member of no size once left its empty steel line
// as a text under its title.
TEST_F(StructCommands, EveryTextOfTheStructuresDrawingsStandsApart) {
    kz::StructMember beam = member(0, "V1", 20, 50, 60, 50), small = member(0, "V3", 12, 25, 10, 30),
                     big = member(0, "VIGA-PRINCIPAL-12", 100, 200, 600, 900);
    beam.p3 = 5;
    kz::StructMember column = member(1, "P1", 20, 40, 500), slender = member(1, "P2", 14, 14, 50),
                     heavy = member(1, "PILAR-A", 100, 100, 9000);
    kz::StructMember footing = member(2, "S1", 20, 40, 500, 200), narrow = member(2, "S2", 14, 14, 50, 50),
                     wide = member(2, "S3", 60, 100, 5000, 100);
    footing.cover = 5;
    kz::StructMember slab = member(3, "L1", 0, 10, 1.5, 2), thin = member(3, "L3", 0, 8, 0.5, 8);
    slab.p4 = 4, slab.p5 = 5, thin.p4 = 1, thin.p5 = 3;
    kz::StructMember caisson = member(4, "T1", 80, 0, 800, 300), deep = member(4, "T3", 200, 0, 9000, 600);
    caisson.fck = 20, caisson.p3 = 5, caisson.p4 = 6, deep.p3 = 20, deep.p4 = 20;
    // A 240-character name, an accented one and members of no size (their design finds no steel).
    const kz::StructMember named = member(0, std::string(240, 'V'), 20, 50, 60, 50),
                           accented = member(1, "PILAR-ÁREA", 20, 40, 500), flat = member(0, "V0", 0, 0, 0),
                           none = member(1, "P0", 0, 0, 0);
    const std::vector<kz::StructMember> all = {beam,    small,  big,  column, slender, heavy,   footing, narrow,
                                               wide,    slab,   thin, caisson, deep,   named,   accented, flat,
                                               none};
    // Returns copies, so the result does not depend on the document's list being left alone.
    auto texts = [this] {
        std::vector<kz::Entity> out;
        for (const kz::Entity& e : std::as_const(ed->doc).entities)
            if (e.type == kz::EntText) out.push_back(e);
        return out;
    };
    for (const kz::StructMember& m : all) {
        SCOPED_TRACE(m.name);
        ed->doc.entities.clear();
        // Drawn at the size of real map coordinates. Near 7 500 000 a single-precision number
        // moves in steps of 0.5, so any rounding to float on the way would push neighbouring texts
        // onto each other.
        kz::drawStructSection(*ed, m, {500000, 7500000});
        const std::vector<kz::Entity> drawn = texts();
        ASSERT_GE(drawn.size(), 2u);
        const std::vector<std::string> covering = kztest::textsCovering(drawn);
        // The streamed part is evaluated just when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
    }
    ed->doc.entities.clear();
    ed->doc.structMembers = all;
    kz::insertStructTable(*ed, {0, 0});
    const std::vector<kz::Entity> table = texts();
    // Ensures that the table really wrote a text for each member and more, before the overlap
    // check is taken as a result.
    ASSERT_GT(table.size(), all.size());
    const std::vector<std::string> covering = kztest::textsCovering(table);
    EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
}

} // namespace
