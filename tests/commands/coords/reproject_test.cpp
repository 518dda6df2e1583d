#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/commands/coords/apply_crs.h"
#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Vec2;

kz::CrsDef epsg(int32_t code) {
    kz::CrsDef c;
    EXPECT_TRUE(kz::crsFromEpsg(code, c));
    return c;
}

// cs2cs of the points, or nothing when the tool is not installed.
bool projConvert(const char* from, const char* to, const std::vector<Vec2>& in, std::vector<Vec2>& out) {
    if (std::system("command -v cs2cs >/dev/null 2>&1") != 0) return false;
    const std::string path = ::testing::TempDir() + "reproject_points.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    for (Vec2 p : in) std::fprintf(f, "%.6f %.6f\n", p.x, p.y);
    std::fclose(f);
    const std::string cmd = std::string("cs2cs -f %.6f ") + from + " " + to + " < " + path;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return false;
    double e = 0, n = 0, h = 0;
    out.clear();
    while (std::fscanf(pipe, "%lf %lf %lf", &e, &n, &h) == 3) out.push_back({e, n});
    pclose(pipe);
    return out.size() == in.size();
}

class Reproject : public CommandSession {};

TEST_F(Reproject, ZoneToZoneMatchesProjAndUndoesInOneStep) {
    kz::setDrawingCrs(ed->doc, epsg(31983));
    const std::vector<Vec2> sample = {{300000, 7400000}, {330500, 7395400}, {345000, 7420000}};
    addSegment(sample[0], sample[1]);
    addCircle(sample[2], 25);
    addCogo(1, sample[1].x, sample[1].y, 812);
    kz::Alignment a;
    a.pis = {sample[0], sample[2]};
    a.rebuildElements();
    ed->doc.alignments.push_back(a);
    const kz::Document before = ed->doc;
    const size_t undoDepth = ed->undoStack.size();

    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), epsg(31984), true);
    EXPECT_EQ(ed->undoStack.size(), undoDepth + 1);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 24);
    EXPECT_EQ(lastLine().rfind("Desenho reprojetado de ", 0), 0u) << lastLine();
    const std::vector<Vec2> got = {ed->doc.entities[0].vertices[0].xy(), ed->doc.entities[0].vertices[1].xy(),
                                   ed->doc.entities[1].vertices[0].xy()};
    EXPECT_EQ(ed->doc.entities[1].radius, 25);
    EXPECT_EQ(ed->doc.points[0].elevation, 812);
    EXPECT_NEAR(ed->doc.points[0].easting, got[1].x, 1e-9);
    EXPECT_NEAR(ed->doc.alignments[0].pis[1].x, got[2].x, 1e-9);

    std::vector<Vec2> expected;
    if (projConvert("EPSG:31983", "EPSG:31984", {sample[0], sample[1], sample[2]}, expected)) {
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-3) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-3) << i;
        }
    }

    ed->undo();
    EXPECT_EQ(ed->doc.entities[0].vertices[0].x, before.entities[0].vertices[0].x);
    EXPECT_EQ(ed->doc.points[0].easting, before.points[0].easting);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 23);
    if (expected.empty()) GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
}

TEST_F(Reproject, RefusalsLeaveTheDrawingAlone) {
    kz::setDrawingCrs(ed->doc, epsg(31983));
    addSegment({300000, 7400000}, {300100, 7400100});
    const size_t depth = ed->undoStack.size();
    kz::CrsDef local;
    local.kind = 9;
    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), local, true);
    EXPECT_EQ(lastLine(), "Para reprojetar, o sistema atual e o novo precisam ser georreferenciados (nao Local).");
    kz::CrsDef ptl;
    ptl.kind = 4;
    ptl.originLat = 0;
    ptl.centralMeridian = 0;
    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), ptl, false);
    EXPECT_EQ(lastLine(), "PTL: informe a origem (latitude e meridiano central = longitude da origem).");
    EXPECT_EQ(ed->undoStack.size(), depth);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 23);

    // One coordinate no system can take, on a hidden layer so that the centre still converts:
    // nothing is converted and the system keeps its name.
    ed->doc.ensureLayer("OCULTA", 7).on = false;
    kz::Entity far = kz::makeEntity(kz::EntLine, "OCULTA");
    far.vertices = {{1e300, 1e300, 0}, {300000, 7400000, 0}};
    addEntity(far);
    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), epsg(31984), true);
    EXPECT_EQ(lastLine(), "1 coordenada(s) nao puderam ser convertidas para o novo sistema. Nada foi convertido.");
    EXPECT_EQ(ed->undoStack.size(), depth);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 23);
    EXPECT_EQ(ed->doc.entities[0].vertices[0].x, 300000);

    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), epsg(31984), false);
    EXPECT_EQ(ed->doc.entities[0].vertices[0].x, 300000);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 24);
    EXPECT_NE(lastLine().find("As coordenadas nao foram mudadas."), std::string::npos);
}

} // namespace
} // namespace kztest
