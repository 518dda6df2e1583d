#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/commands/edit/edit_commands.h"
#include "core/geometry/base/geom2d.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {

// How the objects of a transform reach the command.
enum class Pick { Preselected, Clicked, Window, Crossing };
inline const char* pickName(Pick p) {
    switch (p) {
    case Pick::Preselected: return "preselected";
    case Pick::Clicked: return "clicked";
    case Pick::Window: return "window";
    case Pick::Crossing: return "crossing";
    }
    return "";
}

// A drawing session with snaps off and the editing commands' run values reset.
class EditSession : public DrawSession {
protected:
    void SetUp() override {
        DrawSession::SetUp();
        ed->osnap = false;
        ed->polar = false;
        kz::editCommandValues() = {};
    }
    void TearDown() override {
        kz::editCommandValues() = {};
        DrawSession::TearDown();
    }

    // Every answer typed on the command line in turn ("" is Enter).
    void answer(const std::vector<std::string>& answers) {
        for (const std::string& a : answers) line(a);
    }
    const kz::Entity* entity(int32_t id) const { return std::as_const(ed->doc).findEntity(id); }
    kz::Vec2 vertex(int32_t id, size_t i) const {
        const kz::Entity* e = entity(id);
        return e && i < e->vertices.size() ? e->vertices[i].xy() : kz::Vec2{1e9, 1e9};
    }
    // The preview the running command draws for a cursor point.
    kz::RecPainter preview(kz::Vec2 cursor) {
        kz::RecPainter rec(measure);
        ed->activeCommand->preview(*ed, rec, cursor);
        return rec;
    }
    int32_t addPolyline(const std::vector<kz::Vec3>& v, bool closed) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = v;
        e.closed = closed;
        return addEntity(std::move(e));
    }
};

inline bool near(kz::Vec2 a, kz::Vec2 b, double tol = 1e-9) { return kz::distance(a, b) <= tol; }

// Whether a recorded line or polyline reaches the screen point.
inline bool touches(const kz::RecPainter& rec, kz::Vec2 s, double tol = 1e-6) {
    for (const kz::RecPainter::Op& op : rec.ops()) {
        if (op.kind == kz::RecPainter::kLine && (near({op.a, op.b}, s, tol) || near({op.c, op.d}, s, tol))) return true;
        for (kz::Vec2 p : op.points)
            if (near(p, s, tol)) return true;
    }
    return false;
}

} // namespace kztest
