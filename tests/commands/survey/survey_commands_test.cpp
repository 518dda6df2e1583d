/*
 * Types survey commands line by line and checks the points, surfaces, prompts, printed lines and
 * undo steps they leave. In the fixture tests the strings of an answer follow the order of the
 * command's questions, within one editor session. Points imported or typed go into the document,
 * SUPERFICIE triangulates them into a surface at the front of the list, and CURVAS, PROPSUP,
 * COTATN and PONTO3D work from it. Two larger tests drive their own editor with generated files,
 * to compare thread counts and the drawings on both sides of an undo. The last one calls the
 * format choice directly.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/survey/survey_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"
#include "tests/commands/command_session.h"
#include "support/temp_folder.h"
#include "support/work_threads.h"

namespace kztest {
namespace {

using Survey = CommandSession;

std::string fixture(const std::string& name) { return std::string(KZ_TEST_DATA) + "/pointfiles/" + name; }

// A scratch file of the given text in a folder of its own, removed with the test.
struct TempFile {
    // Must stay declared before path: members are built in declaration order, and path is made
    // from folder.
    TempFolder folder;
    std::string path;
    explicit TempFile(const std::string& name, const std::string& text) : path(folder / name) {
        // The path is turned into UTF-8 characters first, so a folder name with accents survives
        // on Windows. The stream is a temporary, closed at the end of this statement, so the text
        // is on disk before a command opens the file. Binary mode keeps each line end a single
        // "\n".
        std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary) << text;
    }
};

struct ImportCase {
    const char* file;
    const char* format; // "" is Enter
    size_t points;
    // The column order the import settles on, as its closing message names it.
    const char* used;
    const char* note; // a line printed before the count, "" none
    const char* layout = nullptr; // the answer when the lines read whole in two layouts and it is asked
};

TEST_F(Survey, ImportPointFiles) {
    // The first three rows read one file in three ways: Enter takes the detected order and says
    // so, the opposite order is obeyed with a warning, and the matching order brings no note.
    const ImportCase cases[] = {
        {"dem_gdal.xyz", "", 12, "ENZ",
         "Formato detectado: ENZ (coordenadas UTM: 1a coluna = Este, sem numero do ponto)."},
        {"dem_gdal.xyz", "nez", 12, "NEZ",
         "Atencao: o arquivo parece estar em ENZ (coordenadas UTM: 1a coluna = Este, sem numero do ponto) - Norte e "
         "Este podem estar trocados."},
        {"dem_gdal.xyz", "enz", 12, "ENZ", ""},
        {"pontos_virgula.csv", "pnezd", 3, "PNEZD", ""},
        // Numbered lines of four numbers read whole without the number too, but only with it do north
        // and east lie in the UTM ranges: not asked.
        {"pontos_ogr.csv", "AUTO", 5, "PNEZD", nullptr},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.format);
        // The rows share one editor, and the count below is exact, so points of the row before
        // have to go first.
        ed->doc.points.clear();
        line("-IMPPONTOS");
        line(fixture(c.file));
        // Taken after the path and before the format, so that what is looked at below starts with
        // the answer to the format question.
        const size_t from = mark();
        line(c.format);
        if (c.layout) {
            EXPECT_EQ(prompt(), "Formato do arquivo [PNEZD/NEZD]");
            line(c.layout);
        }
        EXPECT_EQ(ed->doc.points.size(), c.points);
        const std::string done =
            std::to_string(c.points) + " pontos importados (" + c.used + "). Use SUPERFICIE para gerar o MDT.";
        EXPECT_TRUE(printedSince(from, done));
        // Null and "" both skip this check, so a row with either says nothing about extra lines.
        if (c.note && *c.note) {
            EXPECT_EQ(since(from)[1], c.note);
        }
        EXPECT_EQ(running(), "");
    }
}

// One point is there before the import and the file brings three, so the count goes 4, 1, 4 over
// import, undo and redo. A count of 1 after U shows that the import is taken back whole and the
// older point is left alone.
TEST_F(Survey, ImportUndoesAsOneStepAndAFailureLeavesNoStep) {
    addCogo(7, 0, 0, 0);
    answer({"-IMPPONTOS", fixture("pontos_virgula.csv"), "", "PNEZD"});
    ASSERT_EQ(ed->doc.points.size(), 4u);
    line("U");
    EXPECT_EQ(ed->doc.points.size(), 1u);
    line("REFAZER");
    EXPECT_EQ(ed->doc.points.size(), 4u);

    // Both sizes are read with the import redone. The U that follows moves one step from the undo
    // stack to the redo stack, hence steps - 1 and redo + 1 as the state that failing imports must
    // leave.
    const size_t steps = ed->undoStack.size(), redo = ed->redoStack.size();
    line("U");
    const size_t from = mark();
    answer({"-IMPPONTOS", fixture("nao_existe.txt"), ""});
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(since(from).back().rfind("Erro: ", 0), 0u);
    EXPECT_EQ(ed->undoStack.size(), steps - 1);
    EXPECT_EQ(ed->redoStack.size(), redo + 1); // the failed import did not cost the redo step
    // This file opens but has no line that reads as a point. It must leave the drawing and the
    // undo stack as the missing file did.
    TempFile text("i19_nada.txt", "nada aqui\nnem aqui\n");
    answer({"-IMPPONTOS", text.path, "PNEZ"});
    EXPECT_EQ(ed->doc.points.size(), 1u);
    EXPECT_EQ(ed->undoStack.size(), steps - 1);
}

TEST_F(Survey, ImportReportsEachSkippedLineAndGoesOn) {
    TempFile file("i19_skips.txt",
                  "1;100;200;10;A\n2;x;200;10;B\n3;110;210;11;C\n4;;;;\n5;120;220;12;D\nlixo;x\n6;130;230;13;E\n");
    answer({"-IMPPONTOS", file.path, "PNEZD"});
    EXPECT_EQ(ed->doc.points.size(), 4u);
    EXPECT_TRUE(printed("4 pontos importados (PNEZD). Use SUPERFICIE para gerar o MDT."));
    EXPECT_TRUE(printed(";   linha 2: 2;x;200;10;B"));
    EXPECT_TRUE(printed(";   linha 4: 4;;;;"));
    EXPECT_TRUE(printed(";   linha 6: lixo;x"));
    bool summary = false;
    for (const std::string& l : ed->history)
        if (l.rfind("; AVISO: 3 linha(s) ignorada(s)", 0) == 0) summary = true;
    EXPECT_TRUE(summary);
    // Numbers the file does not give follow the drawing's points.
    ed->doc.points.clear();
    addCogo(40, 0, 0, 0);
    TempFile plain("i19_plain.txt", "100 200 10\n110 210 11\n");
    answer({"-IMPPONTOS", plain.path, "NEZ"});
    // The highest number in the drawing is 40, so the two lines without numbers become 41 and 42.
    // The point added by hand stays at index 0.
    ASSERT_EQ(ed->doc.points.size(), 3u);
    EXPECT_EQ(ed->doc.points[1].number, 41);
    EXPECT_EQ(ed->doc.points[2].number, 42);
}

// IMPPONTOS and SUPERFICIE on a file of two read blocks give the same points, warning, triangles
// and contours on one thread as on eight, and the contours the command leaves are those a fresh
// pass makes with the surface's style.
TEST(SurveyThreads, ImportAndSurfaceAreTheSameOnOneThreadAsOnMany) {
    std::string text;
    char buf[128];
    // A fixed seed and unsigned arithmetic, which wraps at 32 bits by definition, give the same
    // file on each run and platform.
    uint32_t r = 12345;
    auto next = [&] { return r = r * 1664525u + 1013904223u; };
    for (int i = 1; i <= 250000; ++i) {
        // The shift leaves 24 bits, and the remainder divided by 1000 gives 0 to 499.999, so the
        // points fall on a 500 m square in steps of a millimetre. North is drawn before east;
        // swapping them would make another file.
        const double n = 7412000 + (next() >> 8) % 500000 / 1000.0, e = 312000 + (next() >> 8) % 500000 / 1000.0;
        const double z = 800 + 20 * std::sin(e / 37.0) * std::cos(n / 29.0);
        if (i % 61001 == 0) std::snprintf(buf, sizeof buf, "%d;%.3f;x%.3f;%.3f;ruim\n", i, n, e, z);
        else std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;TN\n", i, n, e, z);
        text += buf;
    }
    const TempFile file("campo.txt", text);
    struct Result {
        std::vector<kz::CogoPoint> points;
        std::vector<std::string> history;
        kz::Surface surface;
    };
    // Each call starts from a fresh editor, so ids and numbers begin alike in both runs. The
    // results are copied out because the editor ends with the call.
    const auto run = [&](unsigned threads) {
        kz::Editor ed;
        kztest::atWorkThreads(threads, [&] {
            for (const char* typed : {"-IMPPONTOS", file.path.c_str(), "PNEZD", "SUPERFICIE", "", "", ""}) {
                ed.commandText = typed;
                ed.enterLine();
            }
        });
        Result out;
        out.points = ed.doc.points;
        out.history.assign(ed.history.begin(), ed.history.end());
        if (!ed.doc.surfaces.empty()) out.surface = ed.doc.surfaces.front();
        return out;
    };
    const Result one = run(1), many = run(8);
    ASSERT_EQ(one.points.size(), 250000u - 4);
    ASSERT_EQ(many.points.size(), one.points.size());
    for (size_t i = 0; i < one.points.size(); ++i) {
        const kz::CogoPoint &a = one.points[i], &b = many.points[i];
        ASSERT_TRUE(a.number == b.number && a.easting == b.easting && a.northing == b.northing &&
                    a.elevation == b.elevation && a.description == b.description && a.id == b.id)
            << i;
    }
    EXPECT_EQ(one.history, many.history);
    bool warned = false;
    // The warning names the first bad line of the whole file. A block that counted its lines from
    // its own start, or blocks reported out of order, would give another number.
    for (const std::string& l : one.history) warned = warned || l.find("(primeira: linha 61001: ") != std::string::npos;
    EXPECT_TRUE(warned);
    // The triangles are a flat list with three entries each, hence the factor 3. A triangulation
    // has nearly two triangles per point, so about 500000 are due from 250000 points and 400000 is
    // a loose floor that rules out a surface left mostly empty.
    ASSERT_GT(one.surface.triangles.size(), 3 * 400000u);
    EXPECT_TRUE(one.surface.triangles == many.surface.triangles);
    ASSERT_GT(one.surface.contours.size(), 100u);
    // Coordinates are compared with == and without a tolerance, since the thread count must not
    // change even the last bit. The sizes are compared first because std::equal takes its length
    // from the first range alone and would read past a shorter second one.
    const auto same = [](const std::vector<kz::Contour>& a, const std::vector<kz::Contour>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].level != b[i].level || a[i].major != b[i].major || a[i].points.size() != b[i].points.size() ||
                !std::equal(a[i].points.begin(), a[i].points.end(), b[i].points.begin(),
                            [](kz::Vec2 p, kz::Vec2 q) { return p.x == q.x && p.y == q.y; }))
                return false;
        return true;
    };
    EXPECT_TRUE(same(one.surface.contours, many.surface.contours));
    // Works on a copy, so that the contours the command left are still there to compare with the
    // rebuilt ones.
    kz::Surface fresh = many.surface;
    fresh.buildContours();
    EXPECT_TRUE(same(fresh.contours, many.surface.contours));
    EXPECT_EQ(fresh.contourLabels.size(), many.surface.contourLabels.size());
}

// Undo of SUPERFICIE after IMPPONTOS gives back the drawing of the import exactly (the points,
// their ids included, bit for bit; no surface), redo the surface exactly (its vertices,
// triangles, contours and grid index), and a second undo the drawing before the import. The
// file is long enough for the snapshots to copy and share their point chunks on several
// threads.
TEST(SurveyUndo, UndoAndRedoOfASurfaceGiveBackEachDrawingExactly) {
    std::string text;
    char buf[128];
    uint32_t r = 777;
    auto next = [&] { return r = r * 1664525u + 1013904223u; };
    for (int i = 1; i <= 140000; ++i) {
        const double n = 7412000 + (next() >> 8) % 400000 / 1000.0, e = 312000 + (next() >> 8) % 400000 / 1000.0;
        const double z = 800 + 15 * std::sin(e / 23.0) * std::cos(n / 19.0);
        std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;%s\n", i, n, e, z, i % 3 ? "TN" : "CERCA");
        text += buf;
    }
    const TempFile file("campo.txt", text);
    kz::Editor ed;
    // Types each string as one command line; an empty one is Enter, which takes the default or
    // ends the selection.
    const auto type = [&](const std::vector<std::string>& lines) {
        for (const std::string& l : lines) {
            ed.commandText = l;
            ed.enterLine();
        }
    };
    const auto samePoints = [](const std::vector<kz::CogoPoint>& a, const std::vector<kz::CogoPoint>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!kz::cogoPointsEqual(a[i], b[i])) return false;
        return true;
    };
    // Compares the stored results field by field and exactly. The contour counts are part of the
    // first test, so the loop can index both lists by the same number.
    const auto sameSurface = [](const kz::Surface& a, const kz::Surface& b) {
        if (!(a.name == b.name && a.id == b.id && a.vertices == b.vertices && a.triangles == b.triangles &&
              a.borderEdges == b.borderEdges && a.gridCells == b.gridCells && a.gridColumns == b.gridColumns &&
              a.gridRows == b.gridRows && a.contours.size() == b.contours.size()))
            return false;
        for (size_t i = 0; i < a.contours.size(); ++i)
            if (!(a.contours[i].level == b.contours[i].level && a.contours[i].major == b.contours[i].major &&
                  a.contours[i].points == b.contours[i].points))
                return false;
        return true;
    };

    type({"-IMPPONTOS", file.path, "PNEZD"});
    ASSERT_EQ(ed.doc.points.size(), 140000u);
    ASSERT_TRUE(ed.doc.surfaces.empty());
    const std::vector<kz::CogoPoint> imported = ed.doc.points;
    type({"SUPERFICIE", "", "", ""});
    ASSERT_EQ(ed.doc.surfaces.size(), 1u);
    const kz::Surface made = ed.doc.surfaces.front();
    // Kept apart from the points as imported: redo has to match the drawing after the surface was
    // built, undo the one before it, whether or not the command touches the points.
    const std::vector<kz::CogoPoint> afterSurface = ed.doc.points;
    ASSERT_GT(made.triangles.size(), 3 * 200000u);
    ASSERT_GT(made.contours.size(), 50u);
    // Holds when each triangle is entered in at least one grid cell; a triangle across several
    // cells is listed more than once.
    ASSERT_GT(made.gridCells.items.size(), made.triangles.size() / 3);

    type({"U"});
    EXPECT_TRUE(ed.doc.surfaces.empty());
    EXPECT_TRUE(samePoints(ed.doc.points, imported));
    type({"REFAZER"});
    ASSERT_EQ(ed.doc.surfaces.size(), 1u);
    EXPECT_TRUE(sameSurface(ed.doc.surfaces.front(), made));
    EXPECT_TRUE(samePoints(ed.doc.points, afterSurface));
    // A second undo of the same step checks that the redo in between put back a snapshot that can
    // be used again. The next U then goes past the import to the empty drawing.
    type({"U"});
    EXPECT_TRUE(ed.doc.surfaces.empty());
    EXPECT_TRUE(samePoints(ed.doc.points, imported));
    type({"U"});
    EXPECT_TRUE(ed.doc.points.empty());
    // Two redos in a row, import and then surface, have to rebuild the final state from the empty
    // drawing.
    type({"REFAZER", "REFAZER"});
    ASSERT_EQ(ed.doc.surfaces.size(), 1u);
    EXPECT_TRUE(sameSurface(ed.doc.surfaces.front(), made));
    EXPECT_TRUE(samePoints(ed.doc.points, afterSurface));
}

TEST_F(Survey, CogoPointsNumberAfterTheHighest) {
    line("PONTO3D");
    // The comma plays two parts here: in "5,6" it parts x from y, in "12,5" it is the decimal mark
    // of the elevation.
    answer({"5,6", "12,5", "Marco"});
    ASSERT_EQ(ed->doc.points.size(), 1u);
    EXPECT_EQ(ed->doc.points[0].number, 1);
    EXPECT_EQ(ed->doc.points[0].elevation, 12.5);
    EXPECT_EQ(ed->doc.points[0].description, "Marco");
    EXPECT_TRUE(printed("Ponto 1 criado."));
    line("7,8");
    EXPECT_EQ(prompt(), "Cota <12.500>"); // the elevation stays for the next point
    // The first Enter accepts the elevation on offer, the second leaves the description empty.
    // Unlike the elevation, "Marco" is not carried over.
    answer({"", ""});
    EXPECT_EQ(ed->doc.points[1].elevation, 12.5);
    EXPECT_EQ(ed->doc.points[1].description, "");
    line("");
    EXPECT_EQ(running(), "");

    ed->doc.points.clear();
    // Numbers 5, 9 and 2 are put in out of order, so that 10 can only come from the highest. Going
    // by the last point would give 3, by the count 4.
    addCogo(5, 0, 0, 0);
    addCogo(9, 0, 0, 0);
    addCogo(2, 0, 0, 0);
    answer({"PONTO3D", "1,1", "", "", ""});
    EXPECT_EQ(ed->doc.points.back().number, 10);
    line("U");
    EXPECT_EQ(ed->doc.points.size(), 3u);
}

// The 4 x 4 grid has 10 m between points and z = 100 + 0.1x, so at x = 15 the surface stands at
// 101.5. That value is offered as the elevation in place of the previous point's.
TEST_F(Survey, CogoPointTakesTheSurfaceHeight) {
    addPlanePoints(4, 10, 100, 0.1, 0);
    answer({"SUPERFICIE", "", "", ""});
    answer({"PONTO3D", "15,15"});
    EXPECT_EQ(prompt(), "Cota <101.500>");
}

TEST_F(Survey, SurfaceFromCogoPointsAndSelectedObjects) {
    line("SUPERFICIE");
    answer({"", "", ""});
    EXPECT_EQ(lastLine(), "Pontos insuficientes (minimo 3).");
    EXPECT_TRUE(ed->doc.surfaces.empty());
    // A build that is refused must not leave an undo step behind.
    EXPECT_TRUE(ed->undoStack.empty());

    // The grid follows z = 50 + 0.5y, and the ring and the single point lie on the same plane:
    // 52.5 at y = 5, 60 at y = 20.
    addPlanePoints(3, 10, 50, 0, 0.5);
    const int32_t ring = addPolyline({{30, 0, 50}, {40, 0, 50}, {40, 20, 60}}, true);
    const int32_t single = addPoint({-10, 5, 52.5});
    const int32_t text = addEntity(kz::makeEntity(kz::EntText, "0"));
    line("SUPERFICIE");
    answer({"MDT1", ""});
    // The selection is set once name and edge length are answered, so that the Enter below
    // confirms it as the answer to the selection question. The text is in it to show that it adds
    // no source line.
    ed->selection = {ring, single, text};
    line("");
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    const kz::Surface& s = ed->doc.surfaces.front();
    EXPECT_EQ(s.name, "MDT1");
    ASSERT_EQ(s.sourceLines.size(), 2u);
    EXPECT_EQ(s.sourceLines[0].size(), 4u); // the closed polyline repeats its first vertex
    EXPECT_EQ(s.sourceLines[1].size(), 1u);
    // 9 grid points, 3 corners of the ring and 1 single point. The repeated first vertex of the
    // ring is not a second surface vertex.
    EXPECT_EQ(s.vertices.size(), 13u);
    EXPECT_EQ(lastLine(), "Superficie " + kz::surfaceSummary(s));
    EXPECT_TRUE(ed->selection.empty());
    // The reference s refers into the surface list, which this undo empties, so it must not be
    // used from here on.
    line("U");
    EXPECT_TRUE(ed->doc.surfaces.empty());
    line("REFAZER");
    EXPECT_EQ(ed->doc.surfaces.size(), 1u);
}

TEST_F(Survey, RebuildingANameKeepsIdStyleBreaklinesAndOptions) {
    addPlanePoints(4, 10, 100, 0.1, 0);
    answer({"SUPERFICIE", "TN", "", ""});
    answer({"SUPERFICIE", "OUTRA", "", ""});
    ASSERT_EQ(ed->doc.surfaces.size(), 2u);
    // A new surface goes to the front, so TN, built first, is at index 1 by now. The rebuild below
    // reorders the list, which is why id and style are copied and the surface is fetched again
    // afterwards.
    kz::Surface& tn = ed->doc.surfaces[1];
    ASSERT_EQ(tn.name, "TN");
    const int32_t id = tn.id;
    const std::string style = ed->doc.surfaceStyles[2].name;
    tn.styleName = style;
    tn.breaklines = {{{0, 0, 100}, {30, 30, 103}}};
    // The square from -1 to 31 encloses the whole 0 to 30 grid, so the boundary is there to be
    // kept and cuts nothing away.
    tn.boundaries = {{{-1, -1}, {31, -1}, {31, 31}, {-1, 31}}};
    tn.boundaryKinds = {0};
    tn.outlierK = 3;
    answer({"SUPERFICIE", "TN", "", ""});
    ASSERT_EQ(ed->doc.surfaces.size(), 2u);
    const kz::Surface& again = ed->doc.surfaces.front();
    EXPECT_EQ(again.name, "TN");
    EXPECT_EQ(again.id, id);
    EXPECT_EQ(again.styleName, style);
    EXPECT_EQ(again.breaklines.size(), 1u);
    EXPECT_EQ(again.boundaries.size(), 1u);
    EXPECT_EQ(again.outlierK, 3);
    EXPECT_EQ(ed->doc.surfaces[1].name, "OUTRA");
}

TEST_F(Survey, SharedMaximumEdge) {
    addPlanePoints(4, 10, 100, 0, 0);
    // The grid's triangles have sides of 10 and diagonals of about 14.14, so a limit of 17 keeps
    // them all. Enter takes this value for A, and the 25 typed for B replaces it for later runs.
    ed->newMaxEdge = 17;
    answer({"SUPERFICIE", "A", "", ""});
    ASSERT_FALSE(ed->doc.surfaces.empty());
    EXPECT_EQ(ed->doc.surfaces.front().maxEdge, 17);
    answer({"SUPERFICIE", "B", "25", ""});
    EXPECT_EQ(ed->doc.surfaces.front().maxEdge, 25);
    line("SUPERFICIE");
    line("C");
    EXPECT_EQ(prompt(), "Comprimento maximo de aresta (0 = sem limite) <25>"); // kept between runs
}

// z = x on a 0..40 square: contours at every whole metre are the vertical lines x = 1 .. 39.
TEST_F(Survey, ContoursOfAKnownSurface) {
    line("CURVAS");
    EXPECT_EQ(lastLine(), "Nenhuma superficie. Use SUPERFICIE.");
    addPlanePoints(5, 10, 0, 1, 0);
    answer({"SUPERFICIE", "", "", ""});
    answer({"SUPERFICIE", "B", "", ""});
    // The plane's edge x = 0 lies at height 0, the program's "no height": the user takes those
    // points in, as PROPSUP's "Ignorar pontos com cota 0" turned off does.
    for (kz::Surface& x : ed->doc.surfaces) {
        x.ignoreZeroElevation = false;
        ed->rebuildSurface(x);
    }
    kz::Surface& other = ed->doc.surfaces[1];
    // Both surfaces now share one style, so the interval given to CURVAS for the first must reach
    // the second through it.
    other.styleName = ed->doc.surfaces.front().styleName;
    const size_t steps = ed->undoStack.size();
    // An interval of zero is refused without an undo step.
    answer({"CURVAS", "0", ""});
    EXPECT_EQ(ed->undoStack.size(), steps);
    answer({"CURVAS", "5", "10"});
    const kz::Surface& s = ed->doc.surfaces.front();
    EXPECT_EQ(s.minorInterval, 5);
    EXPECT_EQ(s.majorInterval, 10);
    EXPECT_EQ(ed->doc.surfaces[1].minorInterval, 5);
    std::set<double> levels;
    for (const kz::Contour& c : s.contours) {
        levels.insert(c.level);
        // The level itself stays an exact multiple of 5 even where the line was nudged off a
        // vertex. As z = x, the x of each contour point equals its level within the tolerance.
        EXPECT_EQ(std::fmod(c.level, 5.0), 0);
        for (kz::Vec2 p : c.points) EXPECT_NEAR(p.x, c.level, 1e-6); // levels on vertices are nudged
        // With a major interval of 10, level 20 is major and level 15, with remainder 5, is not.
        EXPECT_EQ(c.major, std::fmod(c.level, 10.0) == 0);
    }
    for (double level : {5.0, 10.0, 15.0, 20.0, 25.0, 30.0, 35.0}) EXPECT_EQ(levels.count(level), 1u) << level;
    EXPECT_EQ(lastLine(), std::to_string(s.contours.size()) + " curvas de nivel.");
    EXPECT_EQ(ed->doc.findSurfaceStyle(s.styleName)->minorInterval, 5);
    // One undo takes back both intervals, so the surface returns to contours at each metre.
    line("U");
    EXPECT_EQ(ed->doc.surfaces.front().minorInterval, 1);
}

TEST_F(Survey, TrianglesPropertiesAndTerrainHeight) {
    for (const char* name : {"TRIANGULOS", "PROPSUP", "COTATN"}) {
        line(name);
        EXPECT_EQ(lastLine(), "Nenhuma superficie.");
        EXPECT_EQ(running(), "");
    }
    // A 3 x 3 grid with z = 10 + y: four squares of two triangles make 8, and the heights run from
    // 10 to 30. At y = 5 the height is 15.
    addPlanePoints(3, 10, 10, 0, 1);
    answer({"SUPERFICIE", "COR-EIXO", "", ""});
    line("TRIANGULOS");
    EXPECT_EQ(lastLine(), "Triangulos visiveis.");
    line("TRIANGULOS");
    EXPECT_EQ(lastLine(), "Triangulos ocultos.");
    line("PROPSUP");
    EXPECT_EQ(lastLine(), "COR-EIXO: estilo Padrao, 9 pontos, 8 triangulos, cotas 10,000 a 30,000");
    line("COTATN"); // every surface is derived: the first one answers
    line("5,5");
    EXPECT_EQ(lastLine(), "E 5,000  N 5,000  Z 15,000");
    line("50,5");
    EXPECT_EQ(lastLine(), "Fora da superficie.");
    // A click outside the surface is answered and the command goes on asking; Enter ends it.
    EXPECT_EQ(running(), "COTATN");
    line("");
    EXPECT_EQ(running(), "");
}

TEST(SurveyFormat, ImportFormatTable) {
    // Enter and "auto" take the detected format, anything else typed wins. The warning needs two
    // things at once: a detection based on UTM ranges and a typed order that swaps north and east.
    // NEZ against ENZ warns for UTM but not for local coordinates, and PNEZ against PNEZD agrees
    // on the order.
    struct Case {
        const char* typed;
        const char* detected;
        const char* description;
        const char* used;
        bool warns;
    } cases[] = {
        {"", "PNEZD", "coordenadas locais: usando N E", "PNEZD", false},
        {"auto", "ENZ", "coordenadas UTM: 1a coluna = Este", "ENZ", false},
        {"enz", "PNEZD", "coordenadas UTM: 1a coluna = Norte", "ENZ", true},
        {"NEZ", "ENZ", "coordenadas UTM: 1a coluna = Este", "NEZ", true},
        {"NEZ", "ENZ", "coordenadas locais: usando N E", "NEZ", false},
        {"PNEZ", "PNEZD", "coordenadas UTM: 1a coluna = Norte", "PNEZ", false},
    };
    for (const Case& c : cases) {
        std::string note;
        EXPECT_EQ(kz::importFormat(c.typed, c.detected, c.description, note), c.used);
        EXPECT_EQ(note.rfind("Atencao:", 0) == 0, c.warns) << c.typed << " " << c.detected;
    }
}

} // namespace
} // namespace kztest
