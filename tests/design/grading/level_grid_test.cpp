/*
 * Checks the levelling grid command both through its prompts and through direct calls to
 * buildLevelGrid. Results are read back from the open document: points and texts on the drawing,
 * the last message line and the depth of the undo stack. buildLevelGrid takes its spacing from
 * processState rather than as an argument, so a test sets that first. Flat and sloped terrains are
 * compared with sums done by hand, curved ones with a stored table of exact volumes. Outside
 * Windows the last test makes that table again and compares the two.
 */
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "core/design/grading/levelling/level_grid.h"
#include "core/document/text/number_text.h"
#include "core/document/editor/undo_snapshot.h"
#include "tests/design/grading/grading_fixture.h"
#include "tests/support/peer_table.h"
#include "tests/support/temp_folder.h"

namespace kztest {
namespace {

class LevelGrid : public GradingSession {
protected:
    // The returned id is what the tests put in the selection or in a pick.
    int32_t square(double x0, double y0, double x1, double y1) {
        return addPolyline({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, true);
    }
    // Filters by layer as well as type, so outlines and other objects on different layers stay out
    // of the count.
    size_t count(int32_t type) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities.items()) n += e.layer == "NIVELAMENTO" && e.type == type;
        return n;
    }
    // Matches the start of the text, so "200,00 m3" does not find "-200,00 m3". Gives the first
    // match in document order, or null; the layer is not looked at.
    const kz::Entity* textOf(const std::string& start) const {
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.type == kz::EntText && e.text.rfind(start, 0) == 0) return &e;
        return nullptr;
    }
};

TEST_F(LevelGrid, StartChecksAndTheFactory) {
    line("NIVELAMENTO");
    // With no surface in the document the command refuses at once and leaves nothing active.
    EXPECT_EQ(lastLine(), "Precisa de uma superficie de terreno (SUPERFICIE).");
    EXPECT_FALSE(ed->activeCommand);
    addFlat("TN", -50, -50, 150, 150, 100);
    // One open polyline selected: the axis levelling runs instead.
    const int32_t open = addPolyline({{0, 0, 0}, {50, 0, 0}, {50, 50, 0}});
    ed->selection = {open};
    line("NIVELAMENTO");
    // NIVELAMENTO ended at once and NIVELAREIXO levels along the axis, from its band width.
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->name, "NIVELAREIXO");
    EXPECT_EQ(prompt(), "Largura da faixa para cada lado do eixo (m; 0 = so no eixo) <5>");
    ed->cancelCommand();
    // Cancelling at the first prompt must leave no grid points behind.
    EXPECT_EQ(count(kz::EntPoint), 0u);
    // Two objects selected: the pick is asked.
    ed->selection = {open, square(0, 0, 10, 10)};
    line("NIVELAMENTO");
    EXPECT_EQ(prompt(),
              "Selecione a polilinha fechada da area OU um alinhamento / linha aberta (nivelamento pelo eixo)");
    ed->cancelCommand();
    for (const char* name : {"NIVELAMENTO", "NIVELAR", "MAPACORTE", "TABVOLUME", "VOLUMES"})
        EXPECT_TRUE(kz::makeGradingTool(name)) << name;
    // Prefixes, a longer name and an empty one are refused, so the factory matches whole names.
    for (const char* name : {"NIV", "GRADE", "VOL", "NIVELAR2", ""}) EXPECT_FALSE(kz::makeGradingTool(name)) << name;
}

TEST_F(LevelGrid, CompensatedOnAFlatTerrain) {
    addFlat("TN", -50, -50, 150, 150, 100);
    // The 0.3 offset shows that nodes sit on multiples of the spacing, not on steps from the
    // outline's corner. Steps of 10 from the corner would give 3 x 2 = 6 nodes instead of 2.
    const int32_t area = square(0.3, 0.3, 20.3, 10.3);
    line("NIVELAMENTO");
    kz::Input pick;
    pick.kind = kz::kInputPicked;
    pick.objectId = area;
    pick.point = {0.3, 5};
    ed->deliverInput(pick);
    line("10");
    line(""); // compensated
    line("");
    line("");
    EXPECT_EQ(count(kz::EntPoint), 2u); // x = 10 and 20 on the row y = 10
    const kz::Entity* d = textOf("A ");
    ASSERT_TRUE(d);
    // Design and terrain are both at 100 here, so this also fixes how a zero difference is
    // labelled and coloured.
    EXPECT_EQ(d->text, "A 0,00");
    EXPECT_EQ(d->color, 1);
    // C3 B3 is the UTF-8 form of the accented o. The hex escape ends at the "s" because that is no
    // hex digit; a letter from a to f there would be read into the escape.
    EXPECT_EQ(lastLine(),
              "Nivelamento: 2 n\xC3\xB3s, cota de projeto 100,000 (compensada) no centro, corte 0,00 m3, aterro 0,00 m3 "
              "(por malha).");
    EXPECT_TRUE(textOf("100,000 (compensada)"));
}

TEST_F(LevelGrid, TypedLevelGivesTheFill) {
    addFlat("TN", -50, -50, 150, 150, 100);
    // 50 nodes at 2 m: x 0..18, y 0..8 on the edges included.
    const std::vector<kz::Vec2> outline = {{0, 0}, {18, 0}, {18, 8}, {0, 8}};
    kz::processState().levelGrid.spacing = 2;
    const size_t undo = ed->undoStack.size();
    EXPECT_EQ(kz::buildLevelGrid(*ed, outline, "101"), kz::kFinish);
    // Points, labels and table together make a single undo step.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_EQ(count(kz::EntPoint), 50u);
    // Each node stands for a full 2 x 2 m cell, even on the edge: 50 nodes x 4 m2 x 1 m = 200 m3,
    // although the outline itself covers 18 x 8 = 144 m2.
    EXPECT_TRUE(textOf("200,00 m3"));  // the fill row
    EXPECT_TRUE(textOf("-200,00 m3")); // cut - fill
    // The table's items are the program's words in correct Portuguese.
    EXPECT_TRUE(textOf("N\xC3\xB3s"));
    EXPECT_TRUE(textOf("L\xC3\xADquido"));
    EXPECT_FALSE(textOf("Liquido"));
    EXPECT_EQ(lastLine(),
              "Nivelamento: 50 n\xC3\xB3s, cota de projeto 101,000 no centro, corte 0,00 m3, aterro 200,00 m3 (por malha).");
    // Spacing 0.2 works as 0.5.
    kz::processState().levelGrid.spacing = 0.2;
    kz::buildLevelGrid(*ed, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "100");
    EXPECT_TRUE(textOf("0,50 m"));
}

TEST_F(LevelGrid, SlopedPlaneAgainstTheExactVolume) {
    // A terrain falling 1 % to the east; a level plane at the centre: cut on the west half, fill on
    // the east, each the prism volume of its half at 1 m cells.
    addPlane("TN", -50, -50, 150, 150, [](double x, double) { return 100 - 0.01 * (x - 50); });
    kz::processState().levelGrid.spacing = 1;
    kz::buildLevelGrid(*ed, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, "");
    // 101 x 101 nodes; |d| = 0.01 |x - 50| per node of 1 m2.
    double expected = 0;
    // The nodes at x = 0 to 49 give 0.01 x 1275 x 101 = 1287.75 m3 of cut. The column at x = 50
    // adds nothing, and the fill is the same by symmetry.
    for (int x = 0; x <= 100; ++x) expected += x < 50 ? 0.01 * (50 - x) * 101 : 0;
    EXPECT_TRUE(printed("Nivelamento: 10201 n\xC3\xB3s, cota de projeto 100,000 (compensada) no centro, corte " +
                        kz::formatComma(expected, 2) + " m3, aterro " + kz::formatComma(expected, 2) +
                        " m3 (por malha)."))
        << lastLine();
}

TEST_F(LevelGrid, HalfOffTheTerrainAndTooManyNodes) {
    addFlat("TN", 0, 0, 10, 20, 100);
    kz::processState().levelGrid.spacing = 1;
    kz::buildLevelGrid(*ed, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, "100");
    // The terrain ends at x = 10, so 11 of the 21 columns carry nodes; those right on its border
    // count.
    EXPECT_EQ(count(kz::EntPoint), 11u * 21u);
    const size_t entities = ed->doc.entities.size();
    const size_t undo = ed->undoStack.size();
    // Half a metre over 1000 m would need 2001 x 2001 nodes. The spacing in the message follows
    // from the square root of 1,000,000 / 200,000, 2.236 rounded up; at 2.24 there are 447 x 447 =
    // 199,809.
    kz::processState().levelGrid.spacing = 0.5;
    kz::buildLevelGrid(*ed, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, "100");
    // The refusal must come before the document or the undo stack is touched.
    EXPECT_EQ(ed->doc.entities.size(), entities);
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_EQ(lastLine(), "Malha com mais de 200000 nos: use um espacamento de pelo menos 2,24 m.");
    kz::buildLevelGrid(*ed, {{500, 500}, {501, 500}, {501, 501}}, "100");
    EXPECT_EQ(lastLine(), "Nenhum no da malha sobre o terreno dentro da area.");
}

// The grid's estimates against scipy's exact volumes between the design plane and smooth terrains
// (tests/data/grading/make_level_grid_peer.py made level_grid.scipy.txt): within 2 % at 1 m.
void checkAgainst(const kztest::PeerTable& t, const std::string& name, double cut, double fill) {
    for (const std::string& l : t.lines) {
        std::istringstream in(l);
        std::string word, which;
        double area = 0, exactCut = 0, exactFill = 0;
        if (in >> word >> which >> area >> exactCut >> exactFill && word == "case" && which == name) {
            // The table's area must be that of the 40 x 40 m outline used by the caller, or the
            // volumes would not be comparable.
            EXPECT_EQ(area, 1600);
            EXPECT_NEAR(cut, exactCut, 0.02 * exactCut) << name;
            EXPECT_NEAR(fill, exactFill, 0.02 * exactFill) << name;
            return;
        }
    }
    // A name absent from the table fails the test instead of passing unchecked.
    ADD_FAILURE() << "no case " << name;
}

TEST_F(LevelGrid, EstimatesApproachTheExactVolumes) {
    struct Case {
        const char* name;
        std::function<double(double, double)> f;
        const char* level;
    };
    // The cone meets level 103 at a radius of 15 m (0.2 x 15 = 3), with fill inside and cut
    // outside. The saddle meets 100 along its diagonals, with cut to the east and west and fill to
    // the north and south.
    const Case cases[] = {
        {"cone", [](double x, double y) { return 100 + 0.2 * std::hypot(x - 20, y - 20); }, "103"},
        {"saddle", [](double x, double y) { return 100 + 0.002 * ((x - 20) * (x - 20) - (y - 20) * (y - 20)); }, "100"},
    };
    const kztest::PeerTable kept = kztest::readPeerTable(kztest::dataPath("grading/level_grid.scipy.txt"));
    ASSERT_TRUE(kept.found);
    kz::processState().levelGrid.spacing = 1;
    for (const Case& k : cases) {
        ed->doc.surfaces.clear();
        kz::Surface s;
        s.name = "TN";
        // The terrain runs to 41, half a metre past the outline, so no node lies on its far
        // border.
        for (double x = 0; x <= 41 + 1e-9; x += 0.5)
            for (double y = 0; y <= 41 + 1e-9; y += 0.5) s.vertices.push_back({x, y, k.f(x, y)});
        s.build({}, 0);
        ed->doc.surfaces.push_back(std::move(s));
        // Starting at 0.5 puts the nodes 1 to 40 at the centres of 1 m cells that tile the outline
        // exactly, which avoids the extra edge volume of a grid with nodes on the outline.
        kz::buildLevelGrid(*ed, {{0.5, 0.5}, {40.5, 0.5}, {40.5, 40.5}, {0.5, 40.5}}, k.level);
        double cut = 0, fill = 0;
        // The line's figures have the decimal comma; sscanf reads them with a point.
        std::string line = lastLine();
        // Changes a comma only between two digits, so "100,000" becomes "100.000" while the comma
        // after "centro" stays for the format to match.
        for (size_t i = 1; i + 1 < line.size(); ++i)
            if (line[i] == ',' && std::isdigit(static_cast<unsigned char>(line[i - 1])) &&
                std::isdigit(static_cast<unsigned char>(line[i + 1])))
                line[i] = '.';
        // The skipped %*f is not counted, hence 2. The literal 1600 checks the number of nodes
        // too.
        ASSERT_EQ(std::sscanf(line.c_str(),
                              "Nivelamento: 1600 n\xC3\xB3s, cota de projeto %*f no centro, corte %lf m3, aterro %lf", &cut,
                              &fill),
                  2)
            << line;
        checkAgainst(kept, k.name, cut, fill);
    }
}

#ifndef _WIN32
TEST_F(LevelGrid, TheInstalledScipy) {
    if (kztest::runTool(std::string(kztest::debianPython()) + " -c 'import scipy, shapely'").status != 0)
        GTEST_SKIP() << "python3-scipy or python3-shapely is not installed";
    kztest::TempFolder folder;
    const std::filesystem::path table = folder.path() / "level_grid.scipy.txt";
    const kztest::ToolRun run =
        kztest::runTool(std::string(kztest::debianPython()) + " " +
                        kztest::quoted(kztest::dataPath("grading/make_level_grid_peer.py").string()) + " " +
                        kztest::quoted(table.string()));
    ASSERT_EQ(run.status, 0) << run.out;
    const kztest::PeerTable fresh = kztest::readPeerTable(table),
                            kept = kztest::readPeerTable(kztest::dataPath("grading/level_grid.scipy.txt"));
    // Compares the lines as text, so a change in number format also counts as a difference.
    EXPECT_EQ(fresh.lines, kept.lines);
    kztest::keepFreshTable(table, "grading/level_grid.scipy.txt");
}
#endif

} // namespace
} // namespace kztest
