#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/commands/draw/draw_commands.h"
#include "core/commands/api/snap_state.h"
#include "core/commands/snap/snap.h"
#include "core/host/clock.h"
#include "core/paint/recording_painter.h"
#include "core/paint/null_painter.h"
#include "tests/commands/shell_fixture.h"

namespace kztest {

// Text widths of 0.6 em per byte, so that layouts are predictable.
class MeasurePainter : public kz::NullPainter {
public:
    MeasurePainter() : NullPainter(0.6) {}
};

inline double& fakeNowMs() {
    static double now = 1000;
    return now;
}
inline double fakeClock() { return fakeNowMs(); }

// An editor whose view maps one drawing unit to one pixel around the middle of the drawing
// area, with the mouse, keys and command line driven as a user drives them.
class DrawSession : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        kz::setTestCommandFactory({}); // the real commands
        kz::textCommandValues() = {};
        fakeNowMs() = 1000;
        kz::setClockSource(fakeClock);
        ed->viewCenter = {0, 0};
        ed->viewScale = 1;
        ed->autoComplete = false;
        kz::snapState(*ed) = kz::SnapState{};
    }
    void TearDown() override {
        kz::setClockSource(nullptr);
        Shell::TearDown();
    }

    kz::Vec2 screen(kz::Vec2 world) const { return ed->worldToScreen(world); }
    // The mouse moved over a drawing point.
    void hover(kz::Vec2 world) {
        kz::Vec2 s = screen(world);
        ed->mouseMove(s.x, s.y);
    }
    // A left click at a drawing point (the point the command gets is the snapped one).
    void click(kz::Vec2 world, bool shift = false) {
        kz::Vec2 s = screen(world);
        ed->mouseMove(s.x, s.y);
        ed->mouseDown(kz::MouseButton::Left, s.x, s.y, shift);
        ed->mouseUp(kz::MouseButton::Left, s.x, s.y);
    }
    void wait(double ms) { fakeNowMs() += ms; }

    int32_t addEntity(kz::Entity e) { return ed->doc.addEntity(std::move(e)).id; }
    int32_t addSegment(kz::Vec2 a, kz::Vec2 b) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {kz::toVec3(a), kz::toVec3(b)};
        return addEntity(std::move(e));
    }
    int32_t addCircle(kz::Vec2 c, double r) {
        kz::Entity e = kz::makeEntity(kz::EntCircle, "0");
        e.vertices = {kz::toVec3(c)};
        e.radius = r;
        return addEntity(std::move(e));
    }
    int32_t addArc(kz::Vec2 c, double r, double a1, double a2) {
        kz::Entity e = kz::makeEntity(kz::EntArc, "0");
        e.vertices = {kz::toVec3(c)};
        e.radius = r;
        e.angle1 = a1;
        e.angle2 = a2;
        return addEntity(std::move(e));
    }

    std::vector<const kz::Entity*> entitiesOfType(int32_t type) const {
        std::vector<const kz::Entity*> out;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == type) out.push_back(&e);
        return out;
    }

    MeasurePainter measure;
};

inline std::vector<std::string> texts(const kz::RecPainter& rec) {
    std::vector<std::string> out;
    for (const kz::RecPainter::Op& op : rec.ops())
        if (op.kind == kz::RecPainter::kText) out.push_back(op.text);
    return out;
}

inline bool hasPen(const kz::RecPainter& rec, uint32_t color) {
    for (const kz::RecPainter::Op& op : rec.ops())
        if (op.kind == kz::RecPainter::kSetPen && op.color == color) return true;
    return false;
}

inline bool hasFill(const kz::RecPainter& rec, uint32_t color) {
    for (const kz::RecPainter::Op& op : rec.ops())
        if (op.kind == kz::RecPainter::kFillRect && op.color == color) return true;
    return false;
}

} // namespace kztest
