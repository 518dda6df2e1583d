// Commands that take one undo step for their whole run and take it back when the run fails, or
// drop it when they changed nothing after all, each run with the undo history full: the history
// is left exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/coords/apply_crs.h"
#include "core/coords/crs_def.h"
#include "core/design/featurelines/feature_line_drawing.h"
#include "core/design/featurelines/surface_elevations.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/host/host.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"

namespace kztest {
namespace {

// A window host: NIVELAR opens its form.
struct DialogsHost : kz::Host {};

// Adds to the editor session the steps the cases share: drawing entities, filling the history,
// feeding input and reading back what was printed. The cases are captureless lambdas outside the
// class, so they can reach only its public members.
class UndoCap : public EditorSession {
public:
    // The cases' own steps reach the session through the fixture.
    using EditorSession::ed;
    using EditorSession::lastLine;
    using EditorSession::line;

    DialogsHost windowHost; // outlives the editor

    int32_t addPolyline(const std::vector<kz::Vec3>& points, bool closed) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = points;
        e.closed = closed;
        return ed->doc.addEntity(std::move(e)).id;
    }
    // More steps than the history holds, each adding a point from historyAt on: the oldest have
    // fallen off already.
    kz::Vec2 historyAt{-50, -50};
    // Each step is recorded before its point is added, so undoing it removes that point. The five
    // extra rounds push off the first five of these steps and also any step a case took while
    // making its drawing. What is left is exactly kUndoMaxSnapshots steps of one point each, which
    // the entity counts at the end of both tests rely on.
    void fillHistory() {
        for (size_t i = 0; i < kz::kUndoMaxSnapshots + 5; ++i) {
            ed->pushUndo();
            kz::Entity p = kz::makeEntity(kz::EntPoint, "0");
            p.vertices = {{historyAt.x + double(i), historyAt.y, 0}};
            ed->doc.addEntity(std::move(p));
        }
        ASSERT_EQ(ed->undoStack.size(), kz::kUndoMaxSnapshots);
    }
    // Comparing serials tells which steps are kept, where the size alone could not. With room for
    // three steps 6, 7, 8, a run that pushes 9 drops 6; taking 9 back leaves 7, 8 unless 6 is put
    // back too.
    std::vector<uint64_t> serials() const {
        std::vector<uint64_t> out;
        for (const kz::UndoSnapshot& s : ed->undoStack) out.push_back(s.serial);
        return out;
    }
    int32_t addEntityOf(kz::EntityType type, const std::vector<kz::Vec3>& points, double radius = 0) {
        kz::Entity e = kz::makeEntity(type, "0");
        e.vertices = points;
        e.radius = radius;
        return ed->doc.addEntity(std::move(e)).id;
    }
    // Hands the input straight to the editor in drawing coordinates, so neither the view nor the
    // mouse handling plays a part, unlike press(). An object of 0 is for inputs that name no
    // entity.
    void deliver(kz::InputKind kind, kz::Vec2 at, int32_t object = 0) {
        kz::Input in;
        in.kind = kind;
        in.point = at;
        in.objectId = object;
        ed->deliverInput(in);
    }
    // A press and release of the left button at a drawing point.
    void press(kz::Vec2 at) {
        // The mouse handlers take screen coordinates, so the result depends on the view in force
        // at the time of the call. The pointer is moved to the spot before the button goes down.
        const kz::Vec2 s = ed->worldToScreen(at);
        ed->mouseMove(s.x, s.y);
        ed->mouseDown(kz::MouseButton::Left, s.x, s.y, false);
        ed->mouseUp(kz::MouseButton::Left, s.x, s.y);
    }
    bool printedStart(const std::string& text) const {
        // Searches the whole history, because a run may print more after the line looked for.
        // Lines printed while the drawing was made are in there too, so a case's message must be
        // one that its preparation does not print. The rfind from position 0 matches only at the
        // start of a line.
        for (const std::string& l : ed->history)
            if (l.rfind(text, 0) == 0) return true;
        return false;
    }
    // Takes the module's current parameters and overrides only the axis, elevation, idx and cmp.
    // The parameters must be made current before runVolAxis, which is not given them. The cases
    // pass idx 0 for a new platform and then find the first one stored under "VOLEIXO:1".
    void buildPlatform(int32_t axis, int32_t idx) {
        kz::VolAxisParams p = kz::platformModule().currentVolAxis;
        p.axis = axis;
        p.z0 = 101;
        p.idx = idx;
        p.cmp = false;
        kz::setCurrentPlatform(*ed, p);
        kz::runVolAxis(*ed, false, {0, 0});
    }
};

// EXPECT and not ASSERT, since a fatal assertion needs a function returning void. With a code that
// is not found the test is marked as failed and the definition is still returned.
kz::CrsDef epsg(int32_t code) {
    kz::CrsDef c;
    EXPECT_TRUE(kz::crsFromEpsg(code, c));
    return c;
}

TEST_F(UndoCap, AFailedRunLeavesAFullHistoryAsItWas) {
    // Each make is a plain function pointer, so its lambda captures nothing and gets the fixture
    // as an argument. The run it returns is a std::function, because it carries entity ids; they
    // are captured by value, as make has returned by the time the run starts.
    struct Case {
        const char* what;
        // Makes the drawing; returns the failing run, which fillHistory() precedes.
        std::function<void(UndoCap&)> (*make)(UndoCap&);
        const char* message; // the run's last line
    } cases[] = {
        {"NIVELAR with no area on the terrain",
         [](UndoCap& t) -> std::function<void(UndoCap&)> {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             t.ed->doc.assignIds();
             const int32_t off = t.addPolyline({{500, 500, 0}, {510, 500, 0}, {510, 510, 0}, {500, 510, 0}}, true);
             return [off](UndoCap& u) {
                 u.ed->selection = {off};
                 u.line("NIVELAR");
                 ASSERT_FALSE(u.ed->dialogs.empty());
                 // The dialog is moved out of the editor's list before its onOk is called, so this
                 // pointer keeps it alive through the call whatever the handler does to the list.
                 std::unique_ptr<kz::Dialog> d = std::move(u.ed->dialogs.back());
                 u.ed->dialogs.pop_back();
                 d->onOk(*u.ed, *d);
             };
         },
         "Nenhuma area nivelada: o desenho ficou como estava."},
        {"a new platform on a centre line too short",
         [](UndoCap& t) -> std::function<void(UndoCap&)> {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             t.ed->doc.assignIds();
             // The two vertices are only 0.005 apart.
             const int32_t axis = t.addPolyline({{50, 100, 0}, {50.005, 100, 0}}, false);
             return [axis](UndoCap& u) { u.buildPlatform(axis, 0); };
         },
         "Linha de centro muito curta."},
        {"a platform rebuilt on a centre line shortened since",
         [](UndoCap& t) -> std::function<void(UndoCap&)> {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             t.ed->doc.assignIds();
             const int32_t axis = t.addPolyline({{50, 100, 0}, {150, 100, 0}}, false);
             t.buildPlatform(axis, 0);
             t.ed->doc.findEntity(axis)->vertices = {{50, 100, 0}, {50.005, 100, 0}};
             return [axis](UndoCap& u) {
                 kz::setCurrentPlatform(*u.ed, kz::readVolAxisParams(u.ed->doc.meta["VOLEIXO:1"]));
                 kz::runVolAxis(*u.ed, false, {0, 0});
             };
         },
         "Linha de centro muito curta."},
        {"a change of coordinate system one coordinate cannot take",
         [](UndoCap& t) -> std::function<void(UndoCap&)> {
             kz::setDrawingCrs(t.ed->doc, epsg(31983));
             t.addPolyline({{300000, 7400000, 0}, {300100, 7400100, 0}}, false);
             // The message expects exactly one coordinate that fails, so the points added by
             // fillHistory() are placed beside the line, in the range that converts, and not at
             // the default (-50, -50).
             t.historyAt = {300010, 7400050};
             // On a hidden layer, so that the drawing's centre still converts.
             t.ed->doc.ensureLayer("OCULTA", 7).on = false;
             kz::Entity far = kz::makeEntity(kz::EntLine, "OCULTA");
             // Only the first vertex is out of reach; the second equals the start of the polyline,
             // which keeps the count of failures at 1.
             far.vertices = {{1e300, 1e300, 0}, {300000, 7400000, 0}};
             t.ed->doc.addEntity(std::move(far));
             return [](UndoCap& u) {
                 kz::applyDrawingCrs(*u.ed, kz::drawingCrs(u.ed->doc), epsg(31984), true);
             };
         },
         "1 coordenada(s) nao puderam ser convertidas para o novo sistema. Nada foi convertido."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once for the whole test, so each case restarts the session by
        // hand. The host has to be set again on the new editor, and historyAt is put back because
        // an earlier case may have moved it.
        TearDown();
        SetUp();
        ed->host = &windowHost;
        historyAt = {-50, -50};
        const std::function<void(UndoCap&)> run = c.make(*this);
        // Must come after make, which may set historyAt and take steps of its own, and before the
        // serials and the entity count are recorded.
        fillHistory();
        const std::vector<uint64_t> before = serials();
        const size_t entities = ed->doc.entities.size();

        run(*this);
        EXPECT_EQ(lastLine(), c.message);
        EXPECT_EQ(serials(), before);
        EXPECT_EQ(ed->doc.entities.size(), entities);
        // The oldest step still takes the drawing back to where it stood.
        for (size_t i = 0; i < kz::kUndoMaxSnapshots; ++i) ed->undo();
        // Each undo takes back one point of fillHistory(). The five points whose steps had fallen
        // off stay, along with the drawing the case made.
        EXPECT_EQ(ed->doc.entities.size(), entities - kz::kUndoMaxSnapshots);
    }
}

// Paths that take a step before they know whether they will change anything, run with the
// history full. One that changes nothing after all, or fails and rolls back, leaves the same
// steps as it found (the oldest one too, which the step it took had pushed off); one that
// succeeds takes exactly one step, however many the work it runs took inside.
TEST_F(UndoCap, ARunThatEndsWithNoStepLeavesAFullHistoryAsItWas) {
    using Run = std::function<void(UndoCap&)>;
    struct Case {
        const char* what;
        // Makes the drawing; returns the run, which fillHistory() precedes.
        Run (*make)(UndoCap&);
        const char* message; // the start of a line the run prints
        bool takesAStep;     // the run succeeds with one step of its own
    } cases[] = {
        {"VERTDEL on a line of two vertices",
         [](UndoCap& t) -> Run {
             const int32_t two = t.addEntityOf(kz::EntLine, {{0, 15, 0}, {10, 15, 0}});
             return [two](UndoCap& u) {
                 u.line("VERTDEL");
                 u.deliver(kz::kInputPicked, {5, 15}, two);
                 u.deliver(kz::kInputPoint, {0, 15});
                 u.line("S");
             };
         },
         "Minimo de 2 vertices.", false},
        {"a grip removing a vertex of a line of two",
         [](UndoCap& t) -> Run {
             // press() goes through the view, so the scale is fixed and object snap is off: the
             // press at (0, 15) is meant to land on the grip of the line's first vertex.
             t.ed->viewScale = 10;
             t.ed->osnap = false;
             const int32_t two = t.addEntityOf(kz::EntLine, {{0, 15, 0}, {10, 15, 0}});
             return [two](UndoCap& u) {
                 u.ed->selection = {two};
                 u.press({0, 15});
                 u.line("R");
             };
         },
         "Nao e possivel remover (minimo 2 vertices).", false},
        {"CORRESPONDER with no property to pass",
         [](UndoCap& t) -> Run {
             const int32_t source = t.addEntityOf(kz::EntLine, {{0, 0, 0}, {10, 0, 0}});
             const int32_t target = t.addEntityOf(kz::EntLine, {{0, 5, 0}, {10, 5, 0}});
             return [source, target](UndoCap& u) {
                 u.ed->matchFlags = 0; // nothing to copy
                 u.ed->selection = {source};
                 u.line("CORRESPONDER");
                 // The source is the selection when the command starts. The target replaces it
                 // while the command is waiting, before the empty lines answer its prompts.
                 u.ed->selection = {target};
                 u.line("");
                 u.line("");
             };
         },
         "0 objeto(s) atualizado(s).", false},
        {"GREIDEAUTO on an alignment off the terrain",
         [](UndoCap& t) -> Run {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             kz::Alignment a;
             a.name = "EIXO-1";
             a.pis = {{500, 500}, {700, 500}};
             // The elements are derived from pis, so this has to follow any change to them.
             a.rebuildElements();
             t.ed->doc.alignments.push_back(std::move(a));
             t.ed->doc.assignIds();
             return [](UndoCap& u) {
                 u.line("GREIDEAUTO");
                 u.line("T");
             };
         },
         "; o eixo nao cruza a superficie", false},
        {"LINHAQUEBRA with no line among the objects",
         [](UndoCap& t) -> Run {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             t.ed->doc.assignIds();
             const int32_t circle = t.addEntityOf(kz::EntCircle, {{50, 50, 0}}, 5);
             return [circle](UndoCap& u) {
                 u.ed->selection = {circle};
                 u.line("LINHAQUEBRA");
             };
         },
         "Selecione linhas ou polilinhas.", false},
        {"surface elevations for a line off the surface",
         [](UndoCap& t) -> Run {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             t.ed->doc.assignIds();
             const int32_t off = t.addEntityOf(kz::EntLine, {{500, 500, 0}, {600, 500, 0}});
             return [off](UndoCap& u) { kz::featureLinesFromSurface(*u.ed, {off}, 5); };
         },
         "0 linha(s) com cotas da superficie TN.", false},
        {"feature lines made of no line",
         [](UndoCap& t) -> Run {
             const int32_t circle = t.addEntityOf(kz::EntCircle, {{50, 50, 0}}, 5);
             return [circle](UndoCap& u) {
                 u.ed->selection = {circle};
                 kz::convertToFeatureLines(*u.ed);
             };
         },
         "0 objeto(s) convertido(s) em linha de recurso", false},
        {"the cut/fill map of a volume row whose base is gone",
         [](UndoCap& t) -> Run {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             t.ed->doc.assignIds();
             kz::VolumeRow r;
             r.name = "A";
             // No surface bears this name; the only one in the drawing is the terrain.
             r.base = "FALTA";
             t.ed->doc.volumeRows.push_back(r);
             return [](UndoCap& u) { u.ed->volumePanelAction("map", 0); };
         },
         "Nao foi possivel criar a superficie de volume.", false},
        {"MAPACORTE on surfaces that do not overlap",
         [](UndoCap& t) -> Run {
             // The grids cover 0..10 and 50..60 on both axes, so no point lies on both.
             t.ed->doc.surfaces.push_back(gridTin("TN", 0, 0, 10, 10, 2, [](double, double) { return 100.0; }));
             t.ed->doc.surfaces.push_back(gridTin("LONGE", 50, 50, 60, 60, 2, [](double, double) { return 100.0; }));
             t.ed->doc.assignIds();
             return [](UndoCap& u) {
                 u.ed->openCutFillMapDialog();
                 ASSERT_FALSE(u.ed->dialogs.empty());
                 kz::Dialog& d = *u.ed->dialogs.back();
                 d.fields[0].value = "TN";
                 d.fields[1].value = "LONGE";
                 // Confirmed through the editor with the dialog still in its list, unlike the
                 // cases that call onOk themselves. The reference d is not used after this, as the
                 // dialog may be gone.
                 u.ed->dialogAction("dlg:ok");
             };
         },
         "; As superficies nao se sobrepoem.", false},
        {"a corridor whose rebuild finds no daylight",
         [](UndoCap& t) -> Run {
             // The terrain rises from 95 at y = -100 to 105 at y = 100, so a corridor at 5000 is
             // at least 4895 above it everywhere.
             t.ed->doc.surfaces.push_back(
                 gridTin("TN", -20, -100, 220, 100, 24, [](double, double y) { return 100 + 0.05 * y; }));
             kz::Alignment a;
             a.name = "EIXO-1";
             a.pis = {{0, 0}, {200, 0}};
             a.rebuildElements();
             t.ed->doc.alignments.push_back(std::move(a));
             t.ed->doc.assignIds();
             return [](UndoCap& u) {
                 u.ed->openCorridorDialog(-1);
                 ASSERT_FALSE(u.ed->dialogs.empty());
                 std::unique_ptr<kz::Dialog> d = std::move(u.ed->dialogs.back());
                 u.ed->dialogs.pop_back();
                 d->fields[4].value = "Cota constante";
                 d->fields[5].value = "5000"; // far above the terrain
                 d->onOk(*u.ed, *d);
             };
         },
         "; Corredor nao criado: ", false},
        {"MOVERPLATAFORMA whose rebuild fails",
         [](UndoCap& t) -> Run {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             t.ed->doc.assignIds();
             const int32_t axis = t.addPolyline({{50, 100, 0}, {150, 100, 0}}, false);
             t.buildPlatform(axis, 0);
             // The first build is a good one; only the stored parameters are spoiled afterwards.
             // The move therefore starts normally and fails in the rebuild, when there is already
             // work to take back.
             kz::VolAxisParams bad = kz::readVolAxisParams(t.ed->doc.meta["VOLEIXO:1"]);
             bad.wl = 2e7; // no build accepts it: the rebuild fails after its own step
             t.ed->doc.meta["VOLEIXO:1"] = kz::writeVolAxisParams(bad);
             return [axis](UndoCap& u) {
                 u.ed->selection = {axis};
                 u.line("MOVERPLATAFORMA");
                 u.line("F");
                 u.line("10");
             };
         },
         "Nao foi possivel refazer a plataforma no lugar novo (fora da superficie?); nada foi movido.", false},
        {"MOVERPLATAFORMA that rebuilds",
         [](UndoCap& t) -> Run {
             t.ed->doc.surfaces.push_back(flatTerrain(100));
             t.ed->doc.assignIds();
             const int32_t axis = t.addPolyline({{50, 100, 0}, {150, 100, 0}}, false);
             t.buildPlatform(axis, 0);
             return [axis](UndoCap& u) {
                 u.ed->selection = {axis};
                 u.line("MOVERPLATAFORMA");
                 // F chooses forwards and 10 is the distance, which the expected message repeats
                 // as "10,00 m para frente".
                 u.line("F");
                 u.line("10");
             };
         },
         "Plataforma NIV-EIXO-1 movida 10,00 m para frente", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ed->host = &windowHost;
        historyAt = {-50, -50};
        const Run run = c.make(*this);
        fillHistory();
        const std::vector<uint64_t> before = serials();
        const size_t entities = ed->doc.entities.size();

        run(*this);
        EXPECT_TRUE(printedStart(c.message)) << lastLine();
        // A command still waiting for input would mean that the run had not come to its end, and
        // the history would be compared too early.
        EXPECT_FALSE(ed->activeCommand);
        const std::vector<uint64_t> after = serials();
        if (c.takesAStep) {
            ASSERT_EQ(after.size(), kz::kUndoMaxSnapshots);
            // The steps move down by one place: with room for three, 6, 7, 8 becomes 7, 8 and a
            // new one. If a step taken by the inner rebuild had stayed as well, 7 would be gone
            // too and the comparison would fail.
            EXPECT_TRUE(std::equal(before.begin() + 1, before.end(), after.begin())) << "only the oldest step goes";
            // The last step must be newer than all those before the run.
            EXPECT_GT(after.back(), before.back());
            // A successful run changes the drawing, so the entity counts below do not apply to it.
            continue;
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(ed->doc.entities.size(), entities);
        // The oldest step still takes the drawing back to where it stood.
        for (size_t i = 0; i < kz::kUndoMaxSnapshots; ++i) ed->undo();
        EXPECT_EQ(ed->doc.entities.size(), entities - kz::kUndoMaxSnapshots);
    }
}

} // namespace
} // namespace kztest
