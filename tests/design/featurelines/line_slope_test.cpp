// TALUDELR driven through the Editor: its typed steps, the worker's failures and results (group,
// "TALUDE-" surface, volume row, ticks, platforms), and the line-slope dialog's field contract.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/dialog.h"
#include "core/design/featurelines/line_slope.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/host/host.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"

namespace {

class LineSlope : public kztest::EditorSession {
protected:
    void addTerrain(kz::Surface s) {
        ed->doc.surfaces.push_back(std::move(s));
        ed->doc.assignIds();
    }
    int32_t addPolyline(const std::vector<kz::Vec3>& points, bool closed = false) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = points;
        e.closed = closed;
        return ed->doc.addEntity(e).id;
    }
    void click(kz::Vec2 p) { ed->deliverInput(kz::Input{kz::kInputPoint, p, {}, 0, false}); }
    // Straight to the side click of the line, with the settings as they stand.
    void sideClick(int32_t id, kz::Vec2 p) {
        kz::lineSlopeParams().lastDialogLine = id;
        kz::lineSlopeParams().dialogHandOff = true;
        line("TALUDELR");
        ASSERT_EQ(prompt(), "Clique no lado para onde o talude vai (o outro lado e a plataforma / o topo)");
        click(p);
    }
    size_t countOn(const std::string& layer, int32_t type) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities)
            n += e.layer == layer && e.type == type;
        return n;
    }
    const kz::Entity* daylightLine() const {
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer == "C-OFFSET" && e.type == kz::EntPolyline) return &e;
        return nullptr;
    }
    void constantTop(double z) {
        kz::LineSlopeParams& p = kz::lineSlopeParams();
        p.topMode = 1;
        p.topElevation = z;
    }
};

TEST_F(LineSlope, RefusesWithTheirReasons) {
    struct Case {
        const char* what;
        std::vector<kz::Vec3> line;
        int32_t topMode;
        double top;
        std::string message;
    };
    const Case cases[] = {
        {"no elevations", {{20, 20, 0}, {80, 20, 0}}, 0, 0,
         "; Talude nao criado: a linha nao tem cotas (Z = 0): escolha Cota constante, Terreno + altura ou Rampa, ou de "
         "cotas com LRELEV"},
        {"off the surface", {{300, 300, 0}, {380, 300, 0}}, 1, 100, "; Talude nao criado: a linha esta fora da superficie TN"},
        {"no daylight in 400 m", {{20, 20, 0}, {80, 20, 0}}, 1, 1100,
         "; Talude nao criado: o talude nao encontrou o terreno em 400 m (topo 1100,00, terreno 100,00): confira a cota "
         "do topo"},
        {"one vertex", {{20, 20, 5}}, 0, 0, "; Talude nao criado: linha sem vertices"},
        {"thousands of kilometres long", {{20, 20, 0}, {6e6, 20, 0}}, 1, 100,
         "; Talude nao criado: linha longa demais: mais de 1000000 amostras"},
    };
    addTerrain(kztest::flatTerrain());
    for (const Case& c : cases) {
        const int32_t id = addPolyline(c.line);
        kz::lineSlopeParams().topMode = c.topMode;
        kz::lineSlopeParams().topElevation = c.top;
        const size_t entities = ed->doc.entities.size(), undo = ed->undoStack.size();
        if (c.line.size() < 2) {
            std::string message;
            EXPECT_EQ(kz::buildLineSlope(*ed, id, {50, 30}, message), 0);
            EXPECT_EQ("; Talude nao criado: " + message, c.message) << c.what;
            EXPECT_EQ(kz::buildLineSlope(*ed, 9999, {50, 30}, message), 0);
            EXPECT_EQ(message, "precisa de uma linha e de uma superficie de terreno");
            continue;
        }
        sideClick(id, {50, 30});
        EXPECT_EQ(lastLine(), c.message) << c.what;
        EXPECT_EQ(prompt(), "<none>") << c.what;
        EXPECT_EQ(ed->doc.entities.size(), entities) << c.what;
        EXPECT_EQ(ed->doc.surfaces.size(), 1u) << c.what;
        EXPECT_EQ(ed->undoStack.size(), undo) << c.what << ": a failed run takes no undo step";
    }
}

TEST_F(LineSlope, NeedsATerrainSurface) {
    addPolyline({{0, 0, 1}, {10, 0, 1}});
    line("TALUDELR");
    EXPECT_EQ(lastLine(), "Precisa de uma superficie de terreno (SUPERFICIE).");
    EXPECT_EQ(prompt(), "<none>");
}

TEST_F(LineSlope, TypedStepsBuildTheGroupSurfaceAndVolumeRow) {
    addTerrain(kztest::flatTerrain(100));
    const int32_t id = addPolyline({{50, 50, 97}, {150, 50, 97}});
    ed->selection = {id};
    line("TALUDELR");
    EXPECT_EQ(prompt(), "Cota do topo [Linha/Constante/Terreno/Rampa] <Linha>");
    line("");
    EXPECT_EQ(prompt(), "Talude de corte - horizontal para 1 vertical <1>");
    line("1:2");
    EXPECT_EQ(prompt(), "Talude de aterro - horizontal para 1 vertical <1.500>");
    line("");
    EXPECT_EQ(prompt(), "Plataforma do lado contrario: largura em m (0 = nenhuma) <0>");
    line("");
    click({100, 60});
    EXPECT_EQ(prompt(), "<none>");
    ASSERT_EQ(ed->doc.surfaces.size(), 2u);
    const kz::Surface& s = ed->doc.surfaces[1];
    EXPECT_EQ(s.name, "TALUDE-1");
    EXPECT_EQ(s.layer, "C-TALUDE");
    EXPECT_TRUE(s.showTriangles);
    EXPECT_FALSE(s.showContours);
    EXPECT_FALSE(s.showElevationColours);
    ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
    const kz::VolumeRow& row = ed->doc.volumeRows[0];
    EXPECT_EQ(row.name, "TALUDE-1");
    EXPECT_EQ(row.base, "TN");
    EXPECT_EQ(row.comparison, "TALUDE-1");
    EXPECT_TRUE(row.valid);
    // A 3 m deep cut at 2:1 over 100 m: a triangle of 3 x 6 m / 2 per metre.
    EXPECT_NEAR(row.cut, 100 * 3 * 6 / 2.0, 1e-6);
    EXPECT_NEAR(row.fill, 0, 1e-9);
    EXPECT_NEAR(row.gridSpacing, 2.5, 1e-12) << "half the 5 m sampling step";
    const kz::Entity* day = daylightLine();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->vertices.size(), 21u);
    for (const kz::Vec3& v : day->vertices) {
        EXPECT_NEAR(v.y, 56, 1e-6);
        EXPECT_NEAR(v.z, 100, 1e-9);
    }
    EXPECT_EQ(day->style, 1);
    EXPECT_EQ(day->lineweight, -1);
    EXPECT_EQ(ed->doc.findLayer("C-TALUDE")->color, 30);
    EXPECT_EQ(ed->doc.findLayer("C-OFFSET")->color, 1);
    EXPECT_EQ(ed->doc.findLayer("C-PLATO")->color, 4);
    // The whole group is selected: top line, daylight line and a tick at every section.
    EXPECT_EQ(countOn("C-TALUDE", kz::EntLine), 21u);
    EXPECT_EQ(ed->selection.size(), 21u + 2 + 1) << "the source line stays selected";
    EXPECT_EQ(lastLine(), "Talude TALUDE-1 sobre TN: 21 secoes em corte, 0 em aterro; corte 900,00 m3, aterro 0,00 "
                          "m3. Selecionar uma peca seleciona o talude inteiro; EXPLODIR separa.");

    // A second run names the next surface; one undo takes the group, surface and row away.
    ed->selection = {id};
    line("TALUDELR");
    line("");
    line("");
    line("");
    line("");
    click({100, 40});
    ASSERT_EQ(ed->doc.surfaces.size(), 3u);
    EXPECT_EQ(ed->doc.surfaces[2].name, "TALUDE-2");
    EXPECT_EQ(ed->doc.volumeRows.size(), 2u);
    ed->undo();
    EXPECT_EQ(ed->doc.surfaces.size(), 2u);
    EXPECT_EQ(ed->doc.volumeRows.size(), 1u);
}

TEST_F(LineSlope, TopOfALineWithoutElevations) {
    addTerrain(kztest::flatTerrain(100));
    const int32_t id = addPolyline({{50, 50, 0}, {150, 50, 0}});
    ed->selection = {id};
    line("TALUDELR");
    EXPECT_EQ(prompt(), "Cota do topo [Linha/Constante/Terreno/Rampa] <Constante>");
    line("l");
    EXPECT_EQ(lastLine(), "A linha nao tem cotas (Z = 0).");
    line("x");
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    line("");
    EXPECT_EQ(prompt(), "Cota do topo (constante ou inicial da rampa) <0>");
    EXPECT_EQ(kz::lineSlopeParams().topMode, 1);
    ed->cancelCommand();

    struct Mode {
        const char* answer;
        std::vector<std::string> prompts;
        int32_t mode;
    };
    const Mode modes[] = {
        {"T", {"Altura sobre o terreno (m) <0>"}, 2},
        {"r", {"Cota do topo (constante ou inicial da rampa) <0>", "Rampa ao longo da linha (%) <0>"}, 3},
    };
    for (const Mode& m : modes) {
        ed->selection = {id};
        line("TALUDELR");
        line(m.answer);
        for (const std::string& p : m.prompts) {
            EXPECT_EQ(prompt(), p) << m.answer;
            line("");
        }
        EXPECT_EQ(prompt(), "Talude de corte - horizontal para 1 vertical <1>") << m.answer;
        EXPECT_EQ(kz::lineSlopeParams().topMode, m.mode);
        ed->cancelCommand();
    }
}

// Ramp and terrain-plus-height tops, and a platform on the other side with its edge slope.
TEST_F(LineSlope, RampTopAndOppositePlatform) {
    addTerrain(kztest::flatTerrain(100));
    const int32_t id = addPolyline({{50, 100, 0}, {150, 100, 0}});
    kz::LineSlopeParams& p = kz::lineSlopeParams();
    p.topMode = 3;
    p.topElevation = 102;
    p.rampPercent = 2; // 102 at x = 50, 104 at x = 150
    p.fillRatio = 2;
    p.platformWidth = 8;
    sideClick(id, {100, 90}); // slope to the south, platform to the north
    EXPECT_NE(lastLine().find(", plataforma de 8,00 m do lado contrario; corte"), std::string::npos) << lastLine();
    std::vector<const kz::Entity*> crest, toe;
    for (const kz::Entity& e : ed->doc.entities) {
        if (e.type != kz::EntPolyline || e.id == id) continue;
        (e.layer == "C-PLATO" ? crest : toe).push_back(&e);
    }
    ASSERT_EQ(crest.size(), 2u);
    ASSERT_EQ(toe.size(), 2u);
    EXPECT_EQ(crest[0]->lineweight, 35);
    for (const kz::Vec3& v : crest[1]->vertices) {
        EXPECT_NEAR(v.y, 108, 1e-9);
        EXPECT_NEAR(v.z, 102 + 0.02 * (v.x - 50), 1e-9);
    }
    for (const kz::Vec3& v : toe[0]->vertices) EXPECT_NEAR(v.y, 100 - 2 * (2 + 0.02 * (v.x - 50)), 1e-6);
    for (const kz::Vec3& v : toe[1]->vertices) EXPECT_NEAR(v.y, 108 + 2 * (2 + 0.02 * (v.x - 50)), 1e-6);
    ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
    // Two fill slopes of h x 2h / 2 in section and the platform 8 m wide, h rising from 2 to 4:
    // 2 x the integral of h^2 over x plus 8 x the integral of h.
    const double slopes = 2 * 50 * (64 - 8) / 3.0, platform = 8 * 100 * 3.0;
    EXPECT_NEAR(ed->doc.volumeRows[0].fill, slopes + platform, 1e-3 * (slopes + platform));

    p.topMode = 2;
    p.heightAboveTerrain = 1.5;
    p.platformWidth = 0;
    const int32_t other = addPolyline({{50, 30, 0}, {150, 30, 0}});
    sideClick(other, {100, 20});
    ASSERT_EQ(ed->doc.volumeRows.size(), 2u);
    EXPECT_NEAR(ed->doc.volumeRows[1].fill, 100 * 1.5 * 3 / 2, 1e-6);
}

TEST_F(LineSlope, ClosedLinesInsideAndOutside) {
    addTerrain(kztest::flatTerrain(100));
    kz::LineSlopeParams& p = kz::lineSlopeParams();
    constantTop(103);
    p.cutRatio = p.fillRatio = 1;
    // An open polyline whose last vertex repeats the first counts as closed.
    const int32_t id = addPolyline({{60, 60, 0}, {140, 60, 0}, {140, 140, 0}, {60, 140, 0}, {60, 60, 0}});
    sideClick(id, {30, 100}); // outside: slope outward, interior as platform
    EXPECT_NE(lastLine().find(", interior como plataforma; corte"), std::string::npos) << lastLine();
    const kz::Entity* day = daylightLine();
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(day->closed);
    for (const kz::Vec3& v : day->vertices) EXPECT_GT(std::max(std::fabs(v.x - 100), std::fabs(v.y - 100)), 41);
    ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
    // The platform 80 x 80 x 3 plus the outward slopes 4 x 80 x 3 x 3 / 2, give or take the four
    // rounded corners (at most a quarter cone each, pi 3^2 3 / 12).
    EXPECT_NEAR(ed->doc.volumeRows[0].fill, 80 * 80 * 3 + 4 * 80 * 4.5, std::acos(-1.0) * 9);

    ed->undo();
    sideClick(id, {100, 100}); // inside: slope inward, no platform even with interiorAsPlatform
    EXPECT_EQ(lastLine().find(", interior como plataforma"), std::string::npos) << lastLine();
    day = daylightLine();
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(day->closed);
    for (const kz::Vec3& v : day->vertices) EXPECT_LT(std::max(std::fabs(v.x - 100), std::fabs(v.y - 100)), 39);
}

namespace {

// The volume of the platform and slopes of the square [60, 140] x [60, 140] with a constant top
// over the plane terrain z = z0 + g . p, where the top stays on one side of the terrain over the
// whole square: the platform is its area times the gap at the centre; along a side whose gap runs
// linearly from h1 to h2 the cross sections are triangles h x d / 2 with d = h / k, k = 1 / ratio
// +- the terrain's rise along the slope, L (h1^2 + h1 h2 + h2^2) / 3 / (2 k) in all. A corner,
// where the sections' directions turn over a few samples, adds or takes at most a quarter cone,
// pi d^2 h / 12: their sum is the tolerance.
struct SquareVolume {
    double platformAndSides = 0, corners = 0;
};
SquareVolume squareVolume(double top, double z0, kz::Vec2 g, double cutRatio, double fillRatio) {
    const kz::Vec2 c[4] = {{60, 60}, {140, 60}, {140, 140}, {60, 140}};
    const kz::Vec2 outward[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    auto gap = [&](kz::Vec2 p) { return std::fabs(top - (z0 + g.x * p.x + g.y * p.y)); };
    const bool fill = top > z0 + g.x * 100 + g.y * 100;
    auto k = [&](int side) {
        const double rise = g.x * outward[side].x + g.y * outward[side].y;
        return fill ? 1 / fillRatio + rise : 1 / cutRatio - rise;
    };
    SquareVolume v;
    v.platformAndSides = 80 * 80 * gap({100, 100});
    for (int i = 0; i < 4; ++i) {
        const double h1 = gap(c[i]), h2 = gap(c[(i + 1) % 4]);
        v.platformAndSides += 80 * (h1 * h1 + h1 * h2 + h2 * h2) / 3 / (2 * k(i));
        const double d = h2 / k(i) / 2 + h2 / k((i + 1) % 4) / 2; // at the corner the side ends in
        v.corners += std::acos(-1.0) * d * d * h2 / 12;
    }
    return v;
}

} // namespace

// The interior platform's surface keeps the crest and the daylight line as breaklines: no
// triangle joins a daylight point to the platform across the crest between two samples, so the
// volume row is the closed form of the platform and its slopes (the slopes came a fifth short
// without them).
TEST_F(LineSlope, InteriorPlatformVolumeIsTheClosedForm) {
    struct Case {
        const char* what;
        double top, z0;
        kz::Vec2 gradient;
        double cutRatio, fillRatio;
    };
    const Case cases[] = {
        {"fill on flat ground", 103, 100, {0, 0}, 1, 1.5},
        {"cut in flat ground", 97, 100, {0, 0}, 1, 1.5},
        {"fill on ground rising 2 % east", 104, 100, {0.02, 0}, 1, 1.5},
        {"cut in ground rising 1 % east and 2 % north", 100.5, 100, {0.01, 0.02}, 1, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc.surfaces.clear();
        ed->doc.volumeRows.clear();
        addTerrain(kztest::gridTin("TN", 0, 0, 200, 200, 4,
                                   [&](double x, double y) { return c.z0 + c.gradient.x * x + c.gradient.y * y; }));
        kz::LineSlopeParams& p = kz::lineSlopeParams();
        constantTop(c.top);
        p.cutRatio = c.cutRatio;
        p.fillRatio = c.fillRatio;
        p.interiorAsPlatform = true;
        const int32_t id = addPolyline({{60, 60, 0}, {140, 60, 0}, {140, 140, 0}, {60, 140, 0}}, true);
        std::string message;
        ASSERT_NE(kz::buildLineSlope(*ed, id, {30, 100}, message), 0) << message;
        ASSERT_NE(message.find(", interior como plataforma"), std::string::npos) << message;
        const kz::Surface* s = ed->doc.findSurfaceByName(ed->doc.volumeRows.back().comparison);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->breaklines.size(), 2u) << "the crest and the daylight line, kept for a rebuild";
        EXPECT_EQ(s->breaklinesNotInserted, 0);
        const SquareVolume want = squareVolume(c.top, c.z0, c.gradient, c.cutRatio, c.fillRatio);
        const kz::VolumeRow& row = ed->doc.volumeRows.back();
        const bool fill = c.top > c.z0 + 100 * (c.gradient.x + c.gradient.y);
        EXPECT_NEAR(fill ? row.fill : row.cut, want.platformAndSides, want.corners);
        EXPECT_NEAR(fill ? row.cut : row.fill, 0, 1e-6);
    }
}

TEST_F(LineSlope, DroppedSamplesOpenTheOutline) {
    addTerrain(kztest::gridTin("TN", 0, 0, 100, 100, 4, [](double, double) { return 100.0; }));
    constantTop(98);
    // The east side runs beyond the terrain: its samples find no terrain and are dropped.
    const int32_t id = addPolyline({{20, 20, 0}, {120, 20, 0}, {120, 80, 0}, {20, 80, 0}}, true);
    sideClick(id, {50, 50});
    EXPECT_NE(lastLine().find(" ponto(s) sem terreno ignorados); corte"), std::string::npos) << lastLine();
    const kz::Entity* day = daylightLine();
    ASSERT_NE(day, nullptr);
    EXPECT_FALSE(day->closed);
}

TEST_F(LineSlope, TicksAlternateWholeAndHalfAndSkipZeroWidth) {
    addTerrain(kztest::gridTin("TN", 0, 0, 1000, 1000, 4, [](double, double) { return 100.0; }));
    constantTop(98); // below the terrain: a 2 m cut, 2 m wide at 1:1
    kz::lineSlopeParams().cutRatio = 1;
    const int32_t id = addPolyline({{200, 500, 0}, {830, 500, 0}});
    sideClick(id, {500, 520});
    std::vector<const kz::Entity*> ticks;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.layer == "C-TALUDE") ticks.push_back(&e);
    // Sections every 5 m, ticks once max(L / 60, 1) = 10.5 m are walked: every third section.
    ASSERT_EQ(ticks.size(), 43u);
    for (size_t i = 0; i < ticks.size(); ++i) {
        const kz::Entity& t = *ticks[i];
        EXPECT_EQ(t.color, 5) << "cut: blue";
        // A cut tick starts at the daylight line (y = 502) and runs toward the top.
        EXPECT_NEAR(t.vertices[0].y, 502, 1e-6);
        EXPECT_NEAR(t.vertices[0].y - t.vertices[1].y, i % 2 == 0 ? 2 : 1, 1e-6) << i;
        EXPECT_NEAR(t.vertices[0].x, 200 + 15.0 * double(i), 1e-9) << i;
    }

    // A top at the terrain: zero width everywhere, so no tick at all and the run still builds.
    constantTop(100);
    const int32_t level = addPolyline({{200, 300, 0}, {800, 300, 0}});
    const size_t before = ed->doc.entities.size();
    sideClick(level, {500, 310});
    EXPECT_EQ(ed->doc.entities.size(), before + 2) << "top and daylight lines only";
}

// A click on the line itself sends the slope to the left of the line's direction.
TEST_F(LineSlope, AClickOnTheLineGoesLeft) {
    addTerrain(kztest::flatTerrain(100));
    constantTop(97);
    for (const auto& [from, to, left] :
         {std::tuple{kz::Vec2{50, 100}, kz::Vec2{150, 100}, 1.0}, std::tuple{kz::Vec2{150, 50}, kz::Vec2{50, 50}, -1.0}}) {
        const int32_t id = addPolyline({{from.x, from.y, 0}, {to.x, to.y, 0}});
        sideClick(id, {100, from.y});
        const kz::Entity* day = nullptr;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer == "C-OFFSET") day = &e;
        ASSERT_NE(day, nullptr);
        EXPECT_NEAR(day->vertices[0].y, from.y + left * 3, 1e-6);
    }
}

// A host that only allows dialogs.
struct DialogHost : kz::Host {};

class LineSlopeDialog : public LineSlope {
protected:
    void SetUp() override {
        LineSlope::SetUp();
        ed->host = &host;
        addTerrain(kztest::inclinedTerrain()); // 100 + 0.05 x
    }
    void TearDown() override {
        ed->host = nullptr;
        LineSlope::TearDown();
    }
    kz::Dialog& openFor(int32_t id) {
        ed->selection = {id};
        line("TALUDELR");
        EXPECT_EQ(prompt(), "<none>");
        EXPECT_EQ(ed->dialogs.size(), 1u);
        return *ed->dialogs.back();
    }
    void ok(const std::vector<std::pair<size_t, std::string>>& values) {
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        for (const auto& [i, v] : values) d->fields[i].value = v;
        d->onOk(*ed, *d);
    }
    DialogHost host;
};

TEST_F(LineSlopeDialog, FieldContract) {
    const int32_t id = addPolyline({{20, 50, 0}, {60, 50, 0}, {100, 50, 0}});
    const kz::Dialog& d = openFor(id);
    EXPECT_EQ(d.title, "Talude a partir da linha");
    EXPECT_EQ(d.command, "TALUDELR");
    EXPECT_EQ(d.width, 700);
    EXPECT_EQ(d.okLabel, "Escolher o lado");
    EXPECT_EQ(d.subtitle, "A linha nao tem cotas: defina a cota do topo. Depois do OK, clique no lado do talude.");
    EXPECT_EQ(d.tabs, (std::vector<std::string>{"Topo e terreno", "Taludes", "Lado contrario"}));
    struct Field {
        int32_t kind, tab;
        const char* label;
        const char* value;
    };
    const Field fields[] = {
        {kz::DialogField::kChoice, 0, "Superficie do terreno", "TN"},
        {kz::DialogField::kChoice, 0, "Cota do topo do talude", "Cota constante"},
        {kz::DialogField::kNumber, 0, "Cota (constante ou inicial da rampa)", "103"},
        {kz::DialogField::kNumber, 0, "Altura sobre o terreno (m)", "0"},
        {kz::DialogField::kNumber, 0, "Rampa ao longo da linha (%)", "0"},
        {kz::DialogField::kNumber, 1, "Talude de corte (H para 1 V)", "1"},
        {kz::DialogField::kNumber, 1, "Talude de aterro (H para 1 V)", "1,5"},
        {kz::DialogField::kInfo, 2, "Como funciona", "O lado contrario ao clique vira plataforma na cota do topo"},
        {kz::DialogField::kNumber, 2, "Largura da plataforma do lado contrario (m; 0 = nenhuma)", "0"},
        {kz::DialogField::kCheck, 2, "Talude tambem na borda da plataforma", "1"},
        {kz::DialogField::kCheck, 2, "Linha fechada: o interior vira plataforma na cota do topo", "1"},
    };
    ASSERT_EQ(d.fields.size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(d.fields[i].kind, fields[i].kind) << i;
        EXPECT_EQ(d.fields[i].tab, fields[i].tab) << i;
        EXPECT_EQ(d.fields[i].label, fields[i].label) << i;
        EXPECT_EQ(d.fields[i].value, fields[i].value) << i;
    }
    EXPECT_EQ(kz::lineSlopeParams().lastDialogLine, id);

    // OK stores the values and TALUDELR waits at its side click; the click builds the slope.
    ok({{2, "104,5"}, {5, "0.01"}, {6, "1:2"}, {8, "-3"}, {9, "0"}});
    const kz::LineSlopeParams& p = kz::lineSlopeParams();
    EXPECT_EQ(p.topMode, 1);
    EXPECT_EQ(p.topElevation, 104.5);
    EXPECT_EQ(p.cutRatio, 0.05);
    EXPECT_EQ(p.fillRatio, 2);
    EXPECT_EQ(p.platformWidth, 0);
    EXPECT_FALSE(p.slopeAtPlatformEdge);
    EXPECT_TRUE(p.interiorAsPlatform);
    EXPECT_EQ(prompt(), "Clique no lado para onde o talude vai (o outro lado e a plataforma / o topo)");
    click({60, 40});
    EXPECT_EQ(ed->doc.surfaces.size(), 2u);
    EXPECT_EQ(lastLine().rfind("Talude TALUDE-1 sobre TN: ", 0), 0u) << lastLine();

    // Reopened on the same line: the remembered top; on another line: that line's mean terrain.
    EXPECT_EQ(openFor(id).fields[2].value, "104,5");
    ed->dialogs.clear();
    const int32_t other = addPolyline({{10, 10, 0}, {20, 10, 0}, {150, 10, 0}, {160, 90, 0}}, true);
    const kz::Dialog& closed = openFor(other);
    EXPECT_EQ(closed.fields[2].value, "104,25"); // (100.5 + 101 + 107.5 + 108) / 4
    EXPECT_EQ(closed.fields[7].value, "Linha fechada: o lado de fora ou de dentro e escolhido pelo clique");
    EXPECT_EQ(closed.fields[8].value, "0");
}

TEST_F(LineSlopeDialog, PickedLineOpensTheDialogUnlessTypedWithADash) {
    const int32_t id = addPolyline({{20, 50, 101}, {100, 50, 103}});
    line("TALUDELR");
    EXPECT_EQ(prompt(), "Selecione a linha do topo do talude (linha, polilinha ou linha de recurso)");
    ed->deliverInput(kz::Input{kz::kInputPoint, {60, 50}, {}, 0, false});
    EXPECT_EQ(prompt(), "<none>");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->title, "Talude a partir da linha");
    EXPECT_EQ(ed->selection.count(id), 1u);
    ed->dialogs.clear();
    ed->selection.clear();
    line("-TALUDELR");
    ed->deliverInput(kz::Input{kz::kInputPoint, {60, 50}, {}, 0, false});
    EXPECT_EQ(prompt(), "Cota do topo [Linha/Constante/Terreno/Rampa] <Linha>");
    EXPECT_TRUE(ed->dialogs.empty());
}

TEST_F(LineSlopeDialog, LineWithElevationsAndTheRefusedOk) {
    const int32_t flat = addPolyline({{20, 50, 0}, {100, 50, 0}});
    kz::lineSlopeParams().topMode = 2;
    kz::Dialog& d = openFor(flat);
    EXPECT_EQ(d.fields[1].value, "Terreno + altura");
    ok({{1, "Cotas da linha (vertices)"}});
    EXPECT_EQ(lastLine(), "; A linha nao tem cotas: escolha outra forma de definir a cota do topo.");
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(kz::lineSlopeParams().topMode, 0) << "the settings stay stored";
    EXPECT_FALSE(kz::lineSlopeParams().dialogHandOff);

    const int32_t withZ = addPolyline({{20, 60, 101}, {100, 60, 103}});
    kz::Dialog& z = openFor(withZ);
    EXPECT_EQ(z.fields[1].value, "Cotas da linha (vertices)");
    EXPECT_EQ(z.subtitle, "A linha tem cotas; voce pode usa-las ou definir outra cota do topo. Depois do OK, clique "
                          "no lado do talude.");
    ed->dialogs.clear();
    ed->doc.surfaces.clear();
    kz::openLineSlopeDialog(*ed, withZ);
    EXPECT_EQ(lastLine(), "Precisa de uma superficie de terreno.");
    EXPECT_TRUE(ed->dialogs.empty());
    ed->history.clear();
    kz::openLineSlopeDialog(*ed, 4242);
    EXPECT_TRUE(ed->history.empty());
}

} // namespace

namespace {

// A zero-length last segment adds no end sample; the slope of an open line ends with its first
// and last sections, nothing projected round the ends.
TEST_F(LineSlope, OpenLineEndsAndAZeroLengthLastSegment) {
    addTerrain(kztest::flatTerrain(100));
    kz::lineSlopeParams().topMode = 0;
    kz::lineSlopeParams().cutRatio = 1;
    for (const auto& [points, count] : {std::pair{std::vector<kz::Vec3>{{50, 100, 97}, {150, 100, 97}}, 21u},
                                        std::pair{std::vector<kz::Vec3>{{50, 100, 97}, {150, 100, 97}, {150, 100, 97}},
                                                  20u}}) {
        const int32_t id = addPolyline(points);
        sideClick(id, {100, 110});
        const kz::Entity* day = nullptr;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer == "C-OFFSET") day = &e;
        ASSERT_NE(day, nullptr);
        ASSERT_EQ(day->vertices.size(), count);
        EXPECT_NEAR(day->vertices.front().x, 50, 1e-9);
        EXPECT_NEAR(day->vertices.back().x, count == 21u ? 150 : 145, 1e-9);
        ed->undo();
    }
}

} // namespace

// A line rising far above a wide flat terrain: toward its end the fill slope meets the terrain
// nowhere within 400 m. Those samples were dropped with their top points and said to have no
// terrain; now the top line runs the whole line, and the slopes short of the terrain are said.
TEST_F(LineSlope, SlopesThatNeverMeetTheTerrainKeepTheLineAndAreSaid) {
    addTerrain(kztest::gridTin("TN", -600, -600, 600, 600, 4, [](double, double) { return 100.0; }));
    kz::lineSlopeParams().topMode = 0;
    const int32_t id = addPolyline({{20, 20, 101}, {80, 20, 101}, {140, 20, 500}});
    sideClick(id, {50, 0});
    const std::string said = lastLine();
    EXPECT_NE(said.find(" talude(s) sem encontrar o terreno em 400 m: ali o talude fica fora do volume, a linha fica)"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("sem terreno ignorados"), std::string::npos) << said;
    const kz::Entity* crest = nullptr;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.layer == "C-PLATO" && e.type == kz::EntPolyline) crest = &e;
    ASSERT_NE(crest, nullptr);
    EXPECT_NEAR(crest->vertices.front().x, 20, 1e-9);
    EXPECT_NEAR(crest->vertices.back().x, 140, 1e-9);
    EXPECT_NEAR(crest->vertices.back().z, 500, 1e-9);
}
