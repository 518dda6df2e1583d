// What a drawing made from other objects follows is what its drawing code read, and nothing else:
// a table of the outputs by the values each one's code reads (changed, erased, renamed) and by
// values none of them reads (a point 300 m from all of them, the terrain renamed), each against a
// fresh run after the same change. After the change an output either shows what the fresh run
// shows, or is left as it was and marked out of date, and then the fresh run shows something
// else: a mark where the fresh run draws the same is as wrong as a missed one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/corridor/corridor_state.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/owned_objects.h"
#include "core/document/records/vol_axis_params.h"
#include "core/document/text/number_text.h"
#include "core/survey/sigef/height_kind.h"
#include "tests/design/corridor/terrain_site.h"
#include "tests/design/drawn_objects_seen.h"
#include "tests/support/temp_folder.h"

namespace kztest {
namespace {

// The point none of the outputs reads: 300 m east of the site's last column.
constexpr double kFarE = 520, kFarN = 0;

class RecordedReads : public TerrainSite {
public:
    // The corridor's volumes as shown, in m3 to so many decimals.
    int volumeDecimals = 6;
    // A COGO point added at (e, n), `above` over the site's plane there; the terrain rebuilds.
    void newPoint(double e, double n, double above) {
        ed->pushUndo();
        addPoint(5000 + int32_t(ed->doc.points.size()), e, n, 100 + 0.05 * n + above);
        paint();
    }
    size_t pointIndex(double e, double n) const { return pointAt(e, n); }
    std::string asking() const { return prompt(); }
    // Why the drawing is marked out of date, as its mark says.
    std::string whyMarked(const std::string& key) const {
        for (const kz::OutOfDateDrawing& d : kz::outOfDateDrawings(ed->doc))
            if (d.key == key) return d.why;
        return {};
    }
    void click(kz::Vec2 p) {
        kz::Input in;
        in.kind = kz::kInputPoint;
        in.point = p;
        ed->deliverInput(in);
    }

    // The site of TerrainSite with a curve of 80 m on its axis (its PI at 100,40, where ESPIRAL
    // adds spirals), a point 300 m east of the grid, and the drawing on UTM zone 23 S.
    void curvedSite() {
        TearDown();
        SetUp();
        points();
        kz::CogoPoint far;
        far.number = 999;
        far.easting = kFarE;
        far.northing = kFarN;
        far.elevation = 100;
        ed->doc.points.push_back(far);
        ed->doc.assignIds();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        siteOn({{0, 0, 0}, {100, 40, 0}, {200, 0, 0}}, "80");
        if (HasFatalFailure()) return;
        ASSERT_GE(ed->doc.alignments[0].elements.size(), 3u);
    }

    // ---- the outputs ----
    void bruckner() { typeLines({"BRUCKNER", "", "300,-600"}); }
    void serviceNote() { typeLines({"NOTASERVICO", "", "", "", "", "", "", "300,-900", ""}); }
    void towers() { typeLines({"TORRES", "T1,0", "T2,100", "T3,200", ""}); }
    // The map of the corridor over the terrain, by the terrain's name as it is then.
    void cutFillMap() { mapOver(ed->doc.surfaces[0].name); }
    void memorial() { drawMemorial(); }
    void levelGrid() { levelGridOn({{80, -40, 0}, {120, -40, 0}, {120, -10, 0}, {80, -10, 0}}); }
    void plateau() { drawPlateau(); }
    void drainage() {
        const int32_t a = polyline({{0, 100, 0}, {40, 100, 0}});
        const int32_t b = polyline({{40, 100, 0}, {80, 100, 0}});
        for (int32_t id : {a, b}) ed->doc.findEntity(id)->closed = false;
        ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;A=1";
        ed->doc.meta["DRN:T:" + std::to_string(b)] = "t=6;A=0.5";
    }
    void drainageProfile() {
        drainage();
        typeLines({"DRENPERFIL", ""});
        click({1000, 0});
    }
    void drainageTables() {
        drainage();
        line("DRENTABELA");
        click({1000, -300});
    }
    void areaTable() {
        polyline({{300, 0, 0}, {320, 0, 0}, {320, 30, 0}, {300, 30, 0}}, "LOTES");
        polyline({{320, 0, 0}, {340, 0, 0}, {340, 30, 0}, {320, 30, 0}}, "LOTES");
        typeLines({"QUADROAREAS", "400,0"});
    }

    // The one recorded drawing under the prefix (and of that kind, where several share it); empty
    // when there is none or more than one.
    std::string keyOf(const std::string& prefix, const std::string& what) const {
        std::string found;
        int n = 0;
        for (const std::string& key : kz::recordedDrawings(ed->doc)) {
            if (key.rfind(prefix, 0) != 0) continue;
            kz::DrawnSourcesRecord record;
            if (!kz::readSources(ed->doc, key, record) || record.what.rfind(what, 0) != 0) continue;
            found = key;
            ++n;
        }
        return n == 1 ? found : std::string();
    }
    // What the drawing shows: its entities and surfaces, and for the corridor its volumes too.
    std::vector<Seen> shown(const std::string& key) const {
        std::vector<int32_t> ids = kz::drawingObjectIds(ed->doc, key);
        if (!kz::isTableKey(key))
            for (int32_t id : kz::ownedObjectIds(ed->doc, key))
                if (std::as_const(ed->doc).findSurface(id)) ids.push_back(id);
        std::vector<Seen> out = seenOf(ed->doc, ids);
        // The colours of its layers and the reference scales of its groups show too.
        std::set<std::string> layers, references;
        for (int32_t id : ids)
            if (const kz::Entity* e = std::as_const(ed->doc).findEntity(id)) {
                layers.insert(e->layer);
                if (const auto r = ed->doc.meta.find("ANNOREF:" + std::to_string(e->group)); r != ed->doc.meta.end())
                    references.insert(r->second);
            }
        for (const std::string& name : layers)
            if (const kz::Layer* l = ed->doc.findLayer(name))
                out.push_back({-3, name, std::to_string(l->color), {}, 0, 0});
        for (const std::string& r : references) out.push_back({-4, "", r, {}, 0, 0});
        if (key.rfind("owner.COR.", 0) == 0)
            for (const kz::Corridor& c : ed->doc.corridors) {
                Seen s;
                s.type = -2;
                s.text = kz::formatFixed(c.cutVolume, volumeDecimals) + " " +
                    kz::formatFixed(c.fillVolume, volumeDecimals) + " " +
                    std::to_string(c.stations.size());
                out.push_back(s);
            }
        return out;
    }
};

// How far apart two drawings' points may stand and be the same: a micrometre, or what a drawing
// file keeps of its coordinates when both went through one.
double samePlaceWithin = 1e-6;

// Equal to samePlaceWithin (the turns to a thousandth of it in radians), the texts and heights
// exactly.
bool sameShown(const std::vector<Seen>& a, const std::vector<Seen>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Seen &p = a[i], &q = b[i];
        if (p.type != q.type || p.layer != q.layer || p.text != q.text || p.points.size() != q.points.size() ||
            std::fabs(p.height - q.height) > 1e-9 ||
            std::fabs(std::remainder(p.rotation - q.rotation, 2 * kz::kPi)) > samePlaceWithin * 1e-3)
            return false;
        for (size_t k = 0; k < p.points.size(); ++k)
            if (kz::distance(p.points[k], q.points[k]) > samePlaceWithin) return false;
    }
    return true;
}

// The first object two drawings differ in, for the message.
std::string firstDifference(const std::vector<Seen>& a, const std::vector<Seen>& b) {
    if (a.size() != b.size()) return std::to_string(a.size()) + " objects against " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameShown({a[i]}, {b[i]})) {
            double far = 0;
            for (size_t k = 0; k < a[i].points.size() && k < b[i].points.size(); ++k)
                far = std::max(far, kz::distance(a[i].points[k], b[i].points[k]));
            return "object " + std::to_string(i) + ": " + a[i].layer + " '" + a[i].text + "' against " + b[i].layer +
                " '" + b[i].text + "', " + std::to_string(a[i].points.size()) + "/" +
                std::to_string(b[i].points.size()) + " points, " + kz::formatFixed(far, 9) + " apart";
        }
    return "none";
}

struct Output {
    const char* what;
    const char* prefix; // of its owner key
    const char* named;  // how its record names it (the start of it)
    void (RecordedReads::*make)();
    kz::Vec2 under; // a point of the site whose height it reads
};

struct Change {
    const char* what;
    std::function<void(RecordedReads&, const Output&)> apply;
};

const std::vector<Output>& outputs() {
    static const std::vector<Output> list = {
        {"profile", "owner.PRF.", "perfil", nullptr, {100, 20}},
        {"section sheet", "owner.SEC.", "seções", &RecordedReads::sections, {100, 20}},
        {"volume table", "owner.VOL.", "quadro de volumes do eixo", &RecordedReads::volumeTable, {100, 20}},
        {"corridor", "owner.COR.", "corredor", nullptr, {100, 20}},
        {"mass-haul diagram", "owner.BRK.", "diagrama", &RecordedReads::bruckner, {100, 20}},
        {"service note", "owner.NOTA.", "nota", &RecordedReads::serviceNote, {100, 20}},
        {"corridor's volume table",
         "TABELA:",
         "quadro de volumes do corredor",
         &RecordedReads::corridorTable,
         {100, 20}},
        {"towers", "owner.TORRES.", "torres", &RecordedReads::towers, {100, 20}},
        {"cut and fill map", "owner.MAPA.", "mapa", &RecordedReads::cutFillMap, {100, 20}},
        {"memorial", "owner.MEMORIAL.", "rótulos", &RecordedReads::memorial, {40, -100}},
        {"levelled areas", "owner.NIVELAR.", "nivelamento de", &RecordedReads::levelAreas, {140, -80}},
        {"platform report", "owner.PLAT.", "plataforma", &RecordedReads::platform, {100, 60}},
        {"levelling grid", "owner.NIVELAMENTO.", "malha", &RecordedReads::levelGrid, {100, -20}},
        {"plateau", "owner.PLATO.", "platô", &RecordedReads::plateau, {80, -80}},
        {"drainage profile", "owner.DRNPERFIL.", "perfil da rede", &RecordedReads::drainageProfile, {40, 100}},
        {"drainage tables", "owner.DRNTABELA.", "tabelas", &RecordedReads::drainageTables, {40, 100}},
        {"area table", "owner.AREAS.", "quadro de áreas", &RecordedReads::areaTable, {320, 20}},
    };
    return list;
}

const std::vector<Change>& changes() {
    const auto terrainPoint = [](double e, double n) {
        return [e, n](RecordedReads& t, const Output&) {
            const size_t i = t.pointIndex(e, n);
            ASSERT_LT(i, t.editor().doc.points.size());
            t.editPoint(e, n, kz::formatFixed(t.editor().doc.points[i].elevation + 1.5, 3));
        };
    };
    const auto alignmentProperty = [](const char* key, const char* value) {
        return [key, value](RecordedReads& t, const Output&) {
            t.setProperty(t.editor().doc.alignments[0].id, key, value);
        };
    };
    static const std::vector<Change> list = {
        {"a point 300 m from all of them, its height", terrainPoint(kFarE, kFarN)},
        {"the terrain renamed",
         [](RecordedReads& t, const Output&) { t.setProperty(t.editor().doc.surfaces[0].id, "sf:name", "TERRENO"); }},
        {"a point under it, its height",
         [](RecordedReads& t, const Output& o) {
             const size_t i = t.pointIndex(o.under.x, o.under.y);
             if (i >= t.editor().doc.points.size()) return; // on no point of the site: nothing under it
             t.editPoint(o.under.x, o.under.y, kz::formatFixed(t.editor().doc.points[i].elevation + 1.5, 3));
         }},
        {"a point under it moved 3 m north across the slope (the triangles it read change shape)",
         [](RecordedReads& t, const Output& o) {
             const size_t i = t.pointIndex(o.under.x, o.under.y);
             if (i >= t.editor().doc.points.size()) return;
             t.setProperty(t.editor().doc.points[i].id, "pt:y", kz::formatFixed(o.under.y + 3, 3));
         }},
        {"a point beside the one under it (20 m north), its height",
         [](RecordedReads& t, const Output& o) {
             const size_t i = t.pointIndex(o.under.x, o.under.y + 20);
             if (i >= t.editor().doc.points.size()) return;
             t.editPoint(o.under.x, o.under.y + 20, kz::formatFixed(t.editor().doc.points[i].elevation + 1.5, 3));
         }},
        {"the height of the point under it typed again as it is",
         [](RecordedReads& t, const Output& o) {
             const size_t i = t.pointIndex(o.under.x, o.under.y);
             if (i >= t.editor().doc.points.size()) return;
             t.editPoint(o.under.x, o.under.y, kz::formatFixed(t.editor().doc.points[i].elevation, 3));
         }},
        {"a new point 3 m from the one under it, higher (its triangles split and flipped)",
         [](RecordedReads& t, const Output& o) { t.newPoint(o.under.x + 3, o.under.y + 2, 1.5); }},
        {"the terrain built again from the same points (SUPERFICIE TN)",
         [](RecordedReads& t, const Output&) {
             t.typeLines({"SUPERFICIE", "TN", "", ""});
             t.paint();
         }},
        {"spirals on the alignment's curve (ESPIRAL)",
         [](RecordedReads& t, const Output&) {
             t.typeLines({"ESPIRAL", "100,40", "30", ""});
             t.paint();
         }},
        {"the alignment's grade (COTAEIXO)",
         [](RecordedReads& t, const Output&) {
             t.editor().selection = {t.editor().doc.alignments[0].id};
             t.typeLines({"COTAEIXO", "102", "1"});
             t.editor().selection.clear();
             t.paint();
         }},
        {"the alignment's station interval 20 to 50", alignmentProperty("al:tick", "50")},
        {"the alignment renamed EIXO-A", alignmentProperty("al:name", "EIXO-A")},
        {"the drawing's text height (TEXTSIZE)",
         [](RecordedReads& t, const Output&) {
             t.typeLines({"(setvar \"TEXTSIZE\" 3.5)"});
             t.paint();
         }},
        {"the section style's text height (ESTILOSECAO)",
         [](RecordedReads& t, const Output&) {
             t.editor().doc.sectionStyle.textHeight = 2.5;
             t.editor().markChanged();
             t.paint();
         }},
        {"the profile style's grid, ticks for lines (ESTILOPERFIL)",
         [](RecordedReads& t, const Output&) {
             t.editor().doc.profileStyle.gridLines = false;
             t.editor().markChanged();
             t.paint();
         }},
        {"the drawing's zone 23 S to 24 S (MAPCORD)",
         [](RecordedReads& t, const Output&) {
             t.typeLines({"-MAPCORD", "UTM", "24", "S"});
             t.paint();
         }},
        {"the geoid's undulation",
         [](RecordedReads& t, const Output&) {
             t.editor().doc.meta["GEOIDE:NMEDIO"] = "-5.25";
             t.editor().markChanged();
             t.paint();
         }},
        {"the heights' kind, ellipsoidal",
         [](RecordedReads& t, const Output&) {
             kz::setDrawingHeightKind(t.editor().doc, kz::HeightKind::Ellipsoidal);
             t.editor().markChanged();
             t.paint();
         }},
        {"the lots' minimum area (CONFIGLOTES)",
         [](RecordedReads& t, const Output&) {
             t.typeLines({"-CONFIGLOTES", "1000", "", "", ""});
         }},
    };
    return list;
}

// Runs the outputs from..to (of outputs()) against every change.
void saveAndReopen(RecordedReads& t) {
    const TempFolder folder;
    const std::string path = folder / "obra.kzd";
    ASSERT_TRUE(t.editor().saveDrawing(path));
    ASSERT_TRUE(t.editor().openDrawing(path));
    t.paint();
    t.paint(); // the first looks only take what the drawing was drawn from
    // The file keeps no corridor's stations: they are calculated again, as the user does.
    for (kz::Corridor& c : t.editor().doc.corridors) {
        std::string error;
        ASSERT_TRUE(t.editor().rebuildCorridor(c, &error)) << error;
    }
    t.paint();
}

// With `reopened`, the output is saved in a drawing and read back before the change.
void runTable(RecordedReads& t, size_t from, size_t to, bool reopened = false) {
    // Read back, what was drawn from the file's numbers differs from what was drawn before it by
    // the digits it keeps (up to 11 micrometres, 0,0002 m3 seen here).
    samePlaceWithin = reopened ? 1e-4 : 1e-6;
    t.volumeDecimals = reopened ? 2 : 6;
    for (size_t i = from; i < to && i < outputs().size(); ++i) {
        const Output& o = outputs()[i];
        for (const Change& c : changes()) {
            SCOPED_TRACE(std::string(o.what) + " x " + c.what);
            // A fresh run after the change.
            t.curvedSite();
            if (t.HasFatalFailure()) return;
            c.apply(t, o);
            ASSERT_FALSE(t.editor().activeCommand) << t.asking();
            if (o.make) (t.*o.make)();
            ASSERT_FALSE(t.editor().activeCommand) << t.asking();
            t.paint();
            if (reopened) saveAndReopen(t); // what the file keeps of a drawing, for both
            const std::string freshKey = t.keyOf(o.prefix, o.named);
            const std::vector<Seen> fresh = freshKey.empty() ? std::vector<Seen>{} : t.shown(freshKey);

            // The output made before the change.
            t.curvedSite();
            if (t.HasFatalFailure()) return;
            if (o.make) (t.*o.make)();
            t.paint();
            if (reopened) saveAndReopen(t);
            const std::string key = t.keyOf(o.prefix, o.named);
            ASSERT_FALSE(key.empty()) << "no " << o.what << " recorded";
            ASSERT_FALSE(kz::isOutOfDate(t.editor().doc, key)) << "out of date as made";
            const std::vector<Seen> before = t.shown(key);
            ASSERT_FALSE(before.empty());
            t.editor().history.clear();
            const size_t steps = t.editor().undoStack.size();
            c.apply(t, o);
            ASSERT_FALSE(t.editor().activeCommand) << t.asking();
            t.paint();
            const std::string now = t.keyOf(o.prefix, o.named);
            const std::vector<Seen> after = now.empty() ? std::vector<Seen>{} : t.shown(now);
            if (!now.empty() && kz::isOutOfDate(t.editor().doc, now)) {
                EXPECT_TRUE(sameShown(after, before)) << "marked, and changed all the same";
                EXPECT_FALSE(sameShown(fresh, before))
                    << "marked, though a fresh run draws the same: " << t.whyMarked(now) << "\n"
                    << t.editor().doc.meta["sources." + now].substr(0, 600);
            } else {
                EXPECT_TRUE(sameShown(after, fresh))
                    << "not marked, and not what a fresh run draws: " << firstDifference(after, fresh);
            }
            // Undone, the output is as it was made and not marked; redone, as after the change (a
            // change that takes no undo step, a setting set from Lisp, stays).
            const bool markedAfter = !now.empty() && kz::isOutOfDate(t.editor().doc, now);
            if (t.editor().undoStack.size() == steps) continue;
            while (t.editor().undoStack.size() > steps) t.editor().undo();
            t.paint();
            const std::string undone = t.keyOf(o.prefix, o.named);
            ASSERT_FALSE(undone.empty()) << "undone, no " << o.what << " recorded";
            EXPECT_FALSE(kz::isOutOfDate(t.editor().doc, undone)) << "undone, still marked: " << t.whyMarked(undone);
            EXPECT_TRUE(sameShown(t.shown(undone), before)) << "undone: " << firstDifference(t.shown(undone), before);
            while (!t.editor().redoStack.empty()) t.editor().redo();
            t.paint();
            const std::string redone = t.keyOf(o.prefix, o.named);
            if (!redone.empty()) {
                EXPECT_EQ(kz::isOutOfDate(t.editor().doc, redone), markedAfter) << "redone";
                EXPECT_TRUE(sameShown(t.shown(redone), after)) << "redone: " << firstDifference(t.shown(redone), after);
            }
        }
    }
}

TEST_F(RecordedReads, AlignmentOutputsFollowWhatTheyReadAndOnlyThat) { runTable(*this, 0, 4); }

// A profile, a section sheet and a corridor drawn before what they read was recorded (a drawing
// of an older version: no record under their keys) get the record at their first look, from a
// drawing of them that is not kept: nothing of the drawing changes, nothing is said; then they
// follow what they read.
TEST_F(RecordedReads, ADrawingOfBeforeTheRecordsRecordsWhatItReadsAtItsFirstLook) {
    curvedSite();
    if (HasFatalFailure()) return;
    sections();
    paint();
    const std::vector<std::string> keys = {keyOf("owner.PRF.", "perfil"), keyOf("owner.SEC.", "seções"),
                                           keyOf("owner.COR.", "corredor")};
    for (const std::string& key : keys) {
        ASSERT_FALSE(key.empty());
        ed->doc.meta.erase("sources." + key);
        ed->doc.sourceStamps.erase(key);
    }
    std::vector<std::vector<Seen>> before;
    for (const std::string& key : keys) before.push_back(shown(key));
    const size_t entities = ed->doc.entities.size();
    const int32_t nextId = ed->doc.nextId;
    ed->history.clear();
    ed->markChanged();
    const size_t steps = ed->undoStack.size();
    paint();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        kz::DrawnSourcesRecord record;
        EXPECT_TRUE(kz::readSources(ed->doc, keys[i], record));
        EXPECT_FALSE(kz::isOutOfDate(ed->doc, keys[i]));
        EXPECT_TRUE(sameShown(shown(keys[i]), before[i])) << firstDifference(shown(keys[i]), before[i]);
    }
    EXPECT_EQ(ed->doc.entities.size(), entities);
    EXPECT_EQ(ed->doc.nextId, nextId) << "nothing was drawn that stays";
    EXPECT_TRUE(ed->history.empty()) << ed->history.front();
    EXPECT_EQ(ed->undoStack.size(), steps) << "the first look takes no undo step";
    // Then they follow what they read: a point under them.
    editPoint(100, 20, "104");
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_FALSE(kz::isOutOfDate(ed->doc, keys[i]));
        EXPECT_FALSE(sameShown(shown(keys[i]), before[i])) << "drawn again";
    }
}
TEST_F(RecordedReads, CorridorOutputsFollowWhatTheyReadAndOnlyThat) { runTable(*this, 4, 9); }
TEST_F(RecordedReads, TerrainOutputsFollowWhatTheyReadAndOnlyThat) { runTable(*this, 9, 17); }
// The same after the drawing was saved and read back: what each read is read from the file.
TEST_F(RecordedReads, OutputsReadBackFromTheFileFollowWhatTheyReadAndOnlyThat) { runTable(*this, 0, 17, true); }

} // namespace
} // namespace kztest
