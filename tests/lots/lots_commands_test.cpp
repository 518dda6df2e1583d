// The lot commands run through the editor, typed as a user types them, with and without a host
// that offers dialogs.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/model/text_place.h"
#include "core/geometry/tin/surface.h"
#include "core/lots/lot_geometry.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/lots/lot_plan.h"
#include "core/lots/lot_records.h"
#include "core/lots/lots_tool.h"
#include "core/tables/insert_table.h"
#include "lots/lot_fixture.h"

namespace kztest {
namespace {

// Without a host LOTEAR asks for its values on the command line, and with one it opens a dialog
// after the front is picked. Tests choose between the two by setting ed->host before the command
// starts.
class LotCommands : public LotSession {
protected:
    // LOTEAR up to its fourth step: the block picked and the front from p to q.
    int32_t startLotear(const std::vector<kz::Vec2>& block, kz::Vec2 p, kz::Vec2 q) {
        // The block goes on its own layer, so the lots counted on LOTES are just those the
        // division made.
        const int32_t id = addLot(block, "QUADRAS");
        line("LOTEAR");
        pick(id);
        click(p);
        click(q);
        return id;
    }
    // Names come in the order in which onLayer returns the lots, so the tests check the numbering
    // sequence as well as the names.
    std::vector<std::string> lotNames() const {
        std::vector<std::string> names;
        for (const kz::Entity* e : onLayer("LOTES", kz::EntPolyline))
            names.push_back(kz::lotFields(*ed, *e, nullptr));
        return names;
    }
    // Has no effect until a test assigns its address to ed->host.
    LotDialogHost host;
};

TEST_F(LotCommands, FactoryKnowsTheNineNames) {
    for (const char* name : {"LOTEAR", "COTARLOTES", "TABELALOTES", "MEMORIALLOTES", "VERIFICARLOTES", "CONFIGLOTES",
                             "GEOREF", "EXPSHP", "EXPGEOJSON"})
        EXPECT_NE(kz::makeLotsTool(name), nullptr) << name;
    // Names are matched by exact case, and a command of another family gives null instead of a
    // tool.
    EXPECT_EQ(kz::makeLotsTool("lotear"), nullptr);
    EXPECT_EQ(kz::makeLotsTool("LINHA"), nullptr);
}

TEST_F(LotCommands, AreaDivisionFromTheCommandLineWithItsSummary) {
    // A minimum of 400 puts every 360 m² lot below the limit, which brings up the warning and the
    // red colour.
    ed->setNumSetting("LOT:AMIN", 400);
    startLotear(squareBlock(), {0, 0}, {60, 0});
    EXPECT_EQ(prompt(), "Dividir por [Area/Frente/Numero] <Area>");
    const size_t from = mark();
    // In order: Enter for division by area, 360 per lot, O for the options, Enter for the angle
    // and for the remainder, Q1 as the quadra, and Enter for the prefix, which then starts the
    // division.
    answer({"", "360", "O", "", "", "Q1", ""});
    EXPECT_EQ(lotNames(), (std::vector<std::string>{"Q1-L01", "Q1-L02", "Q1-L03", "Q1-L04", "Q1-L05", "Q1-L06",
                                                    "Q1-L07", "Q1-L08", "Q1-L09", "Q1-L10"}));
    EXPECT_TRUE(printedSince(from, "10 lote(s) na camada LOTES (quadra Q1): total 3600,00 m\xC2\xB2, media 360,00 "
                                   "m\xC2\xB2, sem sobra."));
    EXPECT_TRUE(printedSince(from, "ATENCAO: 10 lote(s) abaixo do minimo (area 400,00 m\xC2\xB2, frente 5,00 m), em "
                                   "vermelho: Q1-L01, Q1-L02, Q1-L03, Q1-L04, Q1-L05, Q1-L06, Q1-L07, Q1-L08, "
                                   "Q1-L09, Q1-L10. Ajuste em CONFIGLOTES."));
    // The red is set on each lot itself. The layer keeps colour 3, so lots that meet the minimum
    // are not affected.
    for (const kz::Entity* e : onLayer("LOTES", kz::EntPolyline)) EXPECT_EQ(e->color, 1);
    // Two texts per lot, its name and its area, for 10 lots.
    EXPECT_EQ(onLayer("LOTES-TEXTO", kz::EntText).size(), 20u);
    EXPECT_EQ(ed->doc.findLayer("LOTES")->color, 3);
    EXPECT_FALSE(ed->activeCommand);
    // One undo step takes the whole division away.
    ed->undo();
    EXPECT_TRUE(onLayer("LOTES", kz::EntPolyline).empty());
}

TEST_F(LotCommands, FrontageDivisionOfASeventyFiveMetreFront) {
    startLotear({{0, 0}, {75, 0}, {75, 40}, {0, 40}}, {0, 0}, {75, 0});
    // 75 / 15 gives exactly five lots, so no remainder rule comes into play.
    answer({"F", "15", ""});
    EXPECT_EQ(lotNames(), (std::vector<std::string>{"L01", "L02", "L03", "L04", "L05"}));
    double f = 0, d = 0;
    kz::lotFrontDepth(ed->doc, onLayer("LOTES", kz::EntPolyline)[2]->id, f, d);
    // The record holds four decimals, so the measures can be compared no closer than that.
    EXPECT_NEAR(f, 15, 1e-4);
    EXPECT_NEAR(d, 40, 1e-4);
}

TEST_F(LotCommands, OptionsAngleRemainderAndQuadra) {
    startLotear(squareBlock(), {0, 0}, {60, 0});
    const size_t from = mark();
    // The second Enter keeps the default area of 360. After O come an angle of 75 degrees, R to
    // redistribute the remainder, the quadra and Enter for the prefix.
    answer({"", "", "O", "75", "R", "Q3", ""});
    const std::vector<std::string> names = lotNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "Q3-L01");
    bool summary = false;
    // Only the end of the summary is looked for, so the test does not depend on how many lots the
    // slanted divisions produce.
    for (const std::string& l : since(from))
        summary = summary || l.find("lotes iguais (sobra redistribuida).") != std::string::npos;
    EXPECT_TRUE(summary);
}

TEST_F(LotCommands, ARemainderLetterOutsideTheOptionsIsRefused) {
    startLotear(squareBlock(), {0, 0}, {60, 0});
    const size_t from = mark();
    answer({"F", "14", "O", "", "X"});
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    EXPECT_EQ(prompt(), "Sobra [Juntar/Criar/Redistribuir] <Juntar>");
    EXPECT_TRUE(lotNames().empty());
    // The refused X left the command at the remainder step, so R answers that same step, followed
    // by Enter for the quadra and the prefix. 60 / 14 leaves 4 whole lots, which widen to 15 m
    // each, or 900 m².
    answer({"R", "", ""});
    EXPECT_EQ(lotNames().size(), 4u);
    EXPECT_TRUE(printedSince(from, "4 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 900,00 m\xC2\xB2, lotes "
                                   "iguais (sobra redistribuida)."));
}

// The summary says what became of the remainder on the 60 m front of the 60 x 60 block.
TEST_F(LotCommands, TheSummarySaysWhatBecameOfTheRemainder) {
    // An empty answer stands for Enter. By default a remainder under half a lot joins the last
    // one: a 14 m frontage leaves 4 m, or 240 m² against half of 840, and is joined. With 13 m, 8
    // m are left, 480 m² against half of 780, and become lot L05. C makes a separate lot of even
    // the 240 m², and R spreads it over the four lots.
    struct Case {
        std::vector<std::string> answers;
        const char* summary;
    } cases[] = {
        {{"F", "12", ""}, "5 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 720,00 m\xC2\xB2, sem sobra."},
        {{"F", "14", ""},
         "4 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 900,00 m\xC2\xB2, sobra juntada ao ultimo."},
        {{"F", "13", ""},
         "5 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 720,00 m\xC2\xB2, sobra de 480,00 m\xC2\xB2 virou o "
         "lote L05 (50% de um lote ou mais: nao juntada ao ultimo)."},
        {{"F", "14", "O", "", "C", "", ""},
         "5 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 720,00 m\xC2\xB2, sobra de 240,00 m\xC2\xB2 virou o "
         "lote L05."},
        {{"F", "14", "O", "", "R", "", ""},
         "4 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 900,00 m\xC2\xB2, lotes iguais (sobra "
         "redistribuida)."},
        {{"", "400", ""},
         "9 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 400,00 m\xC2\xB2, sem sobra."},
        {{"", "420", ""},
         "9 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 400,00 m\xC2\xB2, sobra de 240,00 m\xC2\xB2 virou o "
         "lote L09 (50% de um lote ou mais: nao juntada ao ultimo)."},
        {{"", "500", ""},
         "7 lote(s) na camada LOTES: total 3600,00 m\xC2\xB2, media 514,29 m\xC2\xB2, sobra juntada ao ultimo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        // The same editor serves every case. Replacing the document drops the lots and the values
        // the last case stored in doc.meta, which could otherwise become the defaults of the next
        // one.
        ed->doc = kz::Document();
        ed->undoStack.clear();
        startLotear(squareBlock(), {0, 0}, {60, 0});
        const size_t from = mark();
        answer(c.answers);
        EXPECT_TRUE(printedSince(from, c.summary)) << lastLine();
    }
}

TEST_F(LotCommands, CountStepTakesTheWholePart) {
    startLotear(squareBlock(), {0, 0}, {60, 0});
    // The fraction is cut off, not rounded: 0,5 becomes 0 and is refused, and 2,9 becomes 2 lots.
    answer({"N", "0,5"});
    EXPECT_EQ(lastLine(), "Valor invalido.");
    EXPECT_EQ(prompt(), "Numero de lotes <10>");
    // The A answers the prefix step and takes the place of the default L, giving A01 and A02.
    answer({"2,9", "A"});
    EXPECT_EQ(lotNames(), (std::vector<std::string>{"A01", "A02"}));
}

// A count beyond what one division cuts: the division stops at its cap, and the summary says so
// and how much of the block was left undivided, instead of a remainder joined to the last lot.
TEST_F(LotCommands, AHugeCountSaysWhereItStopped) {
    startLotear(squareBlock(), {0, 0}, {60, 0});
    const size_t from = mark();
    // Each lot would measure 3600 / 1000000 = 0.0036 m². At the cap, 20000 of them cover 72 m²,
    // which leaves 3528 m², and the mean prints as 0,00 because it is rounded to two decimals.
    answer({"N", "1000000", ""});
    EXPECT_EQ(onLayer("LOTES", kz::EntPolyline).size(), size_t(kz::kMaxLotCuts));
    EXPECT_TRUE(printedSince(from,
                             "20000 lote(s) na camada LOTES: total 72,00 m\xC2\xB2, media 0,00 m\xC2\xB2, parou no "
                             "limite de 20000 lotes: 3528,00 m\xC2\xB2 da quadra ficaram sem dividir."))
        << lastLine();
    for (const std::string& l : since(from))
        if (l.find("lote(s) na camada") != std::string::npos) {
            // The area beyond the cap is not a remainder in the sense of the remainder options, so
            // the summary must not use that word.
            EXPECT_EQ(l.find("sobra"), std::string::npos) << l;
        }
    // A count the block holds makes equal lots: nothing is left over.
    startLotear(squareBlock(), {0, 0}, {60, 0});
    answer({"N", "7", ""});
    EXPECT_NE(lastLine().find(", sem sobra."), std::string::npos) << lastLine();
}

// Bad typed values: "Valor invalido." (or "Opcao invalida."), the step asked again, nothing
// stored or drawn.
TEST_F(LotCommands, BadTypedAnswersKeepTheStep) {
    struct Case {
        // Answers that lead up to the step under test. An empty string is Enter, and an empty list
        // stays at the first question.
        std::vector<std::string> before;
        std::string bad, message, prompt;
    } cases[] = {
        {{}, "Z", "Opcao invalida.", "Dividir por [Area/Frente/Numero] <Area>"},
        {{""}, "abc", "Valor invalido.", "Area de cada lote (m2) <360>"},
        {{"F"}, "doze", "Valor invalido.", "Frente de cada lote (m) <12>"},
        {{"N"}, "dez", "Valor invalido.", "Numero de lotes <10>"},
        {{"N"}, "-3", "Valor invalido.", "Numero de lotes <10>"},
        {{"", "", "O"}, "reto", "Valor invalido.", "Angulo das divisas com a frente (graus) <90>"},
        {{"", "", "O", "", ""}, "Q;1", "Quadra e prefixo nao podem conter ';'.", "Quadra (Enter = sem)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        ed = std::make_unique<kz::Editor>();
        startLotear(squareBlock(), {0, 0}, {60, 0});
        answer(c.before);
        // Counted after the preceding answers, because the block itself is already an entity by
        // then. The comparison thus covers just the effect of the bad answer.
        const size_t entities = ed->doc.entities.size(), undo = ed->undoStack.size();
        line(c.bad);
        EXPECT_EQ(lastLine(), c.message);
        EXPECT_EQ(prompt(), c.prompt);
        EXPECT_EQ(ed->doc.entities.size(), entities);
        EXPECT_EQ(ed->undoStack.size(), undo);
        // Even values accepted at earlier steps, such as the area and the angle, are not yet in
        // the drawing: they are held back until the division runs.
        EXPECT_TRUE(ed->doc.meta.empty());
    }
    // A prefix with ";" is refused too and the step stays.
    ed = std::make_unique<kz::Editor>();
    startLotear(squareBlock(), {0, 0}, {60, 0});
    // Lot records separate their fields with semicolons, so one inside a prefix or a quadra would
    // shift the fields that follow it.
    answer({"", "", "L;1"});
    EXPECT_EQ(lastLine(), "Quadra e prefixo nao podem conter ';'.");
    EXPECT_EQ(prompt(), "Prefixo dos lotes <L> (O = opcoes: angulo, sobra, quadra)");
}

TEST_F(LotCommands, PickAndPointSteps) {
    const int32_t text = addText({5, 5}, "x");
    const int32_t block = addLot(squareBlock(), "QUADRAS");
    line("LOTEAR");
    EXPECT_EQ(prompt(), "Selecione a polilinha fechada da quadra");
    // A pick of the wrong kind of entity gives a message and leaves the command running, so the
    // next pick can still supply the block.
    pick(text);
    EXPECT_EQ(lastLine(), "Selecione uma polilinha fechada.");
    pick(block);
    // The picked block joins the selection, which shows the user which polyline is about to be
    // divided.
    EXPECT_TRUE(ed->selection.count(block));
    click({0, 0});
    click({0, 0}); // on top of the first point: nothing happens
    EXPECT_EQ(prompt(), "Segundo ponto da frente (direcao da divisao)");
    click({60, 0});
    EXPECT_EQ(prompt(), "Dividir por [Area/Frente/Numero] <Area>");
    ed->cancelCommand();
    line("LOTEAR");
    // Enter at the first step, with no block picked, ends the command.
    line("");
    EXPECT_FALSE(ed->activeCommand);
}

TEST_F(LotCommands, RefusedDivisionChangesNothing) {
    startLotear(squareBlock(), {0, 0}, {60, 0});
    const size_t undo = ed->undoStack.size();
    // The area step accepts -5 because it reads as a number, so the refusal comes later, from the
    // division itself. It must come before an undo step is recorded, or the user would have an
    // undo that changes nothing.
    answer({"", "-5", "L"});
    EXPECT_EQ(lastLine(), "Nao foi possivel dividir a quadra (confira a frente e os valores).");
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_TRUE(onLayer("LOTES", kz::EntPolyline).empty());
}

TEST_F(LotCommands, TheDialogDividesWithOneUndoStepForValuesAndLots) {
    ed->host = &host;
    startLotear(squareBlock(), {0, 0}, {60, 0});
    ASSERT_EQ(ed->dialogs.size(), 1u);
    kz::Dialog& d = *ed->dialogs.back();
    EXPECT_EQ(d.title, "Lotear quadra");
    EXPECT_EQ(d.subtitle, "Quadra com 3600,00 m\xC2\xB2. Divisas a partir do primeiro ponto da frente, no angulo "
                          "escolhido.");
    ASSERT_EQ(d.fields.size(), 15u);
    // The command has ended by the time the dialog is open, so everything the division needs must
    // travel with the dialog and its onOk.
    EXPECT_FALSE(ed->activeCommand);
    // Fields are addressed by position, so a field inserted earlier in the dialog shifts these
    // indexes. Index 6 takes the quadra and index 8 the number of the first lot, hence Q1-L05.
    d.fields[6].value = "Q1";
    d.fields[8].value = "5";
    d.fields[9].value = "0";
    d.fields[12].value = "-2";
    const size_t undo = ed->undoStack.size();
    // The dialog leaves the stack before its handler runs, and the local pointer keeps it alive
    // meanwhile, since onOk is a member of the dialog and also receives it as an argument.
    auto dialog = std::move(ed->dialogs.back());
    ed->dialogs.pop_back();
    dialog->onOk(*ed, *dialog);
    EXPECT_EQ(lotNames().front(), "Q1-L05");
    EXPECT_EQ(ed->doc.meta["LOT:FMIN"], "0.000000");
    EXPECT_EQ(ed->doc.meta["LOT:AREA"], "360.000000");
    // The stored values and the new lots share one undo step, so a single undo must remove both.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    ed->undo();
    EXPECT_TRUE(onLayer("LOTES", kz::EntPolyline).empty());
    // count is used because operator[] would create the missing key and hide whether undo had
    // removed it.
    EXPECT_EQ(ed->doc.meta.count("LOT:AREA"), 0u);
}

TEST_F(LotCommands, DialogCountZeroGivesOneLotAndLabelsTheSides) {
    ed->host = &host;
    startLotear(squareBlock(), {0, 0}, {60, 0});
    ASSERT_EQ(ed->dialogs.size(), 1u);
    auto dialog = std::move(ed->dialogs.back());
    ed->dialogs.pop_back();
    dialog->fields[0].value = "Numero de lotes iguais";
    // The dialog turns a count of 0 into one lot, whereas the typed count step refuses a value
    // whose whole part is 0.
    dialog->fields[3].value = "0";
    // A "1" in this field makes OK run COTARLOTES after the division. The single lot has four
    // sides and so gets four labels.
    dialog->fields[10].value = "1";
    const size_t from = mark();
    dialog->onOk(*ed, *dialog);
    ASSERT_EQ(onLayer("LOTES", kz::EntPolyline).size(), 1u);
    EXPECT_TRUE(printedSince(from, "Comando: COTARLOTES"));
    EXPECT_EQ(onLayer("LOTES-COTAS", kz::EntText).size(), 4u);
    // Text on this layer shows that OK drew the lot table as well.
    EXPECT_EQ(onLayer("LEV-TABELAS", kz::EntText).empty(), false);
}

TEST_F(LotCommands, DashedLotearNeverOpensTheDialog) {
    ed->host = &host;
    // The stored frontage becomes the default of the frontage step, so Enter there means 20 m and
    // the 60 m front gives three lots.
    ed->setNumSetting("LOT:FRENTE", 20);
    const int32_t id = addLot(squareBlock(), "QUADRAS");
    // The leading dash asks for the command line version, which takes precedence over a host that
    // offers dialogs.
    line("-LOTEAR");
    pick(id);
    click({0, 0});
    click({60, 0});
    EXPECT_TRUE(ed->dialogs.empty());
    answer({"F", "", ""});
    EXPECT_EQ(lotNames().size(), 3u);
}

TEST_F(LotCommands, ConfigLotesTypedClampsAndTakesOneUndoStep) {
    ed->host = &host;
    const size_t undo = ed->undoStack.size();
    line("-CONFIGLOTES");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(prompt(), "Area minima do lote (m2) <125>");
    answer({"abc"});
    EXPECT_EQ(lastLine(), "Valor invalido.");
    // A negative minimum is raised to 0 here instead of being refused. Enter at the third question
    // keeps the current value, 0, and the answer to the fourth question ends the command and
    // stores all four values.
    answer({"-3", "6", "", "40"});
    EXPECT_EQ(lastLine(), "Minimos do loteamento gravados no desenho.");
    EXPECT_EQ(ed->doc.meta["LOT:AMIN"], "0.000000");
    EXPECT_EQ(ed->doc.meta["LOT:FMIN"], "6.000000");
    EXPECT_EQ(ed->doc.meta["LOT:PMIN"], "0.000000");
    EXPECT_EQ(ed->doc.meta["LOT:PUBMIN"], "40.000000");
    // The four values are written together at the end, so one undo takes them all back.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    ed->undo();
    EXPECT_EQ(ed->doc.meta.count("LOT:AMIN"), 0u);
}

TEST_F(LotCommands, ConfigLotesDialog) {
    ed->host = &host;
    ed->setNumSetting("LOT:FMIN", 7.5);
    line("CONFIGLOTES");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    auto dialog = std::move(ed->dialogs.back());
    ed->dialogs.pop_back();
    EXPECT_EQ(dialog->title, "Minimos do loteamento");
    // The dialog shows numbers with a decimal comma, and its fields are read back in the same
    // form, as 12,5 below.
    EXPECT_EQ(dialog->fields[1].value, "7,5");
    // Text that is not a number keeps the value in force, 125. OK does not stop on it, unlike the
    // typed version, which asks again.
    dialog->fields[0].value = "nada";
    dialog->fields[1].value = "-3";
    dialog->fields[3].value = "12,5";
    dialog->onOk(*ed, *dialog);
    EXPECT_EQ(ed->doc.meta["LOT:AMIN"], "125.000000");
    EXPECT_EQ(ed->doc.meta["LOT:FMIN"], "0.000000");
    EXPECT_EQ(ed->doc.meta["LOT:PUBMIN"], "12.500000");
    EXPECT_TRUE(ed->modified);
}

// A narrow lot whose name and area run wider than the lot. The labels of its long sides keep off
// them: along a long side they slide beside it, inside the lot; a side too short for that puts its
// label outside. No label covers a lot's text or another label.
TEST_F(LotCommands, SideLabelsKeepOffTheLotsNameAndArea) {
    struct Case {
        double depth;
        size_t outside; // labels of the long sides put outside the lot
    };
    for (const Case c : {Case{30, 0}, Case{8, 2}}) {
        ed->doc.entities.clear();
        addLot({{0, 0}, {4, 0}, {4, c.depth}, {0, c.depth}});
        const double h = ed->doc.labelHeight, mid = c.depth / 2;
        // The name sits 0.75 h above the middle of the lot and the area 0.75 h below it, so
        // together they block the middle of both long sides.
        kz::addCentredText(*ed, kz::kLotTextLayer, {2, mid + 0.75 * h}, "L01", h, 0);
        kz::addCentredText(*ed, kz::kLotTextLayer, {2, mid - 0.75 * h}, "120,00 m\xC2\xB2", 0.75 * h, 0);
        ed->selection.clear();
        line("COTARLOTES");
        // Enter takes the default content of the labels, the length alone.
        line("");
        const auto labels = onLayer("LOTES-COTAS", kz::EntText);
        ASSERT_EQ(labels.size(), 4u) << c.depth;
        const auto texts = onLayer("LOTES-TEXTO", kz::EntText);
        ASSERT_EQ(texts.size(), 2u);
        size_t outside = 0;
        for (const kz::Entity* label : labels) {
            const kz::Box b = kz::entityExtents(*label);
            for (const kz::Entity* t : texts) EXPECT_FALSE(b.intersects(kz::entityExtents(*t))) << label->text;
            for (const kz::Entity* other : labels) {
                if (other != label) {
                    EXPECT_FALSE(b.intersects(kz::entityExtents(*other))) << label->text;
                }
            }
            // The long sides lie at x = 0 and x = 4, so a label centred beyond either one is
            // outside. The short sides have theirs near x = 2 and do not add to the count.
            outside += label->vertices[0].x < 0 || label->vertices[0].x > 4;
        }
        EXPECT_EQ(outside, c.outside) << c.depth;
    }
}

// Lots of 6 m by 60 m: their names and areas run along them, each inside its own lot, and the side
// labels COTARLOTES adds cover none of them nor each other.
TEST_F(LotCommands, NarrowLotsKeepTheirTextsInsideAndClear) {
    startLotear(squareBlock(), {0, 0}, {60, 0});
    answer({"", "360", ""});
    const auto lots = onLayer("LOTES", kz::EntPolyline);
    ASSERT_EQ(lots.size(), 10u);
    const auto texts = onLayer("LOTES-TEXTO", kz::EntText);
    ASSERT_EQ(texts.size(), 20u);
    for (size_t k = 0; k < texts.size(); ++k) {
        // Each lot has two texts in a row, so texts 0 and 1 belong to lot 0, texts 2 and 3 to lot
        // 1, and so on.
        const kz::Entity& lot = *lots[k / 2];
        const std::vector<kz::Vec2> ring = kz::polylineRing(lot);
        // The corners of the turned text itself are tested, which is stricter than testing its
        // centre: a text running across a 6 m lot would have its ends in the neighbours.
        for (kz::Vec2 corner : kz::textOutline(*texts[k]))
            EXPECT_TRUE(kz::pointInPolygon(ring, corner)) << texts[k]->text << " " << corner.x << "," << corner.y;
        for (size_t j = 0; j < texts.size(); ++j) {
            // Only texts of different lots are compared here.
            if (j / 2 != k / 2) {
                EXPECT_FALSE(kz::entityExtents(*texts[k]).intersects(kz::entityExtents(*texts[j])))
                    << texts[k]->text << " " << texts[j]->text;
            }
        }
    }
    ed->selection.clear();
    line("COTARLOTES");
    line("");
    const auto labels = onLayer("LOTES-COTAS", kz::EntText);
    ASSERT_EQ(labels.size(), 40u);
    // The pointers in texts date from before COTARLOTES added its labels, so the entities are
    // looked up again.
    const auto after = onLayer("LOTES-TEXTO", kz::EntText);
    for (size_t i = 0; i < labels.size(); ++i) {
        // Read from the left or from below, every one the same way up.
        EXPECT_GT(labels[i]->rotation, -std::numbers::pi / 2 + 1e-9) << i;
        EXPECT_LT(labels[i]->rotation, std::numbers::pi / 2 + 1e-9) << i;
        // A gap beside the lot's texts: the glyphs of both run a little past their estimated boxes.
        kz::Box b = kz::entityExtents(*labels[i]);
        const double gap = labels[i]->height / 4;
        b.xmin -= gap, b.ymin -= gap, b.xmax += gap, b.ymax += gap;
        for (const kz::Entity* t : after) EXPECT_FALSE(b.intersects(kz::entityExtents(*t))) << i << " " << t->text;
        for (size_t j = i + 1; j < labels.size(); ++j) EXPECT_FALSE(b.intersects(kz::entityExtents(*labels[j]))) << i;
    }
}

// A surveyed point stands at a side's middle, its number and elevation on its right where the side
// label goes: the label keeps off the point and its label, as off the lot's own texts. (The point
// labels on the screen keep off the side labels in turn: point_label_places_test.)
TEST_F(LotCommands, SideLabelsKeepOffThePointsAndTheirLabels) {
    addLot({{0, 0}, {20, 0}, {20, 30}, {0, 30}});
    ed->doc.points.push_back({31, 9.5, 0.9, 812.35, "MARCO", 0});
    line("COTARLOTES");
    line("");
    const auto labels = onLayer("LOTES-COTAS", kz::EntText);
    ASSERT_EQ(labels.size(), 4u);
    const double h = ed->doc.labelHeight;
    const kz::CogoPoint& p = ed->doc.points[0];
    // The point's marker and its label block on its right: number, elevation, description.
    const kz::Box point{p.easting - 0.3 * h, p.northing - 2.2 * h, p.easting + 4.3 * h, p.northing + 1.1 * h};
    for (const kz::Entity* label : labels) EXPECT_FALSE(kz::entityExtents(*label).intersects(point)) << label->text;
}

TEST_F(LotCommands, SideLabelsInsideEachLot) {
    addLot({{0, 0}, {20, 0}, {20, 30}, {0, 30}});
    // The same 20 x 30 shape, drawn clockwise.
    addLot({{100, 0}, {100, 30}, {120, 30}, {120, 0}});
    addLot({{200, 0}, {202.69, 0}, {202.69, 2.69}, {200, 2.69}});
    line("COTARLOTES");
    const size_t from = mark();
    line("");
    // The first two lots get four labels each and the 2.69 m square gets none, yet the message
    // still counts it among the 3 lots.
    EXPECT_TRUE(printedSince(from, "8 cota(s) em 3 lote(s), camada LOTES-COTAS (dentro de cada lote, alinhadas ao "
                                   "lado)."));
    const auto labels = onLayer("LOTES-COTAS", kz::EntText);
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[0]->text, "20,00");
    // Its descenders (0.92 of its height under its middle) a quarter of its height off its side,
    // and a fiftieth more.
    EXPECT_NEAR(labels[0]->vertices[0].x, 10, 1e-9);
    // With a height of 0.9 this is 0.9 x (0.92 + 0.25 + 0.02) = 1.071.
    EXPECT_NEAR(labels[0]->vertices[0].y, 1.071, 1e-9);
    EXPECT_NEAR(labels[0]->rotation, 0, 1e-12);
    EXPECT_NEAR(labels[0]->height, 0.9, 1e-12);
    // The clockwise copy: its bottom side runs west and is labelled the same way.
    const kz::Entity* bottom = labels[7];
    EXPECT_EQ(bottom->text, "20,00");
    EXPECT_NEAR(bottom->vertices[0].x, 110, 1e-9);
    EXPECT_NEAR(bottom->vertices[0].y, 1.071, 1e-9);
    EXPECT_NEAR(bottom->rotation, 0, 1e-12);
    EXPECT_NE(labels[0]->group, 0);
    // Another name for COTARLOTES. AMBOS asks for an angle after the length.
    line("CLOTES");
    line("AMBOS");
    const auto both = onLayer("LOTES-COTAS", kz::EntText);
    ASSERT_EQ(both.size(), 16u);
    // The literal is split after the degree sign because a hex escape takes in as many hex digits
    // as follow, and the zeros would become part of it. Index 8 is the first label of the second
    // run, as the first eight stay in place.
    EXPECT_EQ(both[8]->text, "20,00 - 90\xC2\xB0" "00'00\"");
    // Each run puts its labels in a group of its own.
    EXPECT_NE(both[8]->group, labels[0]->group);
}

TEST_F(LotCommands, LotTableInNaturalOrderWithTotals) {
    const int32_t a10 = addLot({{0, 0}, {20, 0}, {20, 15}, {0, 15}});
    const int32_t a2 = addLot({{30, 0}, {50, 0}, {50, 15}, {30, 15}});
    const int32_t b1 = addLot({{60, 0}, {70, 0}, {70, 10}, {60, 10}});
    const int32_t loose = addLot({{80, 0}, {95, 0}, {95, 10}, {80, 10}});
    ed->doc.meta[kz::lotRecordKey(a10)] = "A;10;20.0000;15.0000";
    // The frontage comes from the record, not from the 20 m drawn: 4.5 is under the 5 m minimum,
    // so the lot is marked although its area is large enough. The record has no shape field, so
    // nothing contradicts it.
    ed->doc.meta[kz::lotRecordKey(a2)] = "A;2;4.5000;15.0000";
    ed->doc.meta[kz::lotRecordKey(b1)] = "B;1;10.0000;10.0000";
    line("TABELALOTES");
    const size_t from = mark();
    click({0, -20});
    EXPECT_TRUE(printedSince(from, "Quadro com 4 lote(s). Frente e profundidade aparecem nos lotes criados pelo "
                                   "LOTEAR."));
    const std::vector<kz::TableEntry> tables = kz::listTables(*ed);
    ASSERT_EQ(tables.size(), 1u);
    kz::TableSpec t;
    ASSERT_TRUE(kz::storedTable(*ed, tables[0].id, t));
    EXPECT_EQ(t.title, "QUADRO DE LOTES");
    ASSERT_EQ(t.rows.size(), 5u);
    // A lot without a record is listed by its entity id and sorts first because its quadra is
    // empty. Its unknown measures are shown as "-" and do not count against it, since 150 m² is
    // above the minimum of 125.
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"", "#" + std::to_string(loose), "150,00", "50,00", "-", "-", "OK"}));
    EXPECT_EQ(t.rows[1],
              (std::vector<std::string>{"A", "2", "300,00", "70,00", "4,50", "15,00", "ABAIXO DO M\xC3\x8DNIMO"}));
    // Lot 2 comes before lot 10 although it was drawn later: digits are compared as numbers, where
    // plain text order would put "10" first.
    EXPECT_EQ(t.rows[2][1], "10");
    EXPECT_EQ(t.rows[3],
              (std::vector<std::string>{"B", "1", "100,00", "40,00", "10,00", "10,00", "ABAIXO DO M\xC3\x8DNIMO"}));
    // The areas add up to 150 + 300 + 300 + 100 = 850 and the perimeters to 50 + 70 + 70 + 40 =
    // 230. Below the minimum are A 2 by its frontage and B 1 by its 100 m².
    EXPECT_EQ(t.rows[4], (std::vector<std::string>{"TOTAL", "4 lotes", "850,00", "230,00", "", "", "2 abaixo"}));
    EXPECT_EQ(ed->doc.findLayer("LEV-TABELAS")->color, 7);
}

TEST_F(LotCommands, NoLotsMessage) {
    for (const char* command : {"TABELALOTES", "COTARLOTES", "VERIFICARLOTES"}) {
        ed = std::make_unique<kz::Editor>();
        line(command);
        // A command that is still waiting for a point gets one. Those that ended at once with the
        // message need none.
        if (ed->activeCommand) click({0, 0});
        EXPECT_EQ(lastLine(), kz::kNoLots) << command;
        EXPECT_TRUE(ed->undoStack.empty());
    }
}


} // namespace
} // namespace kztest
