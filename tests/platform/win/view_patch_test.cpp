// After an edit the main window draws the model view again only where the edit changed what it
// shows: the kept image of the view is patched in the boxes of the drawing calls that changed.
// Every frame after an edit must equal, pixel for pixel, the frame a painter that never drew
// anything makes of the same editor, with GDI+ and with Direct2D.
#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/tables/insert_table.h"
#include "core/ui/shell/screen_memo.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "screen_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

constexpr int kWidth = 900, kHeight = 640;

// Lines, texts, a circle, a thick polyline, a solid hatch, COGO points and a table of them, in
// view: what an edit under a table of points draws among.
void fillScene(Editor& ed) {
    Document& doc = ed.doc;
    doc.ensureLayer("A", 1);
    doc.ensureLayer("B", 5);
    for (int i = 0; i < 30; ++i) {
        Entity e = makeEntity(EntLine, i % 2 ? "A" : "B");
        e.vertices = {{double(i) * 4, 0, 0}, {double(i) * 4 + 30, 40 + double(i % 7), 0}};
        doc.addEntity(e);
    }
    for (int i = 0; i < 6; ++i) {
        Entity t = makeEntity(EntText, "A");
        t.vertices = {{10, 60 + double(i) * 6, 0}};
        t.text = "Texto " + std::to_string(i);
        t.height = 3;
        t.rotation = i == 5 ? 0.4 : 0;
        doc.addEntity(t);
    }
    Entity c = makeEntity(EntCircle, "B");
    c.vertices = {{90, 70, 0}};
    c.radius = 12;
    doc.addEntity(c);
    Entity pl = makeEntity(EntPolyline, "A");
    pl.vertices = {{60, 5, 0}, {80, 25, 0}, {100, 10, 0}, {120, 30, 0}};
    pl.lineweight = 100;
    doc.addEntity(pl);
    Entity h = makeEntity(EntHatch, "B");
    h.text = "SOLID";
    h.loops = {{{110, 40}, {140, 40}, {140, 55}, {110, 55}}};
    doc.addEntity(h);
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 12; ++i) {
        doc.points.push_back({i, 20 + i * 7.5, 100 + (i % 4) * 6.0, 700.0 + i, i % 3 ? "TN" : "MURO", 0});
        rows.push_back({std::to_string(i), std::to_string(20 + i * 7.5)});
    }
    insertTable(ed, {150, 110}, "TABELA DE PONTOS", {"Ponto", "E (m)"}, rows, {7, 13}, 1.5, "TABELAS");
    doc.assignIds();
}

std::vector<uint32_t> pixels(ScreenRig& rig) {
    std::vector<uint32_t> out;
    out.reserve(size_t(kWidth) * size_t(kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) out.push_back(rig.rgb(x, y));
    return out;
}

// Pixels that differ; the first of them is named.
size_t countDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t differ = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i] && differ++ == 0)
            ADD_FAILURE() << "first at x " << (i % size_t(kWidth)) << " y " << (i / size_t(kWidth)) << ": " << std::hex
                          << a[i] << " against " << b[i];
    return differ;
}

std::unique_ptr<ScreenRig> makeRig(bool direct2d) {
    if (direct2d) return std::make_unique<D2DRig>();
    auto gdip = std::make_unique<GdipRig>();
    gdip->keepFrames = true; // as the main window: a frame draws again only what changed
    return gdip;
}

Input point(Vec2 p) { return Input{kInputPoint, p, {}, 0, false}; }

int32_t entityWithText(const Editor& ed, const std::string& text) {
    for (const Entity& e : static_cast<const Document&>(ed.doc).entities)
        if (e.type == EntText && e.text == text) return e.id;
    return 0;
}

class ViewPatch : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { resetProcessState(); }
};

TEST_P(ViewPatch, EveryFrameAfterAnEditEqualsTheFrameDrawnAfresh) {
    {
        auto probe = makeRig(GetParam());
        const std::string why = probe->unavailable();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    const bool gdip = !GetParam();
    Editor ed;
    ed.windowWidth = kWidth;
    ed.windowHeight = kHeight;
    ed.startScreen->dismissed = true;
    ed.fitCommandRows();
    ed.cursorScreen = {5, 5};
    fillScene(ed);
    ed.zoomExtents();
    auto rig = makeRig(GetParam());
    ASSERT_TRUE(rig->unavailable().empty());
    rig->resize(kWidth, kHeight);
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(rig->frame([&](Painter& p) { ed.paint(p); }));
    const Box area = ed.drawingArea();
    const double areaPixels = (area.xmax - area.xmin) * (area.ymax - area.ymin);

    struct Step {
        const char* what;
        std::function<void()> edit;
        bool small; // the frame draws again a small part of the view, not all of it
    };
    const Step steps[] = {
        {"a cell of the table written again",
         [&] {
             Entity* cell = ed.doc.findEntity(entityWithText(ed, "27.500000"));
             ASSERT_NE(cell, nullptr);
             ed.pushUndo();
             cell->text = "27.750";
             ed.markChanged();
         },
         true},
        {"a point moved by MOVER",
         [&] {
             ed.selection = {ed.doc.points[4].id};
             ed.runCommand("MOVER");
             ed.deliverInput(point({0, 0}));
             ed.deliverInput(point({0.25, 0}));
         },
         false},
        {"a line drawn",
         [&] {
             ed.selection.clear();
             ed.runCommand("LINHA");
             ed.deliverInput(point({5, 90}));
             ed.deliverInput(point({40, 95}));
             ed.keyDown(Key::Enter);
         },
         true},
        {"the line undone", [&] { ed.runCommand("U"); }, true},
        {"the line redone", [&] { ed.runCommand("REFAZER"); }, true},
        {"a text erased",
         [&] {
             ed.selection = {entityWithText(ed, "Texto 2")};
             ed.runCommand("APAGAR");
         },
         true},
        {"the circle selected",
         [&] {
             for (const Entity& e : static_cast<const Document&>(ed.doc).entities)
                 if (e.type == EntCircle) ed.selection = {e.id};
         },
         true},
        {"a step that changes nothing drawn", [&] { ed.pushUndo(); }, true},
        {"the colour of a layer",
         [&] {
             ed.pushUndo();
             ed.doc.findLayer("A")->color = 3;
             ed.markChanged();
         },
         false},
        {"everything undone back to the first edit",
         [&] {
             for (int k = 0; k < 6; ++k) ed.runCommand("U");
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        ASSERT_TRUE(rig->frame([&](Painter& p) { ed.paint(p); }));
        const ScreenMemo& memo = screenMemo(ed);
        const bool patched = !memo.viewDrawnWhole;
        double patchedPixels = 0;
        for (const Box& r : memo.viewPatched) patchedPixels += (r.xmax - r.xmin) * (r.ymax - r.ymin);
        // The pixels of the view the frame drew on the window.
        double viewDrawn = 0;
        if (gdip)
            for (const screen::PixelRect& d : static_cast<GdipRig&>(*rig).screen().drawn) {
                const double w = std::min(double(d.right), area.xmax) - std::max(double(d.left), area.xmin);
                const double h = std::min(double(d.bottom), area.ymax) - std::max(double(d.top), area.ymin);
                if (w > 0 && h > 0) viewDrawn += w * h;
            }
        const std::vector<uint32_t> edited = pixels(*rig);

        auto fresh = makeRig(GetParam());
        ASSERT_TRUE(fresh->unavailable().empty());
        fresh->resize(kWidth, kHeight);
        ASSERT_TRUE(fresh->frame([&](Painter& p) { ed.paint(p); }));
        EXPECT_EQ(countDiffering(edited, pixels(*fresh)), 0u);
        if (step.small) {
            EXPECT_TRUE(patched);
            EXPECT_LT(patchedPixels, 0.2 * areaPixels);
            // Of the view, the window is drawn again where the view and the marks over it changed.
            if (gdip) {
                EXPECT_LT(viewDrawn, 0.25 * areaPixels);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ViewPatch, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& engine) {
                             return std::string(engine.param ? "Direct2D" : "GdiPlus");
                         });

} // namespace
} // namespace kz::test
