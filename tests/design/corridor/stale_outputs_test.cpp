// The drawings a command makes once from other objects do not go stale silently: BRUCKNER's
// diagram and table and NOTASERVICO's table follow a point edit where the user put them, as a
// fresh run given the same treatment draws them; MAPACORTE's map follows its surfaces; a
// compensated platform's report and the levelled areas' sheets are left whole and marked out of
// date, never half refreshed; and each says so when its sources are gone.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/shell/command_shell.h"
#include "core/design/corridor/corridor_state.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/document/records/vol_axis_params.h"
#include "core/geometry/base/geom2d.h"
#include "core/paint/null_painter.h"
#include "support/temp_folder.h"
#include "tests/design/corridor/terrain_site.h"
#include "tests/design/drawn_objects_seen.h"

namespace kztest {
namespace {


class StaleOutputs : public TerrainSite {
public:
    // The owner keys of the drawings recorded under the prefix, in key order.
    std::vector<std::string> keys(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& [key, value] : ed->doc.meta)
            if (key.rfind(prefix, 0) == 0) out.push_back(key);
        return out;
    }
    std::vector<Seen> seenOf(const std::vector<int32_t>& ids) const { return kztest::seenOf(ed->doc, ids); }
    static void expectSame(const std::vector<Seen>& got, const std::vector<Seen>& want, const std::string& what) {
        expectSameSeen(got, want, what);
    }
    // The user's treatment of a drawing: moved 5000 m east (or what else `how` answers), then every
    // third of its texts erased.
    void treat(const std::vector<int32_t>& ids,
               const std::vector<std::string>& how = {"MOVER", "0,0", "5000,0"}) {
        ASSERT_FALSE(ids.empty());
        const kz::Vec3 before = std::as_const(ed->doc).findEntity(ids.front())->vertices.front();
        ed->selection = {ids.begin(), ids.end()};
        answer(how);
        ASSERT_FALSE(ed->activeCommand);
        const kz::Vec3 after = std::as_const(ed->doc).findEntity(ids.front())->vertices.front();
        ASSERT_GT(std::hypot(after.x - before.x, after.y - before.y), 1.0) << how.front() << " took the drawing";
        std::vector<int32_t> doomed;
        size_t n = 0;
        for (int32_t id : ids)
            if (const kz::Entity* e = std::as_const(ed->doc).findEntity(id);
                e && e->type == kz::EntText && n++ % 3 == 0)
                doomed.push_back(id);
        ASSERT_GT(doomed.size(), 3u);
        ed->selection = {doomed.begin(), doomed.end()};
        line("APAGAR");
        ASSERT_FALSE(ed->activeCommand);
    }
    // A compensated platform with slopes beside the axis, its report drawn away from the plan.
    void compensatedPlatform() {
        platform();
        ASSERT_EQ(ed->doc.meta.count("VOLOBJ:1"), 1u);
    }
    // The map of the corridor over the terrain, named by the terrain's name as it is then.
    void cutFillMap(const std::string& terrain = "TN") {
        mapOver(terrain);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ed->doc.findSurfaceByName("VOL-COR-1 x " + terrain));
    }
    // The map, whatever the terrain was called when it was made.
    const kz::Surface* mapSurface() const {
        for (const kz::Surface& s : ed->doc.surfaces)
            if (s.name.rfind("VOL-COR-1 x ", 0) == 0) return &s;
        return nullptr;
    }
    struct Map {
        std::vector<kz::Vec3> vertices;
        double cut = 0, fill = 0, low = 1e300, high = -1e300;
        bool triangles = false;
    };
    Map map() const {
        Map m;
        if (const kz::Surface* s = mapSurface()) {
            m.vertices = s->vertices;
            m.triangles = s->showTriangles;
            for (const kz::Vec3& v : s->vertices) {
                m.low = std::min(m.low, v.z);
                m.high = std::max(m.high, v.z);
            }
        }
        for (const kz::VolumeRow& r : ed->doc.volumeRows)
            if (r.name.rfind("COR-1 x ", 0) == 0) {
                m.cut = r.cut;
                m.fill = r.fill;
            }
        return m;
    }
};

// BRUCKNER and NOTASERVICO, each moved and partly erased by the user, after a point edit that
// changes the corridor's volumes, against a fresh run after the same edit given the same
// treatment; again after undo and redo, and after the drawing is saved and opened.
TEST_F(StaleOutputs, BrucknerAndServiceNoteFollowWhereTheUserPutThem) {
    struct Output {
        const char* what;
        std::vector<std::string> layers; // every object of the drawing is on one of them
        std::function<void(StaleOutputs&)> run;
    };
    const std::vector<Output> outputs = {
        {"mass-haul diagram",
         {"BRUCKNER", "BRUCKNER-TEXTO", "LEV-TABELAS"},
         [](StaleOutputs& t) {
             t.typeLines({"BRUCKNER", "", "300,-600"});
         }},
        {"service note",
         {"LEV-TABELAS"},
         [](StaleOutputs& t) {
             t.typeLines({"NOTASERVICO", "", "", "", "", "", "", "300,-600", ""});
         }},
    };
    const struct Treatment {
        const char* what;
        std::vector<std::string> how;
    } treatments[] = {
        {"moved", {"MOVER", "0,0", "5000,0"}},
        {"rotated", {"ROTACIONAR", "300,-600", "30"}},
        {"scaled", {"ESCALA", "300,-600", "2"}},
        {"scaled by half about a survey-sized point", {"ESCALA", "700000,7500000", "0.5"}},
    };
    for (const Treatment& how : treatments)
    for (const Output& o : outputs) {
        SCOPED_TRACE(std::string(o.what) + ", " + how.what);
        auto drawn = [&] {
            std::vector<int32_t> ids;
            for (const kz::Entity& e : ed->doc.entities.items())
                if (std::find(o.layers.begin(), o.layers.end(), e.layer) != o.layers.end()) ids.push_back(e.id);
            return ids;
        };
        auto drawAndTreat = [&] {
            o.run(*this);
            paint();
            treat(drawn(), how.how);
            paint();
        };
        // What a fresh run draws after the edits, given the same treatment.
        auto fresh = [&](const std::vector<std::string>& elevations) {
            freshSite();
            for (const std::string& z : elevations) editPoint(100, 20, z);
            drawAndTreat();
            return seenOf(drawn());
        };
        const std::vector<Seen> wantAfterEdit = fresh({"103"});
        const std::vector<Seen> wantAfterTwo = fresh({"103", "101"});
        if (HasFatalFailure()) return;

        freshSite();
        drawAndTreat();
        if (HasFatalFailure()) return;
        const std::vector<Seen> userMade = seenOf(drawn());
        const double fill = ed->doc.corridors[0].fillVolume;
        ed->history.clear();
        editPoint(100, 20, "103");
        ASSERT_NE(ed->doc.corridors[0].fillVolume, fill) << "the edit changes the corridor's volumes";
        EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
        const std::vector<Seen> followed = seenOf(drawn());
        expectSame(followed, wantAfterEdit, "against a fresh run placed where the user put it");

        // Undo takes the edit back with what followed it; redo brings both.
        ed->undo();
        paint();
        expectSame(seenOf(drawn()), userMade, "undone");
        ed->redo();
        paint();
        expectSame(seenOf(drawn()), followed, "redone");

        const TempFolder folder;
        const std::string path = folder / "obra.kzd";
        ASSERT_TRUE(ed->saveDrawing(path));
        ASSERT_TRUE(ed->openDrawing(path));
        paint();
        paint(); // the first looks only record what the drawing was drawn from
        expectSame(seenOf(drawn()), followed, "reopened");
        ed->history.clear();
        editPoint(100, 20, "101");
        EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
        expectSame(seenOf(drawn()), wantAfterTwo, "after reopening, against a fresh run placed where the user put it");
    }
}

// Two mass-haul diagrams of the corridor side by side, each moved its own way and one partly
// erased: after a point edit each follows where the user put it, as a fresh run of the two given
// the same treatment draws them; undo takes both back.
TEST_F(StaleOutputs, TwoDiagramsSideBySideFollowEachWhereTheUserPutIt) {
    // The diagrams' objects, in the order they were first drawn.
    auto diagrams = [&] {
        std::vector<std::vector<int32_t>> out;
        for (const std::string& key : keys("owner.BRK.")) out.push_back(kz::ownedObjectIds(ed->doc, key));
        std::sort(out.begin(), out.end(), [](const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
            return a.empty() || (!b.empty() && a.front() < b.front());
        });
        return out;
    };
    auto drawAndTreat = [&] {
        typeLines({"BRUCKNER", "", "300,-600"});
        typeLines({"BRUCKNER", "", "300,-900"});
        paint();
        const std::vector<std::vector<int32_t>> two = diagrams();
        ASSERT_EQ(two.size(), 2u);
        treat(two[0]);
        ed->selection = {two[1].begin(), two[1].end()};
        answer({"MOVER", "0,0", "-2000,-700"});
        ed->selection = {two[1].begin(), two[1].end()};
        answer({"RO", "-1700,-1600", "90"});
        paint();
    };
    freshSite();
    if (HasFatalFailure()) return;
    editPoint(100, 20, "103");
    drawAndTreat();
    if (HasFatalFailure()) return;
    std::vector<std::vector<Seen>> want;
    for (const std::vector<int32_t>& ids : diagrams()) want.push_back(seenOf(ids));

    freshSite();
    drawAndTreat();
    if (HasFatalFailure()) return;
    std::vector<std::vector<Seen>> userMade;
    for (const std::vector<int32_t>& ids : diagrams()) userMade.push_back(seenOf(ids));
    ed->history.clear();
    editPoint(100, 20, "103");
    EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
    std::vector<std::vector<int32_t>> two = diagrams();
    ASSERT_EQ(two.size(), 2u);
    expectSame(seenOf(two[0]), want[0], "the first, moved and partly erased");
    expectSame(seenOf(two[1]), want[1], "the second, moved and turned");
    ed->undo();
    paint();
    two = diagrams();
    ASSERT_EQ(two.size(), 2u);
    expectSame(seenOf(two[0]), userMade[0], "the first, undone");
    expectSame(seenOf(two[1]), userMade[1], "the second, undone");
}

// The alignment renamed, or the terrain: the service note, moved and partly erased, follows the
// next edit where the user put it as a fresh run after the rename draws it, its title naming the
// new name, what the user erased erased; the cut and fill map follows its renamed terrain.
TEST_F(StaleOutputs, AServiceNoteAndAMapFollowTheirSourcesRenamed) {
    for (const char* renamed : {"alignment", "surface"}) {
        SCOPED_TRACE(std::string(renamed) + " renamed");
        auto rename = [&] {
            if (std::string(renamed) == "surface") {
                ed->selection = {ed->doc.findSurfaceByName("TN")->id};
                ed->setPropertyValue("sf:name", "TERRENO");
            } else {
                ed->selection = {ed->doc.alignments[0].id};
                ed->setPropertyValue("al:name", "EIXO-A");
            }
            ed->selection.clear();
            paint();
        };
        auto note = [&] {
            std::vector<int32_t> ids;
            for (const kz::Entity& e : ed->doc.entities.items())
                if (e.layer == "LEV-TABELAS") ids.push_back(e.id);
            return ids;
        };
        auto drawAndTreat = [&] {
            typeLines({"NOTASERVICO", "", "", "", "", "", "", "300,-600", ""});
            cutFillMap(ed->doc.findSurfaceByName("TN") ? "TN" : "TERRENO");
            paint();
            treat(note());
            paint();
        };
        freshSite();
        if (HasFatalFailure()) return;
        editPoint(100, 20, "103");
        rename();
        drawAndTreat();
        if (HasFatalFailure()) return;
        const std::vector<Seen> want = seenOf(note());
        const Map wantMap = map();

        freshSite();
        drawAndTreat();
        if (HasFatalFailure()) return;
        const std::vector<std::string> maps = keys("owner.MAPA.");
        ASSERT_EQ(maps.size(), 1u);
        ed->history.clear();
        rename();
        // The map is named by its surfaces ("VOL-COR-1 x TN"), a fresh one by their new names:
        // it is left as it was and marked, said once, until MAPACORTE draws it again.
        const bool mapNamed = std::string(renamed) == "surface";
        EXPECT_EQ(said("Desenho desatualizado: mapa de corte e aterro"), mapNamed ? 1u : 0u) << lastLine();
        EXPECT_EQ(kz::isOutOfDate(ed->doc, maps[0]), mapNamed);
        ed->history.clear();
        editPoint(100, 20, "103");
        EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
        expectSame(seenOf(note()), want, "against a fresh run after the rename");
        if (mapNamed) continue;
        EXPECT_EQ(map().vertices, wantMap.vertices);
        EXPECT_EQ(map().cut, wantMap.cut);
    }
}

// MAPACORTE's map follows the two surfaces it was made of, as the user left it to look.
TEST_F(StaleOutputs, ACutFillMapFollowsItsSurfaces) {
    freshSite();
    if (HasFatalFailure()) return;
    cutFillMap();
    if (HasFatalFailure()) return;
    paint();
    ed->doc.findSurfaceByName("VOL-COR-1 x TN")->showTriangles = true;
    const Map before = map();
    editPoint(100, 20, "103");
    const Map followed = map();
    EXPECT_NE(followed.vertices, before.vertices);
    EXPECT_TRUE(followed.triangles) << "the user's look is kept";
    EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
    cutFillMap();
    const Map fresh = map();
    EXPECT_EQ(followed.vertices, fresh.vertices);
    EXPECT_EQ(followed.cut, fresh.cut);
    EXPECT_EQ(followed.fill, fresh.fill);
    EXPECT_EQ(followed.low, fresh.low);
    EXPECT_EQ(followed.high, fresh.high);
}

// A compensated platform and a levelling: a point edit under them leaves every object they drew as
// it was, their profiles included, and says once which command draws them again; that command
// draws them anew, and the next edit marks them again.
TEST_F(StaleOutputs, APlatformAndALevellingAreMarkedWholeNeverHalf) {
    struct Case {
        const char* what;
        std::function<void(StaleOutputs&)> make;
        const char* prefix;
        const char* message;
        std::function<void(StaleOutputs&)> again;
    };
    const std::vector<Case> cases = {
        {"platform", [](StaleOutputs& t) { t.compensatedPlatform(); }, "owner.PLAT.",
         "Desenho desatualizado: plataforma NIV-EIXO-1 (a superfície TN, de que foi feito, mudou)",
         [](StaleOutputs& t) {
             kz::VolAxisParams p = kz::readVolAxisParams(t.editor().doc.meta["VOLEIXO:1"]);
             p.idx = 1;
             kz::setCurrentPlatform(t.editor(), p);
             kz::runVolAxis(t.editor(), true, {600, 600});
         }},
        {"levelling", [](StaleOutputs& t) { t.levelAreas(); }, "owner.NIVELAR.",
         "Desenho desatualizado: nivelamento de 1 área(s), com seus cortes e quadro (", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWith([&] { c.make(*this); });
        if (HasFatalFailure()) return;
        EXPECT_EQ(keys(c.prefix).size(), 1u);
        const std::string key = keys(c.prefix).empty() ? std::string() : keys(c.prefix).front();
        std::vector<kz::Entity> drawn;
        for (const kz::Entity& e : ed->doc.entities.items()) drawn.push_back(e);
        const size_t profiles = std::count_if(drawn.begin(), drawn.end(), [](const kz::Entity& e) {
            return e.layer.rfind("PRF-", 0) == 0 && e.layer.find("EIXO-1-") == std::string::npos;
        });
        if (std::string(c.what) == "platform") {
            ASSERT_GT(profiles, 0u) << "the report has its profiles";
        }
        ed->history.clear();
        editPoint(100, -60, "102");
        editPoint(100, 60, "104");
        std::vector<kz::Entity> after;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer.rfind("PRF-EIXO-1-", 0) != 0 && e.layer.rfind("COR-1", 0) != 0) after.push_back(e);
        std::erase_if(drawn, [](const kz::Entity& e) {
            return e.layer.rfind("PRF-EIXO-1-", 0) == 0 || e.layer.rfind("COR-1", 0) == 0;
        });
        EXPECT_EQ(after.size(), drawn.size());
        EXPECT_TRUE(after == drawn) << "left as it was, whole";
        EXPECT_EQ(said(c.message), 1u) << lastLine();
        EXPECT_TRUE(warnedOf(c.message)) << "an output out of date warns: " << c.message;
        EXPECT_TRUE(kz::isOutOfDate(ed->doc, key));
        if (!c.again) continue;
        c.again(*this);
        paint();
        ASSERT_EQ(keys(c.prefix).size(), 1u);
        EXPECT_FALSE(kz::isOutOfDate(ed->doc, keys(c.prefix).front()));
        ed->history.clear();
        editPoint(100, 60, "103");
        EXPECT_EQ(said(c.message), 1u) << lastLine();
        EXPECT_TRUE(warnedOf(c.message)) << "an output out of date warns: " << c.message;
    }
}

// With the terrain erased every drawing made from it is left as it was and marked, the corridor
// too: nothing is drawn again on the corridor's surface, the one left.
TEST_F(StaleOutputs, DrawingsWhoseTerrainIsGoneAreLeftAsTheyWere) {
    freshSite();
    if (HasFatalFailure()) return;
    answer({"NOTASERVICO", "", "", "", "", "", "", "300,-600", ""});
    cutFillMap();
    compensatedPlatform();
    if (HasFatalFailure()) return;
    paint();
    std::vector<kz::Entity> drawn(ed->doc.entities.items());
    const Map before = map();
    const double cut = ed->doc.corridors[0].cutVolume;
    ed->selection = {ed->doc.findSurfaceByName("TN")->id};
    ed->history.clear();
    line("APAGAR");
    paint();
    paint();
    EXPECT_TRUE(std::vector<kz::Entity>(ed->doc.entities.items()) == drawn);
    EXPECT_EQ(map().vertices, before.vertices);
    EXPECT_EQ(ed->doc.corridors[0].cutVolume, cut);
    for (const char* what : {"nota de serviço do eixo EIXO-1", "mapa de corte e aterro VOL-COR-1 x TN",
                             "plataforma NIV-EIXO-1", "corredor COR-1"})
        EXPECT_EQ(said(std::string("Desenho desatualizado: ") + what +
                       " (a superfície TN, de que foi feito, não existe mais)"),
                  1u)
            << what;
    EXPECT_EQ(said("Para desenhá-lo de novo: EDITARCORREDOR."), 1u);
}

// Every other drawing made once from other objects: left as it was when its sources change, and
// said once, naming the command that draws it again; left alone while they do not.
TEST_F(StaleOutputs, OnceMadeDrawingsAreMarkedWhenWhatTheyWereMadeFromChanges) {
    struct Case {
        const char* what;
        std::function<void(StaleOutputs&)> make;
        std::function<void(StaleOutputs&)> change; // of what it was made from
        const char* message;
    };
    auto lots = [](StaleOutputs& t) {
        for (double x : {300.0, 320.0}) {
            kz::Entity lot = kz::makeEntity(kz::EntPolyline, "LOTES");
            lot.vertices = {{x, 0, 0}, {x + 20, 0, 0}, {x + 20, 30, 0}, {x, 30, 0}};
            lot.closed = true;
            t.editor().doc.addEntity(lot);
        }
    };
    auto moveLot = [](StaleOutputs& t) {
        for (kz::Entity& e : t.editor().doc.entities)
            if (e.layer == "LOTES") {
                e.vertices[2].x += 2;
                break;
            }
        t.editor().markChanged();
        t.paint();
    };
    auto terrain = [](StaleOutputs& t) { t.editPoint(100, 20, "103"); };
    const std::vector<Case> cases = {
        {"levelling grid",
         [](StaleOutputs& t) {
             t.levelGridOn({{80, 0, 0}, {120, 0, 0}, {120, 40, 0}, {80, 40, 0}});
         },
         terrain, "Desenho desatualizado: malha de nivelamento (a superfície TN, de que foi feito, mudou)"},
        {"towers",
         [](StaleOutputs& t) {
             t.typeLines({"TORRES", "T1,0", "T2,100", "T3,200", ""});
         },
         // The point T2 stands on: the height a tower reads is that point's alone.
         [](StaleOutputs& t) { t.editPoint(100, 0, "103"); },
         "Desenho desatualizado: torres do eixo EIXO-1 (a superfície TN, de que foi feito, mudou)"},
        {"volume table",
         [](StaleOutputs& t) {
             t.cutFillMap();
             t.typeLines({"TABVOLUME", "600,-600"});
         },
         terrain,
         "Desenho desatualizado: quadro de volumes (a superfície TN, de que foi feito, mudou); ficou como estava. "
         "Para desenhá-lo de novo: TABVOLUME."},
        {"lot table",
         [lots](StaleOutputs& t) {
             lots(t);
             t.typeLines({"TABELALOTES", "400,0"});
         },
         moveLot, "Desenho desatualizado: quadro de lotes (objetos de que foi feito mudaram)"},
        {"area table",
         [lots](StaleOutputs& t) {
             lots(t);
             t.typeLines({"QUADROAREAS", "400,0"});
         },
         moveLot, "Desenho desatualizado: quadro de áreas (objetos de que foi feito mudaram)"},
        {"lot side labels",
         [lots](StaleOutputs& t) {
             lots(t);
             t.typeLines({"COTARLOTES", ""});
         },
         moveLot, "Desenho desatualizado: cotas dos lotes (objetos de que foi feito mudaram)"},
        {"corridor's volume table, mirrored",
         [](StaleOutputs& t) {
             t.editor().corridorModule->currentCorridor = 0;
             t.typeLines({"QUADROCORREDOR", "600,300"});
             std::vector<int32_t> ids;
             for (const kz::Entity& e : t.editor().doc.entities.items())
                 if (e.layer == "TABELAS") ids.push_back(e.id);
             ASSERT_FALSE(ids.empty());
             t.editor().selection = {ids.begin(), ids.end()};
             t.typeLines({"ESPELHAR", "600,300", "600,310", "S"});
         },
         terrain,
         "Desenho desatualizado: quadro de volumes do corredor COR-1 (o todo foi espelhado, o que o desenho novo "
         "não repete); ficou como estava. Para desenhá-lo de novo: QUADROCORREDOR."},
        {"live point table, a text rewritten by the user",
         [](StaleOutputs& t) {
             t.typeLines({"TABPONTOS", "", "-400,300"});
             int32_t cell = 0;
             for (const kz::Entity& e : t.editor().doc.entities.items())
                 if (e.group != 0 && e.layer == "TABELAS" && e.type == kz::EntText) cell = e.id;
             ASSERT_NE(cell, 0);
             t.editor().selection = {cell};
             t.editor().setPropertyValue("txt", "A MINHA NOTA");
             t.editor().selection.clear();
         },
         [](StaleOutputs& t) {
             // A point more: the table needs another row, which a rewrite of its cells cannot give.
             t.addPoint(1000 + int32_t(t.editor().doc.points.size()), -300, -300, 90);
             kz::refreshPointTables(t.editor());
         },
         "Desenho desatualizado: tabela de pontos (objetos seus foram editados ou movidos em separado); ficou como "
         "estava. Para desenhá-lo de novo: TABPONTOS."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWith([&] { c.make(*this); });
        if (HasFatalFailure()) return;
        // An edit away from what it was made from leaves it current.
        ed->history.clear();
        const kz::Entity far = [&] {
            kz::Entity e = kz::makeEntity(kz::EntLine, "0");
            e.vertices = {{-500, -500, 0}, {-400, -500, 0}};
            return e;
        }();
        ed->doc.addEntity(far);
        ed->markChanged();
        paint();
        EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
        std::vector<kz::Entity> drawn;
        auto made = [&] {
            std::vector<kz::Entity> out;
            for (const kz::Entity& e : ed->doc.entities.items())
                if (e.layer.rfind("PRF-EIXO-1-", 0) != 0 && e.layer.rfind("COR-1", 0) != 0 && e.layer != "LOTES")
                    out.push_back(e);
            return out;
        };
        drawn = made();
        c.change(*this);
        paint();
        EXPECT_TRUE(made() == drawn) << "left as it was";
        EXPECT_EQ(said(c.message), 1u) << lastLine();
        EXPECT_TRUE(warnedOf(c.message)) << "an output out of date warns: " << c.message;
        c.change(*this);
        EXPECT_EQ(said("desatualizado"), 1u) << "said once";
    }
}

} // namespace
} // namespace kztest
