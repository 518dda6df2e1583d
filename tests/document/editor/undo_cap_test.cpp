// Commands that take one undo step for their whole run and take it back when the run fails,
// each failing with the undo history full: the history is left exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/coords/apply_crs.h"
#include "core/coords/crs_def.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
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
    void fillHistory() {
        for (size_t i = 0; i < kz::kUndoMaxSnapshots + 5; ++i) {
            ed->pushUndo();
            kz::Entity p = kz::makeEntity(kz::EntPoint, "0");
            p.vertices = {{historyAt.x + double(i), historyAt.y, 0}};
            ed->doc.addEntity(std::move(p));
        }
        ASSERT_EQ(ed->undoStack.size(), kz::kUndoMaxSnapshots);
    }
    std::vector<uint64_t> serials() const {
        std::vector<uint64_t> out;
        for (const kz::UndoSnapshot& s : ed->undoStack) out.push_back(s.serial);
        return out;
    }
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

kz::CrsDef epsg(int32_t code) {
    kz::CrsDef c;
    EXPECT_TRUE(kz::crsFromEpsg(code, c));
    return c;
}

TEST_F(UndoCap, AFailedRunLeavesAFullHistoryAsItWas) {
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
             t.historyAt = {300010, 7400050};
             // On a hidden layer, so that the drawing's centre still converts.
             t.ed->doc.ensureLayer("OCULTA", 7).on = false;
             kz::Entity far = kz::makeEntity(kz::EntLine, "OCULTA");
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
        TearDown();
        SetUp();
        ed->host = &windowHost;
        historyAt = {-50, -50};
        const std::function<void(UndoCap&)> run = c.make(*this);
        fillHistory();
        const std::vector<uint64_t> before = serials();
        const size_t entities = ed->doc.entities.size();

        run(*this);
        EXPECT_EQ(lastLine(), c.message);
        EXPECT_EQ(serials(), before);
        EXPECT_EQ(ed->doc.entities.size(), entities);
        // The oldest step still takes the drawing back to where it stood.
        for (size_t i = 0; i < kz::kUndoMaxSnapshots; ++i) ed->undo();
        EXPECT_EQ(ed->doc.entities.size(), entities - kz::kUndoMaxSnapshots);
    }
}

} // namespace
} // namespace kztest
