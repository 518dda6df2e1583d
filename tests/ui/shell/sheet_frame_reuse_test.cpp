// A shown sheet is kept as the screen's stored view image: a frame that changes nothing the sheet
// shows takes the image as it is, and every change of what it shows draws the sheet again. Each
// frame here is checked against the sheet drawn afresh at that moment, so that a stored image
// left stale by a change fails whatever the change was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/clock.h"
#include "core/sheets/draw/paper_space_paint.h"
#include "core/sheets/paper/paper_view.h"
#include "paint/log_painter.h"
#include "support/editor_session.h"

namespace kz::test {
namespace {

// The log painter with one stored view image, as the screen painters keep it: offered while the
// stamp it was drawn with comes again, else drawn anew. It remembers the calls of the image.
class StoredView : public LogPainter {
public:
    bool beginViewCache(uint64_t stamp) override {
        if (valid && stamp == held) return true;
        pending = stamp;
        from = calls.size();
        return false;
    }
    void endViewCache() override {
        // The first call is the background clear of the drawing area.
        image.assign(calls.begin() + std::ptrdiff_t(from) + 1, calls.end());
        held = pending;
        valid = true;
        ++drawn;
    }
    bool valid = false;
    uint64_t held = 0, pending = 0;
    size_t from = 0;
    int drawn = 0;
    std::vector<std::string> image;
};

// What the sheet is when drawn now, without any stored image.
std::vector<std::string> freshSheet(Editor& ed) {
    LogPainter p;
    paintShownSheet(ed, p);
    return p.calls;
}

bool drewText(const std::vector<std::string>& calls, const std::string& text) {
    for (const std::string& c : calls)
        if (c.rfind("text ", 0) == 0 && c.find(" " + text + " ") != std::string::npos) return true;
    return false;
}

class SheetFrameReuse : public kztest::EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        ed->windowWidth = 1400;
        ed->windowHeight = 900;
        ed->fitCommandRows();
        ed->startPage = false;
        ed->doc.ensureLayer("RUA", 3);
        Entity road;
        road.type = EntLine;
        road.layer = "RUA";
        road.vertices = {{40, 50, 0}, {160, 50, 0}};
        roadId = ed->doc.addEntity(road).id;
        // Points on a slope, and the surface made from them.
        int32_t number = 1;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) ed->doc.points.push_back({number++, c * 50.0, r * 25.0, 100.0 + c, "TN", 0});
        Surface s;
        s.name = "TN";
        s.fromPoints = true;
        s.minorInterval = 1;
        s.majorInterval = 5;
        ed->doc.surfaces.push_back(s);
        ed->rebuildSurface(ed->doc.surfaces[0]);
        Sheet sheet; // A3 landscape: main plan 25..413 x 7..290
        sheet.scale = 1000;
        sheet.mainCenter = {100, 50};
        SheetView v;
        v.x = 30;
        v.y = 20;
        v.scale = 500;
        v.center = {100, 50};
        v.name = "DETALHE";
        sheet.views.push_back(v);
        ed->doc.sheets.push_back(sheet);
        ed->enterSpace(0);
        // The first pointer move gives the points their ids, a change of the drawing.
        ed->mouseMove(10, 10);
        frame();
    }

    // One frame, checked against the sheet drawn afresh; true when it drew the sheet again.
    bool frame() {
        const int before = p.drawn;
        p.calls.clear();
        ed->paint(p);
        EXPECT_TRUE(p.valid);
        EXPECT_EQ(p.image, freshSheet(*ed)) << "the stored image shows the sheet as it is now";
        return p.drawn != before;
    }

    Vec2 screenOf(Vec2 paper) const { return paperToScreen(*ed, paper); }

    StoredView p;
    int32_t roadId = 0;
};

struct ReuseCase {
    const char* what;
    std::function<void(Editor&)> act;
    bool drawsAgain;
};

TEST_F(SheetFrameReuse, OnlyChangesOfWhatTheSheetShowsDrawItAgain) {
    Editor& e = *ed;
    const std::vector<ReuseCase> cases = {
        {"nothing", [](Editor&) {}, false},
        {"the pointer over the paper", [](Editor& x) { x.mouseMove(700, 400); }, false},
        {"a letter typed", [](Editor& x) { x.charTyped('l'); }, false},
        {"the letter taken back", [](Editor& x) { x.keyDown(Key::Backspace); }, false},
        {"a line printed", [](Editor& x) { x.print("Folha pronta."); }, false},
        {"a view selected",
         [this](Editor& x) {
             const Vec2 at = screenOf({75, 55});
             x.mouseDown(MouseButton::Left, at.x, at.y, false);
             x.mouseUp(MouseButton::Left, at.x, at.y);
         },
         false},
        {"the view let go",
         [this](Editor& x) {
             const Vec2 at = screenOf({300, 250});
             x.mouseDown(MouseButton::Left, at.x, at.y, false);
             x.mouseUp(MouseButton::Left, at.x, at.y);
         },
         false},
        {"an entity moved",
         [this](Editor& x) {
             x.pushUndo();
             x.doc.findEntity(roadId)->vertices[1].y = 90;
             x.markChanged();
         },
         true},
        {"the move undone", [](Editor& x) { x.undo(); }, true},
        {"its layer turned off",
         [](Editor& x) {
             x.commandText = "-CAMADA";
             x.keyDown(Key::Enter);
             x.commandText = "D RUA";
             x.keyDown(Key::Enter);
             x.commandText.clear();
             x.keyDown(Key::Enter);
         },
         true},
        {"a point of the surface raised",
         [](Editor& x) {
             x.doc.points[12].elevation = 130;
             x.markChanged(); // as every edit tells it
         },
         true},
        {"the view activated",
         [this](Editor& x) {
             x.paperSpace.activeView = 0;
             x.paperSpace.selectedView = 0;
             x.markChanged(Change::Display);
         },
         false},
        {"the active view panned", [](Editor& x) { x.panActiveView({5, 3}); }, true},
        {"the active view zoomed", [this](Editor& x) { x.wheelZoomActiveView(1.1, {75, 55}); }, true},
        {"the paper zoomed", [](Editor& x) { x.mouseWheel(1, 700, 400); }, true},
        {"the right panel closed", [](Editor& x) { x.rightPanel = !x.rightPanel; }, true},
    };
    for (const ReuseCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(e);
        EXPECT_EQ(frame(), c.drawsAgain);
        EXPECT_FALSE(frame()) << "the next frame reuses it";
    }
    EXPECT_TRUE(drewText(p.image, "DETALHE   ESC. 1:" + std::to_string(e.doc.sheets[0].views[0].scale)));
}

// While a view zooms the sheet is drawn coarser; once the zoom rests the tick has it drawn again
// in full.
TEST_F(SheetFrameReuse, TheSheetIsDrawnInFullOnceAViewZoomRests) {
    ed->paperSpace.activeView = 0;
    ed->wheelZoomActiveView(1.1, {75, 55});
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
    ed->paperSpace.viewChangeMs = steadyMs() - 1000;
    EXPECT_TRUE(ed->tick());
    EXPECT_TRUE(frame());
}

// The marks of the active and selected views are drawn over the stored image at every frame.
TEST_F(SheetFrameReuse, ViewMarksAreDrawnOverTheStoredImage) {
    ed->paperSpace.activeView = 0;
    ed->paperSpace.selectedView = 0;
    ed->markChanged(Change::Display);
    EXPECT_FALSE(frame());
    EXPECT_FALSE(drewText(p.image, "DETALHE  90 x 65 mm  1:500"));
    EXPECT_TRUE(drewText(p.calls, "DETALHE  90 x 65 mm  1:500"));
    bool hint = false;
    for (const std::string& c : p.calls) hint = hint || c.find("VISTA ATIVA  1:500") != std::string::npos;
    EXPECT_TRUE(hint);
    ed->paperSpace.selectedView = -1;
    ed->paperSpace.activeView = -2;
    ed->markChanged(Change::Display);
    EXPECT_FALSE(frame());
    EXPECT_FALSE(drewText(p.calls, "DETALHE  90 x 65 mm  1:500"));
}

} // namespace
} // namespace kz::test
