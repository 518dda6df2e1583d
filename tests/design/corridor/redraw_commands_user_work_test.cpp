// Every command that draws an output again keeps what the user did to it as the refresh does: the
// profile, the SECOES sheet, the VOLUME table, BRUCKNER's diagram, NOTASERVICO's table,
// QUADROCORREDOR's and TABPONTOS's tables and MAPACORTE's map, each moved (MOVER), rotated
// (ROTACIONAR), mirrored (ESPELHAR) or partly erased and then drawn again by each command that
// redraws it, against a fresh run given the same treatment; a mirror, which a fresh drawing does not
// repeat, leaves the output as it was, marked out of date, said once, with nothing of it written.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/dialog.h"
#include "core/design/corridor/corridor_state.h"
#include "core/design/grading/cutfill/cut_fill.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/paint/null_painter.h"
#include "core/survey/commands/point_table.h"
#include "tests/design/corridor/terrain_site.h"
#include "tests/design/drawn_objects_seen.h"

namespace kztest {
namespace {

class RedrawCommands : public TerrainSite {
public:
    void type(const std::vector<std::string>& lines) { answer(lines); }
    std::vector<Seen> seen(const std::vector<int32_t>& ids) const { return seenOf(ed->doc, ids); }
    static void expectSame(const std::vector<Seen>& got, const std::vector<Seen>& want, const std::string& what) {
        expectSameSeen(got, want, what);
    }
    void transform(const std::vector<int32_t>& ids, const std::vector<std::string>& answers) {
        ed->selection = {ids.begin(), ids.end()};
        answer(answers);
        ASSERT_FALSE(ed->activeCommand);
    }
    // Every third text of the output in drawing order, among as many as the output first treated
    // held (a fresh run's table may hold a row more, at its end, that the user never saw).
    size_t textsTreated = 0;
    void erasePart(const std::vector<int32_t>& ids) {
        std::vector<int32_t> doomed;
        size_t n = 0;
        for (int32_t id : ids)
            if (const kz::Entity* e = ed->doc.findEntity(id); e && e->type == kz::EntText) {
                if (textsTreated != 0 && n >= textsTreated) break;
                if (n++ % 3 == 0) doomed.push_back(id);
            }
        if (textsTreated == 0) textsTreated = n;
        ASSERT_GE(doomed.size(), 3u);
        ed->selection = {doomed.begin(), doomed.end()};
        line("APAGAR");
        ASSERT_FALSE(ed->activeCommand);
    }
    // The objects of the owner keys beginning with the prefix, in drawing order.
    std::vector<int32_t> owned(const std::string& prefix) const {
        std::vector<int32_t> ids;
        for (const auto& [key, value] : ed->doc.meta)
            if (key.rfind(prefix, 0) == 0)
                for (int32_t id : kz::ownedObjectIds(ed->doc, key))
                    if (ed->doc.findEntity(id) || ed->doc.findSurface(id)) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int32_t> onLayers(const std::vector<std::string>& layers) const {
        std::vector<int32_t> ids;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (std::find(layers.begin(), layers.end(), e.layer) != layers.end()) ids.push_back(e.id);
        return ids;
    }
    std::vector<int32_t> inGroupsOf(const std::string& layer) const {
        std::vector<int32_t> ids;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == layer && e.group != 0) ids.push_back(e.id);
        return ids;
    }
    void cutFillMap() {
        ed->openCutFillMapDialog();
        ASSERT_FALSE(ed->dialogs.empty());
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        d->fields[0].value = "TN";
        d->fields[1].value = "COR-1";
        d->onOk(*ed, *d);
        ASSERT_TRUE(ed->doc.findSurfaceByName("VOL-COR-1 x TN"));
    }
    std::vector<int32_t> mapSurface() const {
        const kz::Surface* s = ed->doc.findSurfaceByName("VOL-COR-1 x TN");
        return s ? std::vector<int32_t>{s->id} : std::vector<int32_t>{};
    }
};

// What the user does to an output before it is drawn again.
struct Treatment {
    const char* what;
    bool mirror;
    std::function<void(RedrawCommands&, const std::vector<int32_t>&)> act;
};

// One output and one command that draws it again.
struct Redraw {
    const char* what;
    std::function<void(RedrawCommands&)> draw;                    // its command's fresh run
    std::function<std::vector<int32_t>(RedrawCommands&)> objects; // its objects, in drawing order
    std::function<void(RedrawCommands&)> change;                  // what it is drawn again after
    std::function<void(RedrawCommands&)> redraw;                  // the command that draws it again
    const char* command;                                          // the one the out-of-date message names
    bool turns = true;  // a rotation is carried (a profile's grade, painted live, cannot follow one)
    bool erases = true; // the user can erase part of it (a map is one surface)
    bool lines = true;  // it holds objects besides texts, which tell a mirror of the whole
};

std::vector<Redraw> redraws() {
    auto pointEdit = [](RedrawCommands& t) { t.editPoint(100, 0, "100.4"); };
    auto refresh = [](RedrawCommands& t) { t.paint(); };
    auto profile = [](RedrawCommands& t) { return t.owned("owner.PRF."); };
    const std::vector<std::string> sections = {"20", "30", "7", "2", "1", "1.5"};
    return {
        {"profile, by a point edit",
         [](RedrawCommands& t) {
             t.type({"-PERFIL", "0,300", ""});
         },
         profile, pointEdit, refresh, "PERFIL", false},
        {"profile, by the Toolspace's redraw",
         [](RedrawCommands& t) {
             t.type({"-PERFIL", "0,300", ""});
         },
         profile,
         [](RedrawCommands& t) {
             // A colour of the style the profile is drawn with, changed without redrawing it.
             t.editor().doc.profileStyle.gridColor = 3;
         },
         [](RedrawCommands& t) { kz::redrawProfileAction(t.editor(), 0); }, "PERFIL", false},
        {"section sheet, by a point edit",
         [sections](RedrawCommands& t) {
             t.type({"-SECOES"});
             t.type(sections);
             t.type({"0,-300"});
         },
         [](RedrawCommands& t) { return t.owned("owner.SEC."); }, pointEdit, refresh, "SECOES"},
        {"volume table, by a point edit",
         [sections](RedrawCommands& t) {
             t.type({"-VOLUME"});
             t.type(sections);
             t.type({"400,-300"});
         },
         [](RedrawCommands& t) { return t.owned("owner.VOL."); }, pointEdit, refresh, "VOLUME", true, true, false},
        {"mass-haul diagram, by a point edit",
         [](RedrawCommands& t) {
             t.type({"BRUCKNER", "", "300,-600"});
         },
         [](RedrawCommands& t) { return t.owned("owner.BRK."); }, pointEdit, refresh, "BRUCKNER"},
        {"service note, by a point edit",
         [](RedrawCommands& t) {
             t.type({"NOTASERVICO", "", "", "", "", "", "", "300,-600", ""});
         },
         [](RedrawCommands& t) { return t.owned("owner.NOTA."); }, pointEdit, refresh, "NOTASERVICO"},
        {"corridor's volume table, by a point edit",
         [](RedrawCommands& t) {
             t.editor().corridorModule->currentCorridor = 0;
             t.type({"QUADROCORREDOR", "600,300"});
         },
         [](RedrawCommands& t) { return t.onLayers({"TABELAS"}); }, pointEdit, refresh, "QUADROCORREDOR"},
        {"point table, its cells by a point edit",
         [](RedrawCommands& t) {
             t.type({"TABPONTOS", "", "-400,300"});
         },
         [](RedrawCommands& t) { return t.inGroupsOf("TABELAS"); }, pointEdit,
         [](RedrawCommands& t) {
             kz::refreshLivePointTables(t.editor());
             t.paint();
         },
         "TABPONTOS"},
        {"point table, a row more by a point added",
         [](RedrawCommands& t) {
             t.type({"TABPONTOS", "", "-400,300"});
         },
         [](RedrawCommands& t) { return t.inGroupsOf("TABELAS"); },
         [](RedrawCommands& t) { t.addPoint(1000, -300, -300, 90); },
         [](RedrawCommands& t) {
             kz::refreshLivePointTables(t.editor());
             t.paint();
         },
         "TABPONTOS"},
        {"cut and fill map, by a point edit", [](RedrawCommands& t) { t.cutFillMap(); },
         [](RedrawCommands& t) { return t.mapSurface(); }, pointEdit, refresh, "MAPACORTE", true, false},
        {"cut and fill map, by MAPACORTE again", [](RedrawCommands& t) { t.cutFillMap(); },
         [](RedrawCommands& t) { return t.mapSurface(); }, [](RedrawCommands&) {},
         [](RedrawCommands& t) { t.cutFillMap(); }, "MAPACORTE", true, false},
        {"cut and fill map, by the volumes tab's map", [](RedrawCommands& t) { t.cutFillMap(); },
         [](RedrawCommands& t) { return t.mapSurface(); }, [](RedrawCommands&) {},
         [](RedrawCommands& t) { t.editor().volumePanelAction("map", 0); }, "MAPACORTE", true, false},
    };
}

std::vector<Treatment> treatments() {
    return {
        {"moved", false,
         [](RedrawCommands& t, const std::vector<int32_t>& ids) {
             t.transform(ids, {"MOVER", "0,0", "5000,0"});
         }},
        {"rotated", false,
         [](RedrawCommands& t, const std::vector<int32_t>& ids) {
             t.transform(ids, {"RO", "100,100", "30"});
         }},
        {"mirrored", true,
         [](RedrawCommands& t, const std::vector<int32_t>& ids) {
             t.transform(ids, {"ESPELHAR", "-1000,0", "-1000,10", "S"});
         }},
        {"moved and partly erased", false,
         [](RedrawCommands& t, const std::vector<int32_t>& ids) {
             t.transform(ids, {"MOVER", "0,0", "700000,7500000"});
             t.erasePart(ids);
         }},
    };
}

// Each output, each command that draws it again, each treatment: what the command draws is what its
// fresh run after the same change draws given the same treatment; a mirror, or a rotation of a
// profile, is refused before anything is written: the output stays as the user left it, said once.
TEST_F(RedrawCommands, EveryCommandThatRedrawsAnOutputKeepsTheUsersWork) {
    for (const Redraw& r : redraws())
        for (const Treatment& tr : treatments()) {
            if (!r.erases && std::string(tr.what).find("erased") != std::string::npos) continue;
            SCOPED_TRACE(std::string(r.what) + ", " + tr.what);
            textsTreated = 0;
            freshSite();
            if (HasFatalFailure()) return;
            r.draw(*this);
            if (HasFatalFailure()) return;
            paint();
            const std::vector<int32_t> drawn = r.objects(*this);
            ASSERT_FALSE(drawn.empty());
            tr.act(*this, drawn);
            if (HasFatalFailure()) return;
            paint();
            const std::vector<int32_t> treated = r.objects(*this);
            const std::vector<Seen> userMade = seen(treated);
            ed->history.clear();
            r.change(*this);
            r.redraw(*this);
            paint();
            if (tr.mirror || (!r.turns && std::string(tr.what) == "rotated")) {
                expectSame(seen(treated), userMade, "left as it was");
                EXPECT_EQ(said("Desenho desatualizado:"), 1u) << lastLine();
                EXPECT_EQ(said(std::string("Para desenhá-lo de novo: ") + r.command + "."), 1u) << lastLine();
                // A mirror is told by the lines: texts are kept readable, each where its own length
                // puts it.
                if (tr.mirror) {
                    EXPECT_EQ(said(r.lines ? kz::kMirroredWhole : kz::kEditedApart), 1u) << lastLine();
                }
                continue;
            }
            EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
            const std::vector<Seen> redrawn = seen(r.objects(*this));

            // A fresh run after the same change, given the same treatment.
            freshSite();
            r.change(*this);
            paint();
            r.draw(*this);
            paint();
            tr.act(*this, r.objects(*this));
            if (HasFatalFailure()) return;
            expectSame(redrawn, seen(r.objects(*this)), "against a fresh run placed where the user put it");
        }
}

// The user erases one whole section of a SECOES sheet and edits a point far from it: the section
// stays erased, every other section follows the edit (their areas those of a fresh run), nothing is
// marked; erasures are carried part by part.
TEST_F(RedrawCommands, AWholeSectionErasedStaysErasedAndTheOthersFollow) {
    const std::vector<std::string> answers = {"20", "30", "7", "2", "1", "1.5"};
    auto draw = [&] {
        line("-SECOES");
        answer(answers);
        line("0,-300");
    };
    // The objects of the section of the caption "Est 0+000 ...": from its first to the next section.
    auto eraseFirstSection = [&] {
        const std::vector<int32_t> ids = owned("owner.SEC.");
        std::vector<int32_t> doomed;
        bool in = false;
        for (int32_t id : ids) {
            const kz::Entity* e = ed->doc.findEntity(id);
            if (!e) continue;
            const bool caption = e->type == kz::EntText && e->text.rfind("Est ", 0) == 0;
            if (caption && e->text.rfind("Est 0+000", 0) != 0 && in) break;
            doomed.push_back(id);
            if (caption) in = true;
        }
        ASSERT_GE(doomed.size(), 10u);
        ed->selection = {doomed.begin(), doomed.end()};
        line("APAGAR");
    };
    freshSite();
    if (HasFatalFailure()) return;
    draw();
    paint();
    eraseFirstSection();
    if (HasFatalFailure()) return;
    paint();
    ed->history.clear();
    // The point at station 180, far from station 0.
    editPoint(180, 0, "103");
    EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
    const std::vector<Seen> followed = seen(owned("owner.SEC."));

    freshSite();
    editPoint(180, 0, "103");
    draw();
    paint();
    eraseFirstSection();
    if (HasFatalFailure()) return;
    expectSame(followed, seen(owned("owner.SEC.")), "against a fresh run with the same section erased");
}

// The user erases one whole row of the distribution table of a mass-haul diagram, and a point edit
// gives the diagram another number of segments: the row stays erased, the rest follows the edit as
// a fresh run with the same row erased draws it, nothing is marked; a table's erasures are carried
// row by row, as a sheet's are section by section.
TEST_F(RedrawCommands, AWholeRowErasedStaysErasedWhenTheTableGainsRows) {
    auto draw = [&] {
        line("BRUCKNER");
        answer({"", "300,-600"});
    };
    auto tableRows = [&] {
        std::vector<std::string> firsts;
        for (int32_t id : owned("owner.BRK."))
            if (const kz::Entity* e = ed->doc.findEntity(id);
                e && e->layer == "LEV-TABELAS" && e->type == kz::EntText && e->text.size() <= 3 && e->text[0] == 'C')
                firsts.push_back(e->text);
        return firsts.size();
    };
    // The objects of the table's row "C1": its texts and the rule under it.
    auto eraseFirstRow = [&] {
        std::vector<int32_t> doomed;
        bool in = false;
        for (int32_t id : owned("owner.BRK.")) {
            const kz::Entity* e = ed->doc.findEntity(id);
            if (!e || e->layer != "LEV-TABELAS") continue;
            if (e->type == kz::EntText && e->text == "C1") in = true;
            if (!in) continue;
            doomed.push_back(id);
            if (e->type != kz::EntText) break;
        }
        ASSERT_GE(doomed.size(), 5u);
        ed->selection = {doomed.begin(), doomed.end()};
        line("APAGAR");
    };
    auto edit = [&] {
        editPoint(100, 0, "112");
        editPoint(120, 0, "112");
    };
    freshSite();
    if (HasFatalFailure()) return;
    draw();
    paint();
    const size_t before = tableRows();
    eraseFirstRow();
    if (HasFatalFailure()) return;
    paint();
    ed->history.clear();
    edit();
    EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
    const std::vector<Seen> followed = seen(owned("owner.BRK."));

    freshSite();
    edit();
    draw();
    paint();
    EXPECT_NE(tableRows(), before) << "the edit gives the diagram another number of segments";
    eraseFirstRow();
    if (HasFatalFailure()) return;
    expectSame(followed, seen(owned("owner.BRK.")), "against a fresh run with the same row erased");
}

} // namespace
} // namespace kztest

namespace kztest {
namespace {

// A map drawn again keeps its surface's id, so that what reads it by id follows it; the map is no
// source of itself for that: drawn again by MAPACORTE or by a point edit, then mirrored or moved by
// the user with nothing it read changed, it is neither marked nor drawn again.
TEST_F(RedrawCommands, AMapDrawnAgainIsNoSourceOfItself) {
    for (const bool byEdit : {false, true})
        for (const char* treatment : {"ESPELHAR", "MOVER"}) {
            SCOPED_TRACE(std::string(byEdit ? "drawn again by a point edit, " : "drawn again by MAPACORTE, ") +
                         treatment);
            freshSite();
            if (HasFatalFailure()) return;
            cutFillMap();
            if (HasFatalFailure()) return;
            paint();
            const std::vector<int32_t> first = mapSurface();
            if (byEdit) editPoint(100, 0, "100.4");
            else cutFillMap();
            if (HasFatalFailure()) return;
            paint();
            ASSERT_EQ(mapSurface(), first) << "drawn again under its id";
            ed->history.clear();
            if (std::string(treatment) == "ESPELHAR") transform(first, {"ESPELHAR", "-1000,0", "-1000,10", "S"});
            else transform(first, {"MOVER", "0,0", "5000,0"});
            if (HasFatalFailure()) return;
            const std::vector<Seen> userMade = seen(mapSurface());
            paint();
            EXPECT_EQ(said("desatualizado"), 0u) << lastLine();
            EXPECT_FALSE(kz::isOutOfDate(ed->doc, kz::cutFillMapKey("COR-1 x TN")));
            expectSame(seen(mapSurface()), userMade, "as the user left it");
        }
}

} // namespace
} // namespace kztest
