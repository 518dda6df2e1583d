/*
 * Drives FOLHASERIE, the command that cuts an alignment into a series of plan and profile sheets,
 * by typed lines and checks the sheets it adds to the document. A test puts its alignments
 * straight into ed->doc, starts the command, clicks near an alignment if there are several, then
 * answers scale, paper format and overlap in that order. Results are read back from
 * ed->doc.sheets, from the printed lines and, for refused input, from the size of the undo stack.
 * The counts rest on one rule: a sheet advances by its view width at the scale, less the overlap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/geometry/alignment/alignment.h"
#include "tests/survey/commands/survey_session.h"

namespace kztest {
namespace {

class SheetSeries : public SurveySession {
protected:
    // Adds a horizontal alignment of two vertices at height y. The reference points into
    // ed->doc.alignments, so the next call, which may move the vector's storage, ends its
    // validity: keep just the one from the last call.
    kz::Alignment& straight(double length, const std::string& name = "EIXO-1", double y = 0) {
        kz::Alignment a;
        a.name = name;
        a.pis = {{0, y}, {length, y}};
        a.rebuildElements();
        ed->doc.alignments.push_back(a);
        return ed->doc.alignments.back();
    }
};

// The command ends before its first question, so there is no prompt left to cancel.
TEST_F(SheetSeries, NeedsAnAlignment) {
    line("FOLHASERIE");
    EXPECT_FALSE(running());
    EXPECT_EQ(lastLine(), "Nenhum alinhamento (eixo) no desenho.");
}

TEST_F(SheetSeries, A1At1000CutsA1500mAlignmentInThree) {
    straight(1500);
    line("FOLHASERIE");
    EXPECT_EQ(prompt(), "Escala da planta e do perfil (1:N) <1000>"); // one alignment: no click
    const size_t from = mark();
    // Three Enters take 1:1000, A1 and an overlap of 20 m. The 737 mm view shows 737 m, so a sheet
    // advances 717 m and 1500 m needs three.
    answer({"", "", ""});
    ASSERT_EQ(ed->doc.sheets.size(), 3u);
    const std::vector<std::string> names = {"PP EIXO-1 01", "PP EIXO-1 02", "PP EIXO-1 03"};
    for (size_t k = 0; k < 3; ++k) {
        const kz::Sheet& s = ed->doc.sheets[k];
        EXPECT_EQ(s.name, names[k]);
        EXPECT_EQ(s.sheetNumber, "0" + std::to_string(k + 1) + "/03");
        EXPECT_EQ(s.paperIndex, 1);
        EXPECT_EQ(s.frameTemplate, 5);
        EXPECT_FALSE(s.mainPlan);
        ASSERT_EQ(s.views.size(), 1u);
        EXPECT_DOUBLE_EQ(s.views[0].width, 737);
        EXPECT_DOUBLE_EQ(s.views[0].height, 594 - 20 - 4);
        EXPECT_EQ(s.views[0].scale, 1000);
    }
    // The third sheet starts at 2 x 717 = 1434 m, which is station 71+14 with stations of 20 m,
    // and ends with the alignment at 1500 m, 75+0. Its view is centred on that shorter stretch:
    // (1434 + 1500) / 2 = 1467.
    EXPECT_EQ(ed->doc.sheets[2].title, "PLANTA E PERFIL - EIXO-1 - EST. 71+14 A 75+0");
    EXPECT_NEAR(ed->doc.sheets[2].views[0].center.x, 1467, 1e-6);
    EXPECT_TRUE(printedSince(from,
                             "3 folha(s) de planta criadas para o eixo EIXO-1 (A1, 1:1000, 717 m por folha). Abas "
                             "\"PP EIXO-1 ...\"; PLOTAR > Todas as folhas gera o PDF."));
    EXPECT_TRUE(printedSince(from, "O eixo nao tem perfil desenhado (PERFIL): as folhas ficaram so com a planta."));
    // The command ends on the first sheet of the series, not on the last one made.
    EXPECT_EQ(ed->paperSpace.currentSheet, 0);
}

TEST_F(SheetSeries, SheetCountsAndTheLimit) {
    struct Case {
        double length;
        size_t sheets;
        const char* message;
    };
    // A3 at 1:1000 with 20 m overlap: 299 m per sheet.
    const Case cases[] = {{598, 2, nullptr},
                          {598.5, 3, nullptr},
                          {59800, 200, nullptr},
                          {59801, 0, "Seriam 201 folhas: use uma escala menor (1:N maior)."}};
    // 598 m is exactly 2 x 299 and gets no third sheet, while half a metre more does. 200 x 299 =
    // 59800 m is the longest alignment taken; one metre more would need sheet 201 and makes none
    // at all.
    for (const Case& c : cases) {
        ed->doc.alignments.clear();
        ed->doc.sheets.clear();
        straight(c.length);
        line("FOLHASERIE");
        answer({"", "A3", ""});
        EXPECT_EQ(ed->doc.sheets.size(), c.sheets) << c.length;
        if (c.message) {
            EXPECT_EQ(lastLine(), c.message);
        }
        // A finished series leaves its first sheet current, so the editor is taken off it before
        // the next pass clears the sheets.
        ed->enterSpace(-1);
    }
    ed->doc.sheets.clear();
    line("FOLHASERIE");
    // Counted once the command is running and compared after both refusals, so neither of them may
    // leave an undo step.
    const size_t undo = ed->undoStack.size();
    // An A3 view is 319 mm wide (299 + 20 at 1:1000). At 1:20 it shows 6.38 m, less than the
    // overlap of 15 m, so the series could not advance.
    answer({"20", "A3", "15"});
    EXPECT_EQ(lastLine(), "Escala pequena demais para o formato: aumente a escala ou diminua a sobreposicao.");
    line("FOLHASERIE");
    answer({"1000", "A3", "-5"});
    EXPECT_EQ(lastLine(), "Escala ou sobreposicao invalida: use numeros, a sobreposicao 0 ou mais metros.");
    EXPECT_TRUE(ed->doc.sheets.empty());
    EXPECT_EQ(ed->undoStack.size(), undo);
}

TEST_F(SheetSeries, ProfileViewsAndTheNearestAlignment) {
    straight(500, "EIXO-A", 0);
    kz::Alignment& b = straight(500, "EIXO-B", 100);
    b.profilePlaced = true;
    b.profileOrigin = {0, 5000};
    b.profileVScale = 10;
    b.profileDatum = 90;
    b.profileHScale = 1;
    b.pvis = {{0, 100}, {500, 110}};
    kz::Surface terrain;
    terrain.name = "VOL-CORTE";
    ed->doc.surfaces.push_back(terrain);
    line("FOLHASERIE");
    EXPECT_EQ(prompt(), "Clique perto do eixo");
    // EIXO-A at y = 0 is 1000 m away and EIXO-B at y = 100 is 900 m away.
    line("50,1000"); // nearer B, though on neither
    EXPECT_EQ(prompt().rfind("Escala", 0), 0u);
    answer({"", "", ""});
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    const kz::Sheet& s = ed->doc.sheets[0];
    EXPECT_EQ(s.name, "PP EIXO-B 01");
    ASSERT_EQ(s.views.size(), 2u);
    const double usable = 594 - 20 - 4;
    EXPECT_DOUBLE_EQ(s.views[0].height, 0.52 * usable);
    EXPECT_DOUBLE_EQ(s.views[1].height, usable - 0.52 * usable - 3);
    EXPECT_EQ(s.views[1].name, "PERFIL LONGITUDINAL  (H 1:1000  V 1:100)");
    // Plan and profile share the 570 mm of usable height: 296.4 for the plan, a gap of 3, and
    // 270.6 for the profile. The profile starts at 12 + 296.4 + 3 = 311.4 mm and ends at 582, 12
    // mm short of the paper's 594.
    EXPECT_DOUBLE_EQ(s.views[1].y, 10 + 2 + 0.52 * usable + 3);
    // Grade from 100 to 110 over a base of 90 at 10 times: the view spans the base (5000) to
    // the top of the grade (5200); the volume surface is no terrain.
    EXPECT_NEAR(s.views[1].center.y, 5100, 1e-6);
    EXPECT_NEAR(s.views[1].center.x, 250, 1e-6);
}

// The profile view's name gives its scales as the ratios they are on the sheet: the plan's 1:N
// over the profile's horizontal and vertical scales, never a ratio rounded to a whole number or
// held at 1:1.
TEST_F(SheetSeries, TheProfileScalesAreTheRatiosOnTheSheet) {
    // The plan's N is divided by each profile scale: 100 / 30 gives 1:3,33 and 1000 / 0.5 gives
    // 1:2000. A quotient below 1 is turned round, so 50 / 100 = 0.5 reads 2:1.
    const struct Case {
        const char* scale;
        double horizontal, vertical;
        const char* name;
    } cases[] = {
        {"50", 1, 100, "PERFIL LONGITUDINAL  (H 1:50  V 2:1)"},
        {"100", 1, 30, "PERFIL LONGITUDINAL  (H 1:100  V 1:3,33)"},
        {"1000", 1, 10, "PERFIL LONGITUDINAL  (H 1:1000  V 1:100)"},
        {"1000", 0.5, 10, "PERFIL LONGITUDINAL  (H 1:2000  V 1:100)"},
        {"250", 1, 3, "PERFIL LONGITUDINAL  (H 1:250  V 1:83,33)"},
        {"50", 1, 20, "PERFIL LONGITUDINAL  (H 1:50  V 1:2,5)"},
    };
    kz::Alignment& a = straight(200);
    a.profilePlaced = true;
    a.profileOrigin = {0, 5000};
    a.profileDatum = 90;
    a.pvis = {{0, 100}, {200, 104}};
    for (const Case& c : cases) {
        ed->doc.alignments[0].profileHScale = c.horizontal;
        ed->doc.alignments[0].profileVScale = c.vertical;
        ed->doc.sheets.clear();
        line("FOLHASERIE");
        answer({c.scale, "", ""});
        // Stops here if the command was refused, since the lines below index the first sheet; the
        // last printed line tells why.
        ASSERT_FALSE(ed->doc.sheets.empty()) << c.name << ": " << lastLine();
        ASSERT_EQ(ed->doc.sheets[0].views.size(), 2u) << c.name;
        EXPECT_EQ(ed->doc.sheets[0].views[1].name, c.name);
    }
}

} // namespace
} // namespace kztest
