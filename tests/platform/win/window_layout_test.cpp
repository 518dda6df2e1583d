#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/ui/shell/screen_memo.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "screen_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace kz::test {
namespace {

double overlap(const Box& a, const Box& b) {
    const double w = std::min(a.xmax, b.xmax) - std::max(a.xmin, b.xmin);
    const double h = std::min(a.ymax, b.ymax) - std::max(a.ymin, b.ymin);
    return w > 0 && h > 0 ? w * h : 0;
}

double areaOf(const Box& b) { return (b.xmax - b.xmin) * (b.ymax - b.ymin); }

class WindowLayout : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) rig_ = std::make_unique<D2DRig>();
        else rig_ = std::make_unique<GdipRig>();
        const std::string why = rig_->unavailable();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    void TearDown() override { resetProcessState(); }
    std::unique_ptr<ScreenRig> rig_;
};

// Drawn by the real screen painter with the interface font at four window sizes down to
// 1024 x 600 (and a narrow 800): the drawing area and the five panels tile the window without
// gaps or overlaps, the bands keep their heights, and the status bar's position read-out keeps
// both coordinates whole.
TEST_P(WindowLayout, PanelsTileTheWindowAtEverySize) {
    struct Size {
        int w, h;
    } sizes[] = {{1600, 1000}, {1280, 800}, {1024, 600}, {800, 600}};
    for (const Size& s : sizes) {
        Editor ed;
        ed.windowWidth = s.w;
        ed.windowHeight = s.h;
        ed.startScreen->dismissed = true;
        ed.coordDec = 3;
        ed.fitCommandRows();
        ed.cursorScreen = {10, 10};
        ed.cursorPoint = {512345.678, 7412345.678};
        double readout = 0;
        rig_->resize(s.w, s.h);
        ASSERT_TRUE(rig_->frame([&](Painter& p) {
            ed.paint(p);
            readout = p.textWidth("E 512345,678   N 7412345,678", 11.5);
        }));
        const ScreenMemo& memo = screenMemo(ed);
        const Box window{0, 0, double(s.w), double(s.h)};
        std::vector<Box> parts(memo.panelRect.begin(), memo.panelRect.end());
        parts.push_back(ed.drawingArea());
        double sum = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Box& b = parts[i];
            EXPECT_TRUE(b.xmin >= 0 && b.ymin >= 0 && b.xmax <= s.w && b.ymax <= s.h) << s.w << "x" << s.h << " " << i;
            sum += areaOf(b);
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_EQ(overlap(b, parts[j]), 0) << s.w << "x" << s.h << " " << i << " " << j;
        }
        EXPECT_DOUBLE_EQ(sum, areaOf(window)) << s.w << "x" << s.h;
        // Status bar along the bottom, top band along the top, the command line under the drawing.
        EXPECT_EQ(memo.panelRect[4], (Box{0, s.h - ed.layout.statusBarHeight, double(s.w), double(s.h)}));
        EXPECT_EQ(memo.panelRect[2], (Box{0, 0, double(s.w), ed.layout.topBandHeight}));
        const Box area = ed.drawingArea();
        EXPECT_DOUBLE_EQ(memo.panelRect[3].ymin, area.ymax);
        EXPECT_GE(area.ymax - area.ymin, 140) << s.w << "x" << s.h;
        EXPECT_GE(memo.panelRect[3].ymax - memo.panelRect[3].ymin, ed.cmdFont + 4.5 + 39 - 0.5);
        // The read-out ends 20 pixels before the layer box: both coordinates fit.
        EXPECT_GE(ed.layout.layerBoxX - 20, readout) << s.w << "x" << s.h << " layer box at " << ed.layout.layerBoxX;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPainters, WindowLayout, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Direct2D" : "GdiPlus"; });

} // namespace
} // namespace kz::test
