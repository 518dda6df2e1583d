#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/paint/recording_painter.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

std::string numbered(const char* base, int i) {
    std::string s = base;
    s += std::to_string(i);
    return s;
}

std::unique_ptr<Editor> wheelEditor() {
    auto ed = panelEditor();
    ed->panel = true;
    ed->rightPanel = true;
    ed->startScreen->dismissed = true;
    ed->fitCommandRows();
    for (int i = 0; i < 40; ++i) ed->print(numbered("linha ", i));
    return ed;
}

std::unique_ptr<Dialog> longForm(bool withPanel) {
    auto d = std::make_unique<Dialog>();
    d->title = "Longo";
    for (int i = 0; i < 40; ++i) d->fields.push_back(textField(numbered("Campo ", i), "x"));
    if (withPanel) {
        d->fields.resize(2);
        d->panelHeight = 120;
        d->number = 20; // lines drawn by the panel: scrolled at most 15 x 20 - 200 = 100
        d->panel = [](Editor&, Painter&, Dialog&, double, double, double, double, bool) {};
    }
    return d;
}

// One notch of the wheel towards the user (-1) over each thing that scrolls, from its first row.
TEST(Wheel, EachScrolledThingMovesByItsOwnStep) {
    struct Case {
        const char* what;
        std::function<void(Editor&)> open; // what is shown
        Vec2 at;                           // where the wheel turns
        std::function<double(Editor&)> value;
        double oneNotch, manyNotches; // after one notch, after 100 notches and a frame
    };
    auto top = [](Editor& ed) { return ed.dialogs.back()->scroll; };
    const std::vector<std::string> items(60, "item");
    const Case cases[] = {
        {"form", [](Editor& ed) { ed.pushDialog(longForm(false)); }, {600, 400}, top, 45, -1},
        {"form with its own panel", [](Editor& ed) { ed.pushDialog(longForm(true)); }, {600, 400}, top, 45, 100},
        {"layer manager",
         [](Editor& ed) {
             for (int i = 0; i < 60; ++i) ed.doc.ensureLayer(numbered("C", i), 1);
             ed.openLayerManager();
         },
         {600, 400},
         top,
         72,
         -1},
        {"list popup",
         [&items](Editor& ed) {
             ed.openListPopup(
                 400, 300, 200, items, [](Editor&, int32_t) {}, 0);
         },
         {450, 350},
         top,
         52,
         -1},
        {"context menu: no scroll", [](Editor& ed) { ed.openContextMenu(400, 300); }, {420, 320}, top, 0, 0},
        // The ribbon fits this window: the frame takes the scroll back to its start.
        {"ribbon body", [](Editor&) {}, {300, 100}, [](Editor& ed) { return ed.layout.ribbonScroll; }, 80, 0},
        {"command-line history", [](Editor&) {}, {600, 720}, [](Editor& ed) { return double(ed.historyScroll); }, 0, 0},
    };
    for (const Case& c : cases) {
        auto ed = wheelEditor();
        c.open(*ed);
        FreshPainter first;
        ed->paint(first);
        const double before = c.value(*ed);
        ed->mouseWheel(-1, c.at.x, c.at.y);
        EXPECT_DOUBLE_EQ(c.value(*ed) - before, c.oneNotch) << c.what;
        ed->mouseWheel(2, c.at.x, c.at.y);
        EXPECT_GE(c.value(*ed), 0) << c.what << ": never above the first row";
        for (int i = 0; i < 100; ++i) ed->mouseWheel(-1, c.at.x, c.at.y);
        FreshPainter later;
        ed->paint(later);
        if (c.manyNotches >= 0) EXPECT_DOUBLE_EQ(c.value(*ed), c.manyNotches) << c.what;
        else EXPECT_GT(c.value(*ed), 0) << c.what << ": held at its end by the frame";
        resetProcessState();
    }
}

// The history scrolls two lines a notch towards older lines; the side panels 48 pixels within
// their limits; elsewhere the wheel zooms.
TEST(Wheel, HistoryPanelsAndTheDrawing) {
    auto ed = wheelEditor();
    FreshPainter p;
    ed->paint(p);
    const Box area = ed->drawingArea();
    const double lineY = ed->windowHeight - ed->layout.bottomBandHeight + 20;
    ed->mouseWheel(1, (area.xmin + area.xmax) / 2, lineY);
    EXPECT_EQ(ed->historyScroll, 2);
    ed->mouseWheel(-3, (area.xmin + area.xmax) / 2, lineY);
    EXPECT_EQ(ed->historyScroll, 0);

    ed->layout.rightPanelScrollLimit = 100;
    ed->mouseWheel(-1, 1100, 400);
    EXPECT_DOUBLE_EQ(ed->layout.rightPanelScroll, 48);
    ed->mouseWheel(-5, 1100, 400);
    EXPECT_DOUBLE_EQ(ed->layout.rightPanelScroll, 100);
    ed->layout.leftPanelScrollLimit = 30;
    ed->mouseWheel(-1, 100, 400);
    EXPECT_DOUBLE_EQ(ed->layout.leftPanelScroll, 30);

    const double scale = ed->viewScale;
    ed->mouseWheel(1, (area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2);
    EXPECT_DOUBLE_EQ(ed->viewScale, scale * 1.2);
    resetProcessState();
}

// Notches turned back bring the view to the scale and centre they left to the bit, whatever they
// were (and so to the images kept of it); the point under the cursor stays there all the while.
TEST(Wheel, NotchesTurnedBackComeToTheSameView) {
    auto ed = wheelEditor();
    FreshPainter p;
    ed->paint(p);
    const Box area = ed->drawingArea();
    const Vec2 at{area.xmin + 0.3 * (area.xmax - area.xmin), area.ymin + 0.6 * (area.ymax - area.ymin)};
    for (const double start : {0.6131, 5.0, 1.7e-3, 247.3}) {
        ed->viewScale = start;
        const Vec2 centre = ed->viewCenter, under = ed->screenToWorld(at);
        for (const double notches : {1.0, 1.0, 0.5, -2.5, -1.0, 1.0}) {
            ed->mouseWheel(notches, at.x, at.y);
            const Vec2 now = ed->screenToWorld(at);
            EXPECT_NEAR(now.x, under.x, 1e-9 * std::max(1.0, std::fabs(under.x))) << start;
            EXPECT_NEAR(now.y, under.y, 1e-9 * std::max(1.0, std::fabs(under.y))) << start;
        }
        EXPECT_EQ(ed->viewScale, start) << "back to " << start;
        EXPECT_EQ(ed->viewCenter, centre) << start;
        ed->mouseWheel(1, at.x, at.y);
        EXPECT_DOUBLE_EQ(ed->viewScale, start * 1.2);
        ed->mouseWheel(-1, at.x, at.y);
        EXPECT_EQ(ed->viewScale, start);
        EXPECT_EQ(ed->viewCenter, centre);
        // With the cursor elsewhere a notch counts from the view it finds.
        ed->mouseWheel(1, at.x + 40, at.y);
        EXPECT_DOUBLE_EQ(ed->viewScale, start * 1.2);
        ed->mouseWheel(-1, at.x, at.y);
        EXPECT_DOUBLE_EQ(ed->viewScale, start);
        ed->viewScale = start;
        ed->viewCenter = centre;
    }
    resetProcessState();
}

// The settings dialog reaches its last rows, and no chevron covers the last one.
TEST(Wheel, SettingsDialogReachesItsLastRow) {
    auto ed = wheelEditor();
    ed->windowHeight = 600;
    ed->fitCommandRows();
    ed->openSettings(4);
    FreshPainter first;
    ed->paint(first);
    Dialog& d = *ed->dialogs.back();
    for (int i = 0; i < 200; ++i) ed->mouseWheel(-1, d.x + d.width / 2, d.y + d.height / 2);
    FreshPainter p;
    ed->paint(p);
    // The last field of the tab is the last "dlg:f:" region, and lies wholly above the buttons.
    const HitRegion* last = nullptr;
    for (const HitRegion& h : ed->hitRegions)
        if (h.action.rfind("dlg:f:", 0) == 0 || h.action.rfind("dlg:dd:", 0) == 0 || h.action.rfind("dlg:ch:", 0) == 0)
            last = &h;
    ASSERT_NE(last, nullptr);
    size_t lastOfTab = 0;
    for (size_t i = 0; i < d.fields.size(); ++i)
        if (d.fields[i].tab == d.currentTab) lastOfTab = i;
    const std::string action = last->action;
    EXPECT_NE(action.find(numbered(":", int(lastOfTab))), std::string::npos) << action;
    EXPECT_LE(last->y + last->h, d.y + d.height - 64 + 0.5);
    // No chevron: a three-point open polyline in the secondary text colour under the last row.
    for (const RecPainter::Op& op : p.ops()) {
        if (op.kind != RecPainter::kPolyline || op.points.size() != 3 || op.flag) continue;
        EXPECT_FALSE(op.points[1].y > last->y && op.points[1].y < last->y + last->h + 12 &&
                     std::abs(op.points[1].x - (d.x + 200 + (d.width - 200) / 2)) < 1)
            << "a chevron over the last row";
    }
    resetProcessState();
}

} // namespace
} // namespace kz::test
