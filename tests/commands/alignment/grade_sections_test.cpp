#include <cmath>
#include <filesystem>
#include <random>

#include "core/commands/api/dialog.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "tests/commands/alignment/alignment_fixture.h"
#include "tests/support/temp_folder.h"

namespace kztest {
namespace {

using GradeCommands = AlignmentSession;

TEST_F(GradeCommands, TypedPvisGradesAndUndo) {
    makeAlignment({{0, 0}, {300, 0}});
    size_t undo = ed->undoStack.size();
    line("GREIDE");
    EXPECT_EQ(prompt(), "PVI: clique no perfil ou digite est,cota[,L]  [CV comp. curva=0.0 / Desfazer / Limpar]");
    line("100;55,2"); // ";" separates, so the comma is decimal
    EXPECT_TRUE(printed("PVI est 5+0.00  cota 55,200"));
    line("0,50");
    line("400,60,30"); // beyond the end: clamped
    EXPECT_TRUE(printed("PVI est 15+0.00  cota 60,000  L=30,00"));
    line("x");
    EXPECT_TRUE(printed("Use est,cota[,L]"));
    const kz::Alignment& al = ed->doc.alignments[0];
    ASSERT_EQ(al.pvis.size(), 3u);
    EXPECT_EQ(al.pvis[0].station, 0);
    EXPECT_EQ(al.pvis[2].station, 300);
    EXPECT_EQ(ed->undoStack.size(), undo + 3);
    line("");
    // Independent grades: (55.2 - 50) / 100 and (60 - 55.2) / 200.
    EXPECT_TRUE(printed("  0+0.00 -> 5+0.00   i = " + kz::formatComma(5.2, 3) + " %"));
    EXPECT_TRUE(printed("  5+0.00 -> 15+0.00   i = " + kz::formatComma(4.8 / 200 * 100, 3) + " %"));
    ed->undo();
    EXPECT_EQ(ed->doc.alignments[0].pvis.size(), 2u);
}

TEST_F(GradeCommands, RemoveLastClearAndSinglePvi) {
    makeAlignment({{0, 0}, {300, 0}});
    line("GREIDE");
    line("0,50");
    line("200,52");
    line("100,51");
    line("D");
    const kz::Alignment& al = ed->doc.alignments[0];
    ASSERT_EQ(al.pvis.size(), 2u);
    EXPECT_EQ(al.pvis[1].station, 100);
    line("L");
    EXPECT_TRUE(al.pvis.empty());
    line("10,5");
    size_t lines = ed->history.size();
    line("");
    EXPECT_EQ(running(), "");
    EXPECT_EQ(ed->history.size(), lines + 1); // only the echo of Enter
}

TEST_F(GradeCommands, ClickInTheFrameWithCurveLength) {
    makeAlignment({{0, 0}, {300, 0}});
    kz::Alignment& al = ed->doc.alignments[0];
    line("GREIDE");
    ed->viewCenter = {150, 1050};
    click({150, 1050});
    EXPECT_TRUE(printed("Desenhe o perfil (PERFIL) ou digite est,cota."));
    al.profilePlaced = true;
    al.profileOrigin = {0, 1000};
    al.profileHScale = 1;
    al.profileVScale = 10;
    al.profileDatum = 50;
    line("CV80");
    click({150, 1050});
    ASSERT_EQ(al.pvis.size(), 1u);
    EXPECT_NEAR(al.pvis[0].station, 150, 1e-6);
    EXPECT_NEAR(al.pvis[0].elevation, 55, 1e-6); // 50 + 50 / 10
    EXPECT_EQ(al.pvis[0].curveLength, 80);
    EXPECT_NE(lineStartingWith("PVI est 7+10.00  cota 55,000  L=80,00"), "");
}

TEST_F(GradeCommands, ProfileFrameAndExaggeration) {
    line("PERFIL");
    EXPECT_TRUE(printed("Precisa de um eixo (ALINHAMENTO) e uma superficie (SUPERFICIE)."));
    makeAlignment({{0, 0}, {300, 0}});
    addPlane("TN", -10, -50, 310, 50, [](double x, double) { return 50 + 0.01 * x; });
    line("PERFIL");
    line("0,500");
    line("0");
    const kz::Alignment& al = ed->doc.alignments[0];
    EXPECT_EQ(ed->doc.profileStyle.verticalExaggeration, 0.1);
    EXPECT_TRUE(al.profilePlaced);
    EXPECT_EQ(al.profileVScale, 0.1);
    EXPECT_EQ(al.profileOrigin.x, 0);
    EXPECT_TRUE(printed("Perfil desenhado. Use GREIDE para lancar o greide clicando no quadro."));
    // Every terrain vertex stands at the frame height of its own elevation.
    size_t checked = 0;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.layer == "PRF-EIXO-1-TN")
            for (const kz::Vec3& v : e.vertices) {
                double z = 50 + 0.01 * v.x;
                EXPECT_NEAR(v.y, 500 + (z - al.profileDatum) * 0.1, 1e-9);
                ++checked;
            }
    EXPECT_GT(checked, 2u);
    size_t drawn = ed->doc.entities.size();
    line("PERFIL");
    line("0,800");
    line("0");
    EXPECT_EQ(ed->doc.entities.size(), drawn); // the earlier profile is replaced
    ed->undo();
    EXPECT_EQ(ed->doc.alignments[0].profileOrigin.y, 500);
}

using SectionCommands = AlignmentSession;

// Flat terrain 1 m above a flat grade: every section is a trapezoid of platform 7 m and
// 1:1 cut slopes, (7 + 9) / 2 x 1 = 8 m2, and 8 x 100 m = 800 m3 in all.
void flatCut(AlignmentSession& s, kz::Alignment& al) {
    (void)s;
    al.pvis = {{0, 99, 0}, {100, 99, 0}};
}

TEST_F(SectionCommands, VolumeTableAgainstTheTrapezoid) {
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
    flatCut(*this, al);
    addPlane("TN", -10, -40, 110, 40, [](double, double) { return 100; });
    size_t undo = ed->undoStack.size(), entities = ed->doc.entities.size();
    line("VOLUME");
    line("");
    line("");
    line("");
    EXPECT_EQ(prompt(), "Declividade transversal (%) <2>");
    line("0");
    line("1:1");
    line("");
    line(""); // Enter: printed only
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_EQ(ed->doc.entities.size(), entities);
    std::string total = lineStartingWith("TOTAL: corte ");
    ASSERT_NE(total, "");
    double cut = 0;
    ASSERT_TRUE(kz::parseNum(total.substr(13, total.find(' ', 13) - 13), cut)) << total;
    EXPECT_NEAR(cut, 800, 0.8); // within 0.1 %
    EXPECT_EQ(linesStartingWith("ESTACA        A.CORTE"), 1u);
    // One separator, the decimal comma of the other volume tables; the station keeps its own form.
    EXPECT_EQ(total.find('.'), std::string::npos) << total;
    size_t rows = 0;
    for (const std::string& h : ed->history)
        if (h.size() > 12 && h.rfind("0+", 0) == 0) {
            ++rows;
            EXPECT_EQ(h.find('.', 12), std::string::npos) << h;
            EXPECT_NE(h.find(','), std::string::npos) << h;
        }
    EXPECT_GT(rows, 0u);
}

// Terrain falling from 10 m above the grade at the start to level at the end, a half width of
// 10: at stations 0 and 20 (cuts of 10 and 8 m) the 1:1 slopes would meet the terrain beyond it,
// so those sections count the platform only, and both commands say how many and where.
TEST_F(SectionCommands, SectionsCutShortByTheHalfWidthAreNamed) {
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
    flatCut(*this, al);
    addPlane("TN", -10, -40, 110, 40, [](double x, double) { return 109 - 0.1 * x; });
    const std::string warning = "Atencao: 2 secao(oes) cortada(s) pela meia largura: o talude nao encontra o terreno e "
                                "so a plataforma conta (volume subestimado). Estacas: 0+0.00, 1+0.00.";
    for (const char* command : {"VOLUME", "SECOES"}) {
        const size_t from = ed->history.size();
        for (const char* typed : {command, "", "10", "", "0", "1", ""}) line(typed);
        line(""); // Enter: the table on the command line
        EXPECT_EQ(lastLine(), warning) << command;
        line(command);
        for (int i = 0; i < 6; ++i) line("");
        line("500,500");
        EXPECT_EQ(lastLine(), warning) << command;
        EXPECT_GT(ed->history.size(), from);
    }
    // With room for the slopes nothing is said.
    const size_t from = ed->history.size();
    for (const char* typed : {"VOLUME", "", "30", "", "", "", "", ""}) line(typed);
    for (size_t i = from; i < ed->history.size(); ++i) EXPECT_NE(ed->history[i].rfind("Atencao:", 0), 0u);
}

// VOLUME's form ends where the command does, at its insertion point: a typed point or a click
// reaches the command and draws the table there, Enter only prints it; with one alignment as with
// two (the first click then picks the alignment). Nothing answers "Comando desconhecido".
TEST_F(SectionCommands, TheVolumeFormsTableIsDrawnWhereThePointTypedAfterItSays) {
    kz::Alignment& first = makeAlignment({{0, 0}, {100, 0}});
    flatCut(*this, first);
    addPlane("TN", -10, -40, 110, 40, [](double, double) { return 100; });
    static kz::Host host; // typed, the command opens its form with a host
    ed->host = &host;
    struct Case {
        const char* what;
        bool twoAlignments;
        std::string answer; // after OK (and the click on the alignment)
        bool drawn;
    } cases[] = {
        {"one alignment, a typed point", false, "500,500", true},
        {"one alignment, Enter", false, "", false},
        {"two alignments, a typed point", true, "500,500", true},
    };
    for (const Case& c : cases) {
        if (c.twoAlignments && ed->doc.alignments.size() < 2) flatCut(*this, makeAlignment({{0, 20}, {100, 20}}));
        const size_t from = ed->history.size();
        const int32_t firstNew = ed->doc.nextId;
        line("VOLUME");
        ASSERT_EQ(ed->dialogs.size(), 1u) << c.what;
        ed->dialogAction("dlg:ok");
        if (c.twoAlignments) click({50, 0});
        EXPECT_EQ(running(), "VOLUME") << c.what;
        EXPECT_EQ(prompt(), "Ponto de insercao (Enter = nao desenhar)") << c.what;
        line(c.answer);
        EXPECT_EQ(running(), "") << c.what;
        bool drawn = false;
        for (const kz::Entity& e : ed->doc.entities)
            drawn = drawn || (e.id >= firstNew && e.layer == "VOL-" + ed->doc.alignments[0].name + "-TXT");
        EXPECT_EQ(drawn, c.drawn) << c.what;
        bool total = false;
        for (size_t i = from; i < ed->history.size(); ++i) {
            EXPECT_EQ(ed->history[i].find("Comando desconhecido"), std::string::npos) << c.what << ": " << ed->history[i];
            total = total || ed->history[i].rfind("TOTAL: corte ", 0) == 0;
        }
        EXPECT_EQ(total, !c.drawn) << c.what << ": Enter prints the table";
    }
    ed->host = nullptr;
}

TEST_F(SectionCommands, CrossSlopePercentAndHvRatio) {
    makeAlignment({{0, 0}, {100, 0}});
    addPlane("TN", -10, -40, 110, 40, [](double, double) { return 100; });
    line("SECOES");
    line("");
    line("");
    line("");
    line("3");
    line("1:1,5");
    line("");
    line("");
    EXPECT_EQ(kz::alignmentCommandValues().sectionCrossSlope, -0.03);
    EXPECT_EQ(kz::alignmentCommandValues().sectionCutSlope, 1.5);
    EXPECT_TRUE(printed("Defina o greide (GREIDE) antes - sem greide nao ha volumes."));
    line("SECOES");
    line("");
    line("");
    line("");
    EXPECT_EQ(prompt(), "Declividade transversal (%) <3>");
}

TEST_F(SectionCommands, RedrawReplacesOnlyItsOwnAlignmentsDrawing) {
    kz::Alignment& a = makeAlignment({{0, 0}, {100, 0}});
    a.name = "A";
    flatCut(*this, a);
    kz::Alignment& ab = makeAlignment({{0, 200}, {100, 200}});
    ab.name = "A-B";
    ab.pvis = {{0, 99, 0}, {100, 99, 0}};
    addPlane("TN", -10, -40, 110, 240, [](double, double) { return 100; });
    auto volumeAt = [&](const char* axis, const char* at) {
        line("VOLUME");
        line(axis);
        for (int i = 0; i < 6; ++i) line("");
        line(at);
    };
    volumeAt("50,200", "500,500");
    size_t abTexts = entitiesOnLayer("VOL-A-B-TXT");
    EXPECT_GT(abTexts, 7u);
    volumeAt("50,0", "500,0");
    size_t aTexts = entitiesOnLayer("VOL-A-TXT");
    volumeAt("50,0", "900,0"); // again at another point: still one table
    EXPECT_EQ(entitiesOnLayer("VOL-A-TXT"), aTexts);
    EXPECT_EQ(entitiesOnLayer("VOL-A-B-TXT"), abTexts);
    ed->undo();
    EXPECT_EQ(entitiesOnLayer("VOL-A-TXT"), aTexts);
}

// The profile and the sections find their earlier drawing by the alignment's id: after saving
// and opening the drawing, drawing them again still replaces the first copy.
TEST_F(SectionCommands, DrawingsAfterSavingAndOpeningReplaceTheFirstOnes) {
    kz::Alignment& al = makeAlignment({{0, 0}, {100, 0}});
    flatCut(*this, al);
    addPlane("TN", -10, -40, 110, 40, [](double, double) { return 100; });
    auto drawBoth = [&](const char* profileAt, const char* sectionsAt) {
        line("PERFIL");
        line(profileAt);
        line("1");
        line("SECOES");
        for (int i = 0; i < 6; ++i) line("");
        line(sectionsAt);
    };
    auto countOn = [&](const std::string& prefix) {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer.rfind(prefix, 0) == 0) ++n;
        return n;
    };
    drawBoth("0,500", "500,0");
    const size_t profile = countOn("PRF-EIXO-1-"), sections = countOn("SEC-EIXO-1-");
    ASSERT_GT(profile, 0u);
    ASSERT_GT(sections, 0u);

    const kztest::TempFolder scratch;
    const std::string path = (scratch.path() / "eixo.kzd").string();
    line("-SALVARCOMO " + path);
    ASSERT_TRUE(printed("Gravado: " + path));
    line("-ABRIR " + path);
    ASSERT_TRUE(printed("Aberto: " + path));
    ASSERT_EQ(ed->doc.alignments.size(), 1u);
    EXPECT_EQ(countOn("PRF-EIXO-1-"), profile);

    drawBoth("0,800", "900,0");
    EXPECT_EQ(countOn("PRF-EIXO-1-"), profile);
    EXPECT_EQ(countOn("SEC-EIXO-1-"), sections);
}

using VolSurf = AlignmentSession;

TEST_F(VolSurf, PlaneAndSurfaceVolumesAgainstIntegrals) {
    line("VOLSUP");
    EXPECT_TRUE(printed("Nenhuma superficie."));
    addPlane("TN", 0, 0, 100, 100, [](double x, double) { return 10 + 0.02 * x; });
    addPlane("BASE", 0, 0, 100, 100, [](double, double) { return 8; });
    line("VOLSUP");
    line("TN"); // the measured surface is never its own base
    EXPECT_TRUE(printed("Superficie nao encontrada."));
    line("base");
    line("1");
    // Cut = integral of (10 + 0.02 x - 8) over the square = 100 x (200 + 100) = 30000.
    EXPECT_TRUE(
        printed("Volume TN x BASE:  CORTE 30000,00 m3   ATERRO 0,00 m3   LIQUIDO (corte - aterro) 30000,00 m3   area 10000,0 m2"));
    line("VOLSUP");
    line("12");
    line("");
    // Fill = integral of (12 - 10 - 0.02 x) = 100 x (200 - 100) = 10000.
    EXPECT_TRUE(printed(
        "Volume TN x cota 12,000:  CORTE 0,00 m3   ATERRO 10000,00 m3   LIQUIDO (corte - aterro) -10000,00 m3   area 10000,0 m2"));
}

TEST(VolumeCellSize, BoundedCellCount) {
    EXPECT_EQ(kz::volumeCellSize(0.01, 10, 10), 0.05);
    EXPECT_EQ(kz::volumeCellSize(2, 10, 10), 2);
    double c = kz::volumeCellSize(1, 1e5, 1e5);
    EXPECT_GT(c, 1);
    EXPECT_LE(std::ceil(1e5 / c) * std::ceil(1e5 / c), kz::kMaxVolumeCells);
}

TEST_F(VolSurf, FineMeshOnALargeSiteIsCoarsened) {
    addPlane("TN", 0, 0, 20000, 20000, [](double, double) { return 5; });
    line("VOLSUP");
    line("4");
    line("0,5");
    EXPECT_NE(lineStartingWith("Malha de 0,500 m fina demais para a area: usada "), "");
    EXPECT_TRUE(printed("Volume TN x cota 4,000:  CORTE 400000000,00 m3   ATERRO 0,00 m3   LIQUIDO (corte - aterro) 400000000,00 m3   "
                        "area 400000000,0 m2"));
}

} // namespace
} // namespace kztest
