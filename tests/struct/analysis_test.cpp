/*
 * Checks how drawn objects are measured, related to a reference line or axis, listed in rows and
 * written out by the ANALISE command. The lower tests call measureForAnalysis, relateToReference
 * and analysisRows directly on entities added to the fixture's document. The command tests feed
 * one input at a time through the steps in their order: reference, selection, recording answer
 * and, if a table is wanted, its insertion point. Notes and table are looked for on the layer
 * ANALISE, and the CSV is read back from a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/block_def.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/io/files/atomic_write.h"
#include "core/struct/analysis_measure.h"
#include "core/struct/analysis_tool.h"
#include "tests/support/peer_table.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Answers the save dialog with whatever path holds at that moment, so a test can change the target
// between two exports without attaching another host.
class SaveHost : public kz::Host {
public:
    std::string path;
    std::string saveFileDialog(const std::string&, const std::string&, const std::string&) override { return path; }
};

class Analysis : public ::testing::Test {
protected:
    // State kept per process would otherwise leak from one test into the next, so it is reset on
    // both sides of each test.
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override { kz::resetProcessState(); }

    int32_t poly(const std::vector<kz::Vec2>& pts, bool closed, double z = 0) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        for (kz::Vec2 p : pts) e.vertices.push_back({p.x, p.y, z});
        e.closed = closed;
        return ed.doc.addEntity(e).id;
    }
    int32_t circle(kz::Vec2 c, double r) {
        kz::Entity e = kz::makeEntity(kz::EntCircle, "0");
        e.vertices = {{c.x, c.y, 0}};
        e.radius = r;
        return ed.doc.addEntity(e).id;
    }
    // The corners run anticlockwise from (x, y), so the first edge is the bottom one, of length w.
    // Tests that speak of the first edge or pick near it rely on this order.
    int32_t rect(double x, double y, double w, double h) {
        return poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true);
    }
    // Builds one event and delivers it to the running command. Fields the kind does not need keep
    // their defaults, so an Enter is just the kind.
    void input(kz::InputKind kind, const std::string& text = {}, kz::Vec2 at = {}, int32_t id = 0) {
        kz::Input in;
        in.kind = kind;
        in.text = text;
        in.point = at;
        in.objectId = id;
        ed.deliverInput(in);
    }
    // Compares whole lines and searches the entire history, so a line printed earlier in the same
    // test matches as well.
    bool printed(const std::string& text) const {
        return std::find(ed.history.begin(), ed.history.end(), text) != ed.history.end();
    }
    size_t onLayer(const std::string& layer) const {
        return size_t(std::count_if(ed.doc.entities.begin(), ed.doc.entities.end(),
                                    [&](const kz::Entity& e) { return e.layer == layer; }));
    }
    // ANALISE against the horizontal axis of the given objects, up to the recording question.
    void analyseAgainstAxis(const std::vector<int32_t>& ids) {
        // The selection is filled after the reference is answered because starting ANALISE empties
        // it; objects selected before the command would be lost.
        ed.runCommand("ANALISE");
        input(kz::kInputText, "h");
        for (int32_t id : ids) ed.selection.insert(id);
        input(kz::kInputSelectEnter);
    }

    kz::Editor ed;
};

// ---- measurement ----

TEST_F(Analysis, RectanglePickedOnItsShortSideKeepsThatDirection) {
    // 2 wide, 10 long, first edge a short side.
    const int32_t id = rect(0, 0, 2, 10);
    // Without a pick point the longest edge gives the direction: here the side of 10, pointing
    // north, with the centre at (1, 5).
    const kz::AnalyzedObject free = kz::measureForAnalysis(ed, id);
    ASSERT_TRUE(free.valid);
    EXPECT_NEAR(free.length, 10, 1e-12);
    EXPECT_NEAR(free.width, 2, 1e-12);
    EXPECT_NEAR(free.direction.x, 0, 1e-12);
    EXPECT_NEAR(free.direction.y, 1, 1e-12);
    EXPECT_NEAR(free.centre.x, 1, 1e-12);
    EXPECT_NEAR(free.centre.y, 5, 1e-12);
    // The pick lies 0.1 below the bottom edge, so that edge becomes the length (2) and the other
    // side the width (10). The base point is the pick brought onto the edge, (1, 0).
    const kz::AnalyzedObject picked = kz::measureForAnalysis(ed, id, kz::Vec2{1, -0.1});
    EXPECT_NEAR(picked.length, 2, 1e-12);
    EXPECT_NEAR(picked.width, 10, 1e-12);
    EXPECT_NEAR(picked.direction.x, 1, 1e-12);
    EXPECT_NEAR(picked.basePoint.x, 1, 1e-12);
    EXPECT_NEAR(picked.basePoint.y, 0, 1e-12);
    EXPECT_EQ(picked.typeName, "Polilinha fechada");
}

// Opposite drawing directions must give one answer, or angles would depend on how a line was
// drawn. The vector (-4, -1) is turned round to (4, 1) and divided by its length, about 4.123,
// giving (0.970, 0.243).
TEST_F(Analysis, DirectionsPointEastOrNorth) {
    struct Case {
        std::vector<kz::Vec2> pts;
        kz::Vec2 direction;
    } cases[] = {
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {1, 0}},      // a square keeps its first longest edge
        {{{0, 10}, {0, 0}}, {0, 1}},                     // drawn north to south
        {{{0, 0}, {-4, -1}}, {4 / std::hypot(4, 1), 1 / std::hypot(4, 1)}}, // west-south-west
    };
    for (const Case& c : cases) {
        // Three points or more make a closed outline, two an open line.
        const int32_t id = poly(c.pts, c.pts.size() > 2);
        const kz::AnalyzedObject o = kz::measureForAnalysis(ed, id);
        ASSERT_TRUE(o.valid);
        EXPECT_NEAR(o.direction.x, c.direction.x, 1e-12);
        EXPECT_NEAR(o.direction.y, c.direction.y, 1e-12);
    }
}

TEST_F(Analysis, CirclesArcsAndWhatCannotBeMeasured) {
    const kz::AnalyzedObject c = kz::measureForAnalysis(ed, circle({3, 4}, 2));
    ASSERT_TRUE(c.valid);
    EXPECT_TRUE(c.circular);
    // A circle has no longer side: both length and width are the diameter, 2 * 2 = 4, and the base
    // point is the centre.
    EXPECT_DOUBLE_EQ(c.length, 4);
    EXPECT_DOUBLE_EQ(c.width, 4);
    EXPECT_EQ(c.basePoint, (kz::Vec2{3, 4}));
    kz::Entity arc = kz::makeEntity(kz::EntArc, "0");
    arc.vertices = {{0, 0, 0}};
    arc.radius = 5;
    arc.angle1 = 0;
    arc.angle2 = kPi;
    const kz::AnalyzedObject a = kz::measureForAnalysis(ed, ed.doc.addEntity(arc).id);
    ASSERT_TRUE(a.valid);
    // An arc is measurable but does not count as circular, even when it spans half a turn.
    EXPECT_FALSE(a.circular);
    EXPECT_EQ(a.typeName, "Arco");
    kz::Entity text = kz::makeEntity(kz::EntText, "0");
    text.vertices = {{0, 0, 0}};
    text.text = "x";
    // Four inputs that give an invalid result instead of a failure: a text, an id that is not in
    // the document, a polyline without vertices, and a segment of 1e-13, too short to have a
    // direction.
    EXPECT_FALSE(kz::measureForAnalysis(ed, ed.doc.addEntity(text).id).valid);
    EXPECT_FALSE(kz::measureForAnalysis(ed, 9999).valid);
    EXPECT_FALSE(kz::measureForAnalysis(ed, poly({}, false)).valid);
    EXPECT_FALSE(kz::measureForAnalysis(ed, poly({{1, 1}, {1, 1 + 1e-13}}, false)).valid);
}

// ---- relations ----

TEST_F(Analysis, OffsetAlongAndClearanceAgainstAReference) {
    const kz::AnalyzedObject ref = kz::measureForAnalysis(ed, poly({{0, 0}, {10, 0}}, false), kz::Vec2{5, 0});
    // The rectangle's centre is (-3, 2.5). Seen from the base point (5, 0) along +x that is 2.5 to
    // the left and -3 - 5 = -8 along.
    const kz::AnalyzedObject left = kz::measureForAnalysis(ed, rect(-4, 2, 2, 1));
    const kz::AnalysisRelation r = kz::relateToReference(ref, left);
    EXPECT_NEAR(r.offset, 2.5, 1e-12);
    EXPECT_NEAR(r.along, -8, 1e-12); // behind the base point
    EXPECT_TRUE(r.hasClearance);
    // Two overlapping circles touch with 0; so do crossing outlines, at the crossing.
    const kz::AnalyzedObject c1 = kz::measureForAnalysis(ed, circle({0, 0}, 2));
    // Centres 3 apart with radii of 2 and 2 overlap, as 3 is less than 4; the clearance is then 0,
    // not the negative -1.
    const kz::AnalyzedObject c2 = kz::measureForAnalysis(ed, circle({3, 0}, 2));
    const kz::AnalysisRelation cc = kz::relateToReference(c1, c2);
    EXPECT_TRUE(cc.hasClearance);
    EXPECT_EQ(cc.clearance, 0);
    EXPECT_EQ(cc.angle, 0);
    const kz::AnalyzedObject cross = kz::measureForAnalysis(ed, poly({{3, -1}, {3, 1}}, false));
    const kz::AnalysisRelation x = kz::relateToReference(ref, cross);
    EXPECT_EQ(x.clearance, 0);
    EXPECT_NEAR(x.objectPoint.x, 3, 1e-12);
    EXPECT_NEAR(x.referencePoint.y, 0, 1e-12);
    // Just the size of the angle is checked, since a right angle may come out with either sign.
    EXPECT_NEAR(std::fabs(x.angle), kPi / 2, 1e-12);
    // An axis is a direction with no outline of its own, so there is nothing to measure a
    // clearance to.
    EXPECT_FALSE(kz::relateToReference(kz::analysisAxis(false), cross).hasClearance);
}

// Each data line holds eight tab-separated cells: a label, the closed object, the open reference,
// the expected clearance, then x and y of the nearest point on the object and on the reference.
// Blank lines and lines starting with # are skipped.
TEST_F(Analysis, ClearanceMatchesShapely) {
    std::ifstream in(std::string(KZ_TEST_DATA) + "/struct/analysis_clearance.tsv");
    ASSERT_TRUE(in);
    // Reads blank-separated pairs with a decimal point: "0,0 10,0" gives the points (0, 0) and
    // (10, 0).
    auto points = [](const std::string& text) {
        std::vector<kz::Vec2> out;
        std::istringstream s(text);
        std::string pair;
        while (s >> pair) {
            const size_t comma = pair.find(',');
            out.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
        }
        return out;
    };
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream s(line);
        for (std::string cell; std::getline(s, cell, '\t');) f.push_back(cell);
        ASSERT_EQ(f.size(), 8u) << line;
        const kz::AnalyzedObject o = kz::measureForAnalysis(ed, poly(points(f[1]), true));
        const kz::AnalyzedObject r = kz::measureForAnalysis(ed, poly(points(f[2]), false), points(f[2]).front());
        const kz::AnalysisRelation rel = kz::relateToReference(r, o);
        ASSERT_TRUE(rel.hasClearance) << f[0];
        EXPECT_NEAR(rel.clearance, std::stod(f[3]), 1e-9) << f[0];
        EXPECT_NEAR(rel.objectPoint.x, std::stod(f[4]), 1e-9) << f[0];
        EXPECT_NEAR(rel.objectPoint.y, std::stod(f[5]), 1e-9) << f[0];
        EXPECT_NEAR(rel.referencePoint.x, std::stod(f[6]), 1e-9) << f[0];
        EXPECT_NEAR(rel.referencePoint.y, std::stod(f[7]), 1e-9) << f[0];
        ++cases;
    }
    // Without this a data file holding nothing but comments would pass with no comparison made.
    EXPECT_GT(cases, 0);
}

TEST_F(Analysis, AxisRowsAnchorOnTheSmallestIdAndEqualPositionsKeepIdOrder) {
    // The centres are a (10.5, 5.5), b (0.5, 0.5) and c (10.5, -4.5). The ids are passed in
    // reverse so that neither the order nor the anchor can come from the argument.
    const int32_t a = rect(10, 5, 1, 1), b = rect(0, 0, 1, 1), c = rect(10, -5, 1, 1);
    kz::AnalyzedObject axis = kz::analysisAxis(false);
    const std::vector<kz::AnalysisRow> rows = kz::analysisRows(ed, axis, true, {c, b, a});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, b);
    EXPECT_EQ(rows[1].id, a); // a and c sit at the same position: id order
    EXPECT_EQ(rows[2].id, c);
    EXPECT_NEAR(rows[1].relation.offset, 0, 1e-12); // a is the anchor
    EXPECT_NEAR(rows[1].relation.along, 0, 1e-12);
    EXPECT_NEAR(rows[0].relation.along, -10, 1e-12);
    for (const kz::AnalysisRow& r : rows) EXPECT_FALSE(r.relation.hasClearance);
    const auto s = kz::summarizeAnalysis(rows);
    ASSERT_TRUE(s);
    // Positions along the axis are -10, 0 and 0, so the spacings are 10 and 0. Offsets from the
    // anchor are -5, 0 and -10, and the misalignment is their spread, 10.
    EXPECT_NEAR(s->minSpacing, 0, 1e-12);
    EXPECT_NEAR(s->maxSpacing, 10, 1e-12);
    EXPECT_NEAR(s->misalignment, 10, 1e-12);
    // One row has no neighbour to be spaced from, so there is no summary.
    EXPECT_FALSE(kz::summarizeAnalysis({rows[0]}));
}

// ---- texts ----

TEST(AnalysisTexts, AnglesInclinationsAndCutNames) {
    EXPECT_EQ(kz::analysisAngleText(kPi / 4), "45,000\xC2\xB0");
    // The inclination is the tangent as a percentage: 45 degrees gives 100. At 90 degrees the
    // tangent has no finite value, so a word takes its place.
    EXPECT_EQ(kz::inclinationText(kPi / 4), "100,000%");
    EXPECT_EQ(kz::inclinationText(kPi / 2), "vertical");
    // A block name of accented letters is cut between characters, never inside one.
    const std::string name = "Bloco \xC3\x81\xC3\x81\xC3\x81\xC3\x81\xC3\x81\xC3\x81\xC3\x81\xC3\x81\xC3\x81\xC3\x81"
                             "\xC3\x81\xC3\x81\xC3\x81\xC3\x81\xC3\x81\xC3\x81";
    // The width counts characters, not bytes: 6 for "Bloco " leave 14 accented letters of two
    // bytes each, which is the 28 taken from the name.
    const std::string cut = kz::fitColumns(name, 20);
    EXPECT_EQ(cut, "Bloco " + name.substr(6, 28));
    const std::string row = kz::formatAnalysisRow(1, name, 1, 2, "-", "-", 0, 0, "-", 0);
    // The name starts at column 5, after a number three wide and two blanks.
    EXPECT_EQ(row.find(cut), 5u);
    // Short texts are padded with blanks to the full width, which keeps the later columns aligned.
    EXPECT_EQ(kz::fitColumns("Linha", 8), "Linha   ");
    // The figures of a report line with the decimal comma, in the columns under the headings.
    EXPECT_EQ(kz::formatAnalysisRow(1, "Linha", 2, 1, "45,000\xC2\xB0", "100,000%", -1.25, 10.5, "0,250", 3),
              "  1  Linha                  2,000 x 1,000    45,000\xC2\xB0  100,000%    -1,250    10,500      0,250"
              "        3,000");
}

// ---- the command and its recording ----

TEST_F(Analysis, ReferenceAnswersAndEmptySelection) {
    const int32_t a = rect(0, 0, 1, 1);
    ed.selection.insert(a);
    ed.runCommand("ANALISE");
    EXPECT_TRUE(ed.selection.empty());
    // Of the words tried here, "HOR" is refused and the step stays at 0, while "h" moves on to the
    // selection.
    input(kz::kInputText, "HOR");
    EXPECT_TRUE(printed("Opcao invalida."));
    EXPECT_EQ(ed.activeCommand->stepIndex, 0);
    input(kz::kInputText, "h");
    EXPECT_EQ(ed.activeCommand->stepIndex, 1);
    // An empty selection ends the command; it does not ask again.
    input(kz::kInputSelectEnter);
    EXPECT_TRUE(printed("Nenhum objeto analisavel na selecao."));
    EXPECT_FALSE(ed.activeCommand);
}

TEST_F(Analysis, ReportThenNotesAndTable) {
    const int32_t ref = poly({{0, 0}, {20, 0}}, false);
    const int32_t a = rect(2, 1, 2, 1), b = circle({10, 3}, 0.5);
    ed.runCommand("ANALISE");
    input(kz::kInputPicked, {}, {5, 0}, ref);
    ASSERT_EQ(ed.activeCommand->stepIndex, 1);
    ed.selection = {a, b};
    input(kz::kInputSelectEnter);
    EXPECT_TRUE(printed("ANALISE em relacao a: Polilinha"));
    EXPECT_EQ(ed.activeCommand->stepIndex, 2);
    const size_t undo = ed.undoStack.size();
    // Enter at the recording question means notes and table together. The notes are drawn at once,
    // with an undo step, while the table still waits for its point at step 3.
    input(kz::kInputEnter); // Ambos
    EXPECT_EQ(ed.undoStack.size(), undo + 1);
    EXPECT_GT(onLayer("ANALISE"), 0u);
    ASSERT_TRUE(ed.activeCommand);
    EXPECT_EQ(ed.activeCommand->stepIndex, 3);
    input(kz::kInputPoint, {}, {0, -10});
    EXPECT_TRUE(printed("Tabela da analise inserida (camada ANALISE)."));
    EXPECT_FALSE(ed.activeCommand);
}

// "n" asks for the notes, whereas "nao" and "NA" decline. An unknown answer such as "x" also ends
// the command with nothing drawn. For "tabela" the undo step is already there before the point is
// given.
TEST_F(Analysis, RecordingAnswers) {
    struct Case {
        const char* answer;
        bool notes, undo, tableStep;
    } cases[] = {
        {"nao", false, false, false}, {"NA", false, false, false}, {"n", true, true, false},
        {"tabela", false, true, true}, {"x", false, false, false},
    };
    for (const Case& c : cases) {
        // Notes of the previous case would otherwise be counted on the layer again.
        ed.doc.entities.clear();
        const int32_t a = rect(0, 0, 2, 1), b = rect(5, 0, 2, 1);
        analyseAgainstAxis({a, b});
        ASSERT_TRUE(ed.activeCommand) << c.answer;
        const size_t undo = ed.undoStack.size();
        input(kz::kInputText, c.answer);
        EXPECT_EQ(onLayer("ANALISE") > 0, c.notes) << c.answer;
        EXPECT_EQ(ed.undoStack.size(), undo + (c.undo ? 1 : 0)) << c.answer;
        EXPECT_EQ(bool(ed.activeCommand), c.tableStep) << c.answer;
        // Answers the table step still waiting, so that the next case starts without a running
        // command.
        if (ed.activeCommand) input(kz::kInputEnter);
    }
}

TEST_F(Analysis, CsvQuotesNamesAndNeverStartsAFormula) {
    kztest::TempFolder folder;
    SaveHost host;
    host.path = (folder.path() / "analise.csv").string();
    ed.host = &host;
    kz::BlockDef block;
    // The name holds the separator, quotes and a leading equals sign, the three things that can
    // spoil a cell. The type cell becomes "Bloco " plus the name, so it does not begin with the
    // sign; it is enclosed in quotes and the inner quotes are doubled.
    block.name = "=SOMA;\"x\"";
    kz::Entity part = kz::makeEntity(kz::EntLine, "0");
    part.vertices = {{0, 0, 0}, {2, 0, 0}};
    block.entities.push_back(part);
    ed.doc.blocks.push_back(block);
    kz::Entity insert = kz::makeEntity(kz::EntInsert, "0");
    insert.vertices = {{1, 1, 0}};
    insert.text = block.name;
    insert.height = 1;
    const int32_t id = ed.doc.addEntity(insert).id;
    const int32_t round = circle({5, 5}, 1);
    analyseAgainstAxis({id, round});
    input(kz::kInputText, "csv");
    EXPECT_FALSE(ed.activeCommand);
    EXPECT_TRUE(printed("Analise exportada: " + host.path));
    std::string text, error;
    ASSERT_TRUE(kz::readWholeFile(host.path, text, error, 1 << 20));
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "N;Tipo;Centro E;Centro N;Comprimento;Largura;Angulo (graus);Inclinacao (%);Afastamento;Ao "
                    "longo;Folga minima;Dist. centros;Desnivel");
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    // Two objects give exactly two lines after the heading, with no summary or blank line behind
    // them.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(text.find("\"Bloco =SOMA;\"\"x\"\"\""), std::string::npos);
#ifndef _WIN32
    // csvkit reads 13 columns on every row, the quoted name included.
    if (kztest::haveTool("csvclean")) {
        const kztest::ToolRun run = kztest::runTool("csvclean -d ';' -n " + kztest::quoted(host.path));
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("No errors."), std::string::npos) << run.out;
    }
#endif
    // The folder does not exist and is not created: the export reports the path it could not
    // write. "C" is accepted as a short form of csv.
    host.path = (folder.path() / "missing" / "a.csv").string();
    analyseAgainstAxis({round});
    input(kz::kInputText, "C");
    EXPECT_TRUE(printed("Erro: nao foi possivel gravar " + host.path + " (pasta inexistente)"));
}

} // namespace
