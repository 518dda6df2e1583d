#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/design/platform/platform_bookkeeping.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/owned_objects.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/tables/insert_table.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

using namespace kz;

namespace {

class PlatformBuild : public kztest::EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        ed->doc.surfaces.push_back(kztest::flatTerrain(100));
        ed->doc.assignIds();
    }
    // A 100 m centre line along y = at, 10 m each side, at 101 falling 1 %.
    int32_t axisLine(double at) {
        Entity e = makeEntity(EntPolyline, "0");
        e.vertices = {{50, at, 0}, {150, at, 0}};
        return ed->doc.addEntity(e).id;
    }
    void build(int32_t axis, int32_t idx = 0, double z0 = 101, bool report = false) {
        VolAxisParams p = platformModule().currentVolAxis;
        p.axis = axis;
        p.z0 = z0;
        p.idx = idx;
        p.cmp = false;
        setCurrentPlatform(*ed, p);
        runVolAxis(*ed, report, report ? Vec2{300, 400} : Vec2{0, 0});
    }
    const Surface* surface(const std::string& name) const {
        for (const Surface& s : ed->doc.surfaces)
            if (s.name == name) return &s;
        return nullptr;
    }
    bool hasAlignment(const std::string& name) const {
        return std::any_of(ed->doc.alignments.begin(), ed->doc.alignments.end(),
                           [&name](const Alignment& a) { return a.name == name; });
    }
    std::vector<std::string> tail(size_t n) const {
        const auto& h = ed->history;
        return {h.end() - std::ptrdiff_t(std::min(n, h.size())), h.end()};
    }
    kztest::TempFolder folder;
};

} // namespace

TEST(PlatformBuildParts, SectionsAtInterval) {
    struct Case {
        std::vector<double> stations;
        double interval;
        std::vector<size_t> expected;
    };
    const Case cases[] = {
        {{0, 5, 10, 15, 20, 25, 30}, 10, {0, 2, 4, 6}},
        {{0, 5, 10, 15, 20, 25, 30}, 0, {0, 1, 2, 3, 4, 5, 6}}, // raised to 0.5
        {{0, 7, 14, 21}, 20, {0, 3}},
        {{0, 9.9999995, 20}, 10, {0, 1, 2}}, // within 1e-6 of the interval
        {{0}, 10, {0}},
        {{}, 10, {}},
    };
    for (const Case& c : cases) {
        std::vector<PlatformSection> s(c.stations.size());
        for (size_t i = 0; i < s.size(); ++i) s[i].station = c.stations[i];
        EXPECT_EQ(sectionsAtInterval(s, c.interval), c.expected) << c.interval;
    }
}

TEST(PlatformBuildParts, DrawnSectionsAndTheirRecord) {
    std::vector<PlatformSection> s(5);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i].station = 10.0 * double(i);
        s[i].axisZ = 100 - 0.1 * double(i);
        s[i].cutArea = 1.234;
    }
    VolAxisParams p;
    p.secInt = 20;
    p.secDel = ",S2,";
    std::vector<DrawnSection> d = drawnSections(p, 0, s);
    ASSERT_EQ(d.size(), 2u); // S1 at 0, S2 at 20 deleted, S3 at 40
    EXPECT_EQ(d[1].name, "S3");
    EXPECT_EQ(d[1].index, 4u);
    EXPECT_EQ(drawnSectionsText(d, s, 1000), "S1,1000.000,100.000,1.23,0.00,1;S3,1040.000,99.600,1.23,0.00,1;");
    // An explicit list: nearest sections, the first on a tie, two entries may share one; secDel
    // is not consulted.
    p.secList = "B@25!/A@4/C@26/S2@20/";
    d = drawnSections(p, 0, s);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].name, "A");
    EXPECT_EQ(d[0].index, 0u);
    EXPECT_EQ(d[1].name, "S2");
    EXPECT_EQ(d[2].index, 2u); // 25 lies between 20 and 30
    EXPECT_FALSE(d[2].graphic);
    EXPECT_EQ(d[3].index, 3u);
    p.sections = false;
    EXPECT_TRUE(drawnSections(p, 0, s).empty());
}

TEST(PlatformBuildParts, TextHeight) {
    VolAxisParams p;
    std::vector<PlatformSection> s(1);
    s[0].leftWidth = s[0].rightWidth = 10.35;
    // X = 1.2, W = 20.7, a = 0.828: rounded to a quarter of its decade, 0.825.
    EXPECT_NEAR(platformTextHeight(p, 1.5, s, 100), 0.825, 1e-12);
    EXPECT_NEAR(platformTextHeight(p, 1.5, s, 5), 0.2, 1e-12); // a = 0.2
    EXPECT_NEAR(platformTextHeight(p, 1.5, s, 1), 0.15, 1e-12); // at least 0.12 X = 0.144
    EXPECT_NEAR(platformTextHeight(p, 0.001, s, 5), 0.01, 1e-12);
    p.txtH = 0.33;
    EXPECT_EQ(platformTextHeight(p, 1.5, s, 100), 0.33);
}

TEST(PlatformBuildParts, MadeRecordRoundTrip) {
    PlatformMade m;
    m.entities = {5, 6, 7, 9, 12, 13};
    m.groups = {3};
    EXPECT_EQ(writePlatformMade(m), "E:5-7,9,12-13;G:3;A:");
    EXPECT_EQ(readPlatformMade(writePlatformMade(m)), m);
    const PlatformMade damaged = readPlatformMade("E:x,4-2,7,0,-3,2-3;G:1-4000000000;Q:5;A:8,8");
    EXPECT_EQ(damaged.entities, (std::vector<int32_t>{2, 3, 7}));
    EXPECT_TRUE(damaged.groups.empty());
    EXPECT_EQ(damaged.alignments, (std::vector<int32_t>{8}));
    // Overlapping and unordered ranges give each id once, in order; a few wide ranges read back
    // in the time their ids take.
    EXPECT_EQ(readPlatformMade("E:10-12,11-14,1,12").entities, (std::vector<int32_t>{1, 10, 11, 12, 13, 14}));
    const PlatformMade wide = readPlatformMade("E:1-2000000,5,1000000-2500000");
    ASSERT_EQ(wide.entities.size(), 2500000u);
    EXPECT_EQ(wide.entities.back(), 2500000);
}

// Net volume is cut minus fill, and says so, in the build's message, the platform's summary
// table and the volume report's CSV, with the one decimal separator they share, the comma: a
// platform all in fill and one all in cut.
TEST_F(PlatformBuild, TheNetVolumeIsCutMinusFillInEveryOutput) {
    for (double z0 : {101.0, 99.5}) {
        SCOPED_TRACE(z0);
        TearDown();
        SetUp();
        build(axisLine(100), 0, z0, true);
        ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
        const VolumeRow& row = ed->doc.volumeRows[0];
        ASSERT_TRUE(row.valid);
        ASSERT_GT(std::fabs(row.cut - row.fill), 100);
        const std::string net = formatComma(row.cut - row.fill, 1);
        bool said = false;
        for (const std::string& l : ed->history)
            said = said || (l.rfind("  Volume exato TIN x TIN: ", 0) == 0 &&
                            l.find(", liquido (corte - aterro) " + net + " m3.") != std::string::npos);
        EXPECT_TRUE(said) << "the build's message";
        bool inTable = false;
        for (const TableEntry& t : listTables(*ed)) {
            TableSpec stored;
            ASSERT_TRUE(storedTable(*ed, t.id, stored));
            for (const std::vector<std::string>& r : stored.rows)
                if (r.size() >= 2 && r[0] == "L\xC3\xADquido (corte - aterro)") {
                    EXPECT_EQ(r[1], net + " m3");
                    inTable = true;
                }
        }
        EXPECT_TRUE(inTable) << "the summary table names the net";
        // The drawn table is the program's words in correct Portuguese, in the drawing as in the DXF.
        bool plan = false;
        for (const Entity& e : ed->doc.entities.items()) plan = plan || e.text == "\xC3\x81rea em planta";
        EXPECT_TRUE(plan);
        const std::string pdf = folder / "volumes.pdf";
        line("RELVOLUMES");
        line(pdf);
        const std::string csv = kztest::readWhole(folder / "volumes.csv");
        EXPECT_NE(csv.find(";" + net + ";1,00 / 1,00\n"), std::string::npos) << csv;
    }
}

TEST_F(PlatformBuild, NewPlatformsTakeTheNextIdAndNames) {
    build(axisLine(100));
    ASSERT_TRUE(ed->doc.meta.count("VOLEIXO:1"));
    EXPECT_TRUE(surface("NIV-EIXO-1"));
    EXPECT_TRUE(hasAlignment("L1"));
    EXPECT_EQ(ed->undoStack.size(), 1u);
    EXPECT_EQ(platformModule().currentVolAxis.idx, 0);
    const VolAxisParams stored = readVolAxisParams(ed->doc.meta["VOLEIXO:1"]);
    EXPECT_EQ(stored.idx, 1);
    EXPECT_EQ(stored.an0, "L1");
    EXPECT_EQ(stored.an2, "L3");
    EXPECT_FALSE(stored.hasPt);
    // 100 m x 20 m falling from 101 to 100: all fill, 1000 m3 by the sections.
    const std::vector<std::string> lines = tail(3);
    EXPECT_EQ(lines[0], "PLATAFORMA NIV-EIXO-1: eixo L1 (100,00 m), cota 101,000 -> 100,000 (caimento 1,00%).");
    EXPECT_EQ(lines[1].rfind("  Volume exato TIN x TIN: area 2", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2],
              "  Secoes (media das areas x distancia): corte 0,0 m3, aterro 1000,0 m3. Volume no painel "
              "VOLUMES; superficie NIV-EIXO-1.");
    ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
    EXPECT_EQ(ed->doc.volumeRows[0].name, "Plato NIV-EIXO-1");
    EXPECT_NEAR(ed->doc.volumeRows[0].fill, 1000, 10);
    EXPECT_FALSE(ed->doc.meta["VOLSEC:1"].empty());
    EXPECT_TRUE(processState().tableOwnerKey.empty());

    Alignment user;
    user.name = "L4";
    ed->doc.alignments.push_back(user);
    ed->doc.assignIds();
    build(axisLine(300));
    const VolAxisParams second = readVolAxisParams(ed->doc.meta["VOLEIXO:2"]);
    EXPECT_EQ(second.an0, "L4-P2");
    EXPECT_EQ(second.an1, "L5");
    EXPECT_TRUE(hasAlignment("L4-P2"));
    EXPECT_TRUE(surface("NIV-EIXO-2"));
}

TEST_F(PlatformBuild, RebuildKeepsTheIdTheStyleAndTheUsersObjects) {
    const int32_t axis = axisLine(100);
    build(axis);
    Surface* made = nullptr;
    for (Surface& s : ed->doc.surfaces)
        if (s.name == "NIV-EIXO-1") made = &s;
    ASSERT_TRUE(made);
    made->layer = "MINHA";
    made->showTriangles = true;
    // A user's alignment on a name the build never made, with its own profile layer and a profile
    // layer that looks like one of the platform's.
    Alignment user;
    user.name = "L2";
    ed->doc.alignments.push_back(user);
    ed->doc.assignIds();
    const int32_t own = ed->doc.addEntity(makeEntity(EntLine, "PRF-L2-TN")).id;
    const int32_t alike = ed->doc.addEntity(makeEntity(EntLine, "PRF-L1-P1-TN")).id;

    VolAxisParams p = readVolAxisParams(ed->doc.meta["VOLEIXO:1"]);
    p.z0 = 102;
    setCurrentPlatform(*ed, p);
    runVolAxis(*ed, false, {0, 0});
    EXPECT_EQ(ed->undoStack.size(), 2u);
    EXPECT_FALSE(ed->doc.meta.count("VOLEIXO:2"));
    const Surface* again = surface("NIV-EIXO-1");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->layer, "MINHA");
    EXPECT_TRUE(again->showTriangles);
    EXPECT_EQ(std::count_if(ed->doc.surfaces.begin(), ed->doc.surfaces.end(),
                            [](const Surface& s) { return s.name == "NIV-EIXO-1"; }),
              1);
    EXPECT_TRUE(hasAlignment("L2"));
    EXPECT_TRUE(hasAlignment("L1"));
    EXPECT_TRUE(ed->doc.findEntity(own));
    EXPECT_TRUE(ed->doc.findEntity(alike));
    EXPECT_EQ(ed->doc.volumeRows.size(), 1u);
    EXPECT_NE(ed->history.back().find("aterro 3000,0 m3"), std::string::npos) << ed->history.back();
}

TEST_F(PlatformBuild, FailuresLeaveNoTrace) {
    const int32_t axis = axisLine(100);
    build(axis);
    ed->undo();
    ed->redo();
    ASSERT_EQ(ed->undoStack.size(), 1u);
    // Shorten the centre line to nothing: the rebuild, which already removed the platform,
    // takes itself back.
    Entity* line = ed->doc.findEntity(axis);
    line->vertices = {{50, 100, 0}, {50.005, 100, 0}};
    const Document before = ed->doc;
    const size_t entities = ed->doc.entities.size();
    ed->selection = {axis};
    ed->modified = false;
    VolAxisParams p = readVolAxisParams(ed->doc.meta["VOLEIXO:1"]);
    setCurrentPlatform(*ed, p);
    runVolAxis(*ed, false, {0, 0});
    EXPECT_EQ(ed->history.back(), "Linha de centro muito curta.");
    ASSERT_EQ(ed->historyMarks.size(), ed->history.size());
    EXPECT_EQ(ed->historyMarks.back().kind, LineKind::Warning);
    EXPECT_EQ(ed->undoStack.size(), 1u);
    EXPECT_EQ(ed->doc.entities.size(), entities);
    EXPECT_EQ(ed->doc.meta, before.meta);
    EXPECT_EQ(ed->doc.surfaces.size(), before.surfaces.size());
    EXPECT_EQ(ed->doc.alignments.size(), before.alignments.size());
    EXPECT_EQ(ed->selection, std::set<int32_t>{axis});
    EXPECT_FALSE(ed->modified);
    EXPECT_EQ(platformModule().currentVolAxis, p);

    platformModule().currentVolAxis.axis = 999;
    runVolAxis(*ed, false, {0, 0});
    EXPECT_EQ(ed->history.back(), "Linha de centro nao encontrada.");
    // Refusals their writer says are failures: shown as warnings.
    ASSERT_EQ(ed->historyMarks.size(), ed->history.size());
    EXPECT_EQ(ed->historyMarks.back().kind, LineKind::Warning);
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

// A table owner key set by someone else comes back after a build.
TEST_F(PlatformBuild, OwnerKeyComesBack) {
    processState().tableOwnerKey = "OUTRO:1";
    build(axisLine(100));
    EXPECT_EQ(processState().tableOwnerKey, "OUTRO:1");
}

// Parameters filled while another tab was live never reach this drawing.
TEST_F(PlatformBuild, ParametersOfAnotherTabAreRefused) {
    VolAxisParams p;
    p.axis = axisLine(100);
    setCurrentPlatform(*ed, p);
    platformModule().filledForTab = ed->tabStrip.tabs[size_t(ed->tabStrip.current)].number + 1;
    runVolAxis(*ed, false, {0, 0});
    EXPECT_EQ(ed->history.back(), "Linha de centro nao encontrada.");
    EXPECT_FALSE(ed->doc.meta.count("VOLEIXO:1"));
    EXPECT_TRUE(ed->undoStack.empty());
}

// With a point the drawings go there and the closing line says which; the record keeps the point.
TEST_F(PlatformBuild, APointIsStoredWithTheRecord) {
    VolAxisParams p;
    p.axis = axisLine(100);
    p.cmp = false;
    setCurrentPlatform(*ed, p);
    runVolAxis(*ed, true, {500, 600});
    const VolAxisParams stored = readVolAxisParams(ed->doc.meta["VOLEIXO:1"]);
    EXPECT_TRUE(stored.hasPt);
    EXPECT_EQ(stored.px, 500);
    EXPECT_EQ(stored.py, 600);
    EXPECT_EQ(ed->history.back().rfind("  Desenhos inseridos sem sobreposi\xC3\xA7\xC3\xA3o: perfis (eixo e bordas), "
                                       "se\xC3\xA7\xC3\xB5" "es, tabelas (medido pelas caixas",
                                       0),
              0u)
        << ed->history.back();
}

// Each rebuild replaces the edge alignments and their profile sheets: the records of the old
// sheets go with the old alignments, and the new sheets are drawn and recorded.
TEST_F(PlatformBuild, RebuildsLeaveNoRecordsOfTheAlignmentsTheyRemoved) {
    VolAxisParams p;
    p.axis = axisLine(100);
    p.cmp = false;
    setCurrentPlatform(*ed, p);
    runVolAxis(*ed, true, {500, 600});
    const size_t properties = ed->doc.meta.size();
    for (int k = 0; k < 4; ++k) {
        VolAxisParams again = readVolAxisParams(ed->doc.meta["VOLEIXO:1"]);
        again.z0 = 101 + 0.5 * k;
        setCurrentPlatform(*ed, again);
        runVolAxis(*ed, true, {500, 600});
        EXPECT_EQ(ed->doc.meta.size(), properties) << "rebuild " << k;
    }
    std::set<std::string> expected;
    size_t drawn = 0;
    for (const Alignment& a : ed->doc.alignments) {
        if (!a.profilePlaced) continue;
        const std::string key = alignmentOwnerKey(kProfileOwnerKind, a.id);
        expected.insert(key);
        const std::vector<int32_t> ids = ownedObjectIds(ed->doc, key);
        EXPECT_FALSE(ids.empty()) << a.name;
        for (int32_t id : ids) drawn += ed->doc.findEntity(id) != nullptr;
    }
    EXPECT_EQ(expected.size(), 3u); // the axis and both edges
    EXPECT_GT(drawn, 0u);
    std::set<std::string> records;
    for (const auto& [key, text] : ed->doc.meta)
        if (key.rfind("owner.PRF.", 0) == 0) records.insert(key);
    EXPECT_EQ(records, expected);
}

// Slopes of a platform 50 m above a terrain that ends 90 m beyond its edges: at 2 H:1V they leave
// the terrain before meeting it, end at its edge, and the build says so; 20 m above they meet it
// and nothing is said.
TEST_F(PlatformBuild, SlopesThatLeaveTheTerrainAreSaid) {
    VolAxisParams p = platformModule().currentVolAxis;
    p.talude = true;
    setCurrentPlatform(*ed, p);
    const int32_t axis = axisLine(100);
    build(axis, 0, 150);
    bool said = false;
    for (const std::string& l : ed->history)
        said = said || l.find("taludes das seções saem da superfície antes de encontrar o terreno: terminam na borda "
                              "dela, e o volume conta o talude até ali") != std::string::npos;
    EXPECT_TRUE(said);
    ed->history.clear();
    build(axis, 1, 120);
    for (const std::string& l : ed->history) EXPECT_EQ(l.find("taludes das seções"), std::string::npos) << l;
}

// A stored spacing too close for its centre line (one lengthened after the spacing was typed) is
// raised by the build so that the line holds no more than kMaxPlatformStations sections, and the
// user is warned with the figures; a spacing that fits is used as stored, unsaid.
TEST_F(PlatformBuild, AStoredSpacingRaisedIsSaidAsAWarning) {
    const int32_t axis = axisLine(100);
    VolAxisParams p = platformModule().currentVolAxis;
    p.sections = false;
    p.step = 0.004; // 25000 sections over 100 m
    setCurrentPlatform(*ed, p);
    ed->history.clear();
    build(axis);
    const std::string said = "Espaçamento das seções de cálculo de 0,004 m elevado para 0,005 m: o eixo de "
                             "100,000 m teria mais de 20.000 seções.";
    ASSERT_TRUE(printed(said));
    EXPECT_EQ(kindOf(said), LineKind::Warning);
    ASSERT_EQ(ed->doc.meta.count("VOLEIXO:1"), 1u);
    EXPECT_DOUBLE_EQ(readVolAxisParams(ed->doc.meta["VOLEIXO:1"]).step, 0.004); // as the user typed it

    p = platformModule().currentVolAxis;
    p.step = 0.5;
    setCurrentPlatform(*ed, p);
    ed->history.clear();
    build(axis, 1);
    for (const std::string& l : ed->history) EXPECT_EQ(l.find("elevado"), std::string::npos) << l;
}
