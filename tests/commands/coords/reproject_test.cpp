#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/coords/apply_crs.h"
#include "core/commands/coords/reprojection_mapping.h"
#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/entity_fields.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Vec2;

kz::CrsDef epsg(int32_t code) {
    kz::CrsDef c;
    EXPECT_TRUE(kz::crsFromEpsg(code, c));
    return c;
}

// Where PROJ's cs2cs puts each point from one EPSG system in another: from the committed table
// cs2cs made (tests/data/proj/reproject.txt), or, for the live run, from the table the script
// beside it writes now. False when a point is not in the table.
bool projConvert(const std::filesystem::path& table, int32_t from, int32_t to, const std::vector<Vec2>& in,
                 std::vector<Vec2>& out) {
    out.clear();
    const PeerTable t = readPeerTable(table);
    for (Vec2 p : in) {
        bool found = false;
        for (const std::string& row : t.lines) {
            std::istringstream s(row);
            std::string kind;
            int32_t a = 0, b = 0;
            Vec2 q, r;
            // The table holds the points to the micrometre, as they were handed to cs2cs.
            if (s >> kind >> a >> b >> q.x >> q.y >> r.x >> r.y && kind == "REPROJECT" && a == from && b == to &&
                std::fabs(q.x - p.x) < 1e-6 && std::fabs(q.y - p.y) < 1e-6) {
                out.push_back(r);
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

// The tables to check against: the committed one, and a fresh one where cs2cs is installed.
std::vector<std::filesystem::path> projTables(const TempFolder& folder) {
    std::vector<std::filesystem::path> tables = {dataPath("proj/reproject.txt")};
#ifndef _WIN32
    if (haveTool("cs2cs") && haveTool("python3")) {
        const ToolRun made = runTool("python3 " + quoted(dataPath("proj/make_tables.py").string()) + " " +
                                     quoted(folder.text()) + " reproject");
        EXPECT_EQ(made.status, 0) << made.out;
        tables.push_back(folder.path() / "reproject.txt");
        keepFreshTable(tables.back(), "proj/reproject.txt");
    }
#else
    (void)folder;
#endif
    return tables;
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
    // The circle takes the change of point scale between the zones (about 0.7 % here).
    const Vec2 east = kz::ReprojectionMapping(epsg(31983), epsg(31984))({sample[2].x + 25, sample[2].y});
    EXPECT_NEAR(ed->doc.entities[1].radius, std::hypot(east.x - got[2].x, east.y - got[2].y), 1e-3);
    EXPECT_GT(ed->doc.entities[1].radius, 25.1);
    EXPECT_EQ(ed->doc.points[0].elevation, 812);
    EXPECT_NEAR(ed->doc.points[0].easting, got[1].x, 1e-9);
    EXPECT_NEAR(ed->doc.alignments[0].pis[1].x, got[2].x, 1e-9);

    const TempFolder folder;
    for (const std::filesystem::path& table : projTables(folder)) {
        std::vector<Vec2> expected;
        ASSERT_TRUE(projConvert(table, 31983, 31984, {sample[0], sample[1], sample[2]}, expected)) << table;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-3) << table << " " << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-3) << table << " " << i;
        }
    }

    ed->undo();
    EXPECT_EQ(ed->doc.entities[0].vertices[0].x, before.entities[0].vertices[0].x);
    EXPECT_EQ(ed->doc.points[0].easting, before.points[0].easting);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 23);
}

// A line, an arc that starts where the line ends, and a line from the arc's end: after the
// change of zone the pieces still meet, and each joint lies where PROJ puts it.
TEST_F(Reproject, ArcEndsStayOnTheirLines) {
    kz::setDrawingCrs(ed->doc, epsg(31983));
    const double pi = 3.14159265358979323846;
    const Vec2 centre{320000, 7410000};
    const double r = 150, a1 = -pi / 2, a2 = pi / 3;
    const Vec2 start = centre + Vec2{std::cos(a1), std::sin(a1)} * r;
    const Vec2 end = centre + Vec2{std::cos(a2), std::sin(a2)} * r;
    addSegment(start - Vec2{400, 0}, start);
    addArc(centre, r, a1, a2);
    addSegment(end, end + Vec2{-std::sin(a2), std::cos(a2)} * 300);

    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), epsg(31984), true);
    const kz::Entity& in = ed->doc.entities[0];
    const kz::Entity& arc = ed->doc.entities[1];
    const kz::Entity& out = ed->doc.entities[2];
    const Vec2 c = arc.vertices[0].xy();
    const Vec2 arcStart = c + Vec2{std::cos(kz::arcStart(arc)), std::sin(kz::arcStart(arc))} * arc.radius;
    const Vec2 arcEnd = c + Vec2{std::cos(kz::arcEnd(arc)), std::sin(kz::arcEnd(arc))} * arc.radius;
    EXPECT_NEAR(arcStart.x, in.vertices[1].x, 1e-6);
    EXPECT_NEAR(arcStart.y, in.vertices[1].y, 1e-6);
    EXPECT_NEAR(arcEnd.x, out.vertices[0].x, 1e-6);
    EXPECT_NEAR(arcEnd.y, out.vertices[0].y, 1e-6);
    EXPECT_GT(arc.radius, r * 1.005); // scaled with the zone, not kept

    const TempFolder folder;
    for (const std::filesystem::path& table : projTables(folder)) {
        std::vector<Vec2> expected;
        ASSERT_TRUE(projConvert(table, 31983, 31984, {start, end}, expected)) << table;
        EXPECT_NEAR(arcStart.x, expected[0].x, 1e-3) << table;
        EXPECT_NEAR(arcStart.y, expected[0].y, 1e-3) << table;
        EXPECT_NEAR(arcEnd.x, expected[1].x, 1e-3) << table;
        EXPECT_NEAR(arcEnd.y, expected[1].y, 1e-3) << table;
    }
}

// Texts, inserts and hatch patterns turn with the grid convergence and grow with the scale, so
// that a label along a line stays along it.
TEST_F(Reproject, DirectionsAndSizesFollowConvergenceAndScale) {
    kz::setDrawingCrs(ed->doc, epsg(31983));
    const Vec2 p{310000, 7420000};
    addSegment(p, p + Vec2{100, 0});
    kz::Entity text = kz::makeEntity(kz::EntText, "0");
    text.vertices = {kz::toVec3(p)};
    text.text = "LOTE 1";
    text.height = 2;
    addEntity(text);
    kz::Entity insert = kz::makeEntity(kz::EntInsert, "0");
    insert.vertices = {kz::toVec3(p)};
    insert.text = "B";
    insert.height = 1;
    insert.rotation = 0.5;
    addEntity(insert);
    kz::Entity hatch = kz::makeEntity(kz::EntHatch, "0");
    hatch.loops = {{p, p + Vec2{10, 0}, p + Vec2{10, 10}}};
    hatch.origin = p;
    hatch.height = 1;
    addEntity(hatch);
    ed->doc.sheets.emplace_back();
    ed->doc.sheets.back().views.emplace_back();
    ed->doc.sheets.back().views.back().orthophoto = "quadra.tif";

    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), epsg(31984), true);
    const kz::Entity& line = ed->doc.entities[0];
    const Vec2 d = line.vertices[1].xy() - line.vertices[0].xy();
    const double turn = std::atan2(d.y, d.x), scale = std::hypot(d.x, d.y) / 100;
    EXPECT_GT(std::fabs(turn), 0.01); // the zones' convergences differ by degrees here
    // Measured along the 100 m line, the turn and scale differ from those at its start by a few
    // millionths.
    const auto angleNear = [](double a, double b) { return std::fabs(std::remainder(a - b, 2 * 3.14159265358979)); };
    EXPECT_LT(angleNear(ed->doc.entities[1].rotation, turn), 1e-5);
    EXPECT_NEAR(ed->doc.entities[1].height, 2 * scale, 1e-5);
    EXPECT_LT(angleNear(ed->doc.entities[2].rotation, 0.5 + turn), 1e-5);
    EXPECT_NEAR(kz::insertScaleY(ed->doc.entities[2]), scale, 1e-5);
    EXPECT_LT(angleNear(ed->doc.entities[3].rotation, turn), 1e-5);
    EXPECT_NEAR(ed->doc.entities[3].origin.x, ed->doc.entities[3].loops[0][0].x, 1e-9);
    EXPECT_NEAR(ed->doc.entities[1].vertices[0].x, line.vertices[0].x, 1e-9);
    EXPECT_TRUE(printed("Atencao: 1 vista(s) de folha com ortofoto: as imagens guardam o georreferenciamento dos "
                        "seus arquivos e nao foram convertidas."));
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
    // nothing is converted, the system keeps its name, and the redo step waiting and the
    // unmodified flag stay as they were.
    ed->doc.ensureLayer("OCULTA", 7).on = false;
    kz::Entity far = kz::makeEntity(kz::EntLine, "OCULTA");
    far.vertices = {{1e300, 1e300, 0}, {300000, 7400000, 0}};
    addEntity(far);
    ed->pushUndo();
    ed->undo();
    ed->modified = false;
    ASSERT_EQ(ed->redoStack.size(), 1u);
    const size_t failDepth = ed->undoStack.size();
    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), epsg(31984), true);
    EXPECT_EQ(lastLine(), "1 coordenada(s) nao puderam ser convertidas para o novo sistema. Nada foi convertido.");
    EXPECT_EQ(ed->undoStack.size(), failDepth);
    EXPECT_EQ(ed->redoStack.size(), 1u);
    EXPECT_FALSE(ed->modified);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 23);
    EXPECT_EQ(ed->doc.entities[0].vertices[0].x, 300000);

    kz::applyDrawingCrs(*ed, kz::drawingCrs(ed->doc), epsg(31984), false);
    EXPECT_EQ(ed->doc.entities[0].vertices[0].x, 300000);
    EXPECT_EQ(kz::drawingCrs(ed->doc).zone, 24);
    EXPECT_NE(lastLine().find("As coordenadas nao foram mudadas."), std::string::npos);
}

} // namespace
} // namespace kztest
