#pragma once
// An editor with a planar terrain for the platform commands, with helpers to draw their lines,
// answer their steps and confirm the platform dialog as the user does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/platform/platform_state.h"
#include "core/document/model/document.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/host/host.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"

namespace kztest {

class PlatformSession : public EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        ed->doc.surfaces.push_back(flatTerrain(100));
        ed->doc.assignIds();
    }
    // Dialogs allowed from now on: the platform dialog stays open for the test to fill.
    void allowDialogs() { ed->host = &host; }

    int32_t polyline(const std::vector<kz::Vec2>& points, bool closed = false, const std::string& layer = "0") {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, layer);
        for (kz::Vec2 p : points) e.vertices.push_back({p.x, p.y, 0});
        e.closed = closed;
        return ed->doc.addEntity(e).id;
    }
    int32_t line(kz::Vec2 a, kz::Vec2 b) { return polyline({a, b}); }

    void send(kz::InputKind kind, kz::Vec2 at = {}, int32_t id = 0, const std::string& text = {}) {
        kz::Input in;
        in.kind = kind;
        in.point = at;
        in.objectId = id;
        in.text = text;
        ed->deliverInput(in);
    }
    void pick(int32_t id, kz::Vec2 at) { send(kz::kInputPicked, at, id); }
    void click(kz::Vec2 at) { send(kz::kInputPoint, at); }
    void enter() { send(kz::kInputEnter); }
    void typed(const std::string& text) { send(kz::kInputText, {}, 0, text); }

    kz::Dialog* top() { return ed->dialogs.empty() ? nullptr : ed->dialogs.back().get(); }
    // Confirms the dialog on top as the framework does: off the stack first, then its action.
    void confirm() {
        ASSERT_TRUE(top());
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        d->onOk(*ed, *d);
    }
    std::string running() const { return ed->activeCommand ? ed->activeCommand->name : std::string(); }
    kz::VolAxisParams& current() { return kz::platformModule().currentVolAxis; }
    kz::VolAxisParams stored(int id) { return kz::readVolAxisParams(ed->doc.meta["VOLEIXO:" + std::to_string(id)]); }
    bool hasRecord(int id) const { return ed->doc.meta.count("VOLEIXO:" + std::to_string(id)) != 0; }

    kz::Host host;
};

} // namespace kztest
