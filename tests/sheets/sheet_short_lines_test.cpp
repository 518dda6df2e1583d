// Lines of a sheet view too short on the screen to show their order reach a screen painter by
// pen in one call each run, as in the model view; output gets every line on its own. Both draw
// the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/sheets/draw/sheet_draw.h"

namespace {

// Records as RecPainter does (a segments call as its lines) and counts the segments calls and
// the lines they carry.
class SegmentsCounter : public kz::RecPainter {
public:
    explicit SegmentsCounter(kz::Painter& measure) : RecPainter(measure) {}
    void segments(const std::vector<kz::Vec2>& ends) override {
        ++calls;
        lines += ends.size() / 2;
        RecPainter::segments(ends);
    }
    int calls = 0;
    size_t lines = 0;
};

class SheetShortLines : public ::testing::Test {
protected:
    void SetUp() override {
        kz::resetProcessState();
        ed = std::make_unique<kz::Editor>();
        ed->panel = false;
        ed->rightPanel = false;
        ed->windowWidth = 1200;
        ed->windowHeight = 900;
        ed->doc.ensureLayer("A", 1);
        ed->doc.ensureLayer("B", 3);
        // 400 lines of 1.5 x 0.9 m at 1:1000, 1.5 pixels on paper drawn at a pixel per mm: above
        // the screen's culling, under the short-line size. Two layers; one line of 100 m amid them.
        for (int i = 0; i < 400; ++i) {
            kz::Entity e = kz::makeEntity(kz::EntLine, i % 2 ? "B" : "A");
            const double x = 10 + 3.0 * (i % 40), y = 30 + 3.0 * (i / 40);
            e.vertices = {{x, y, 0}, {x + 1.5, y + 0.9, 0}};
            ed->doc.addEntity(e);
            if (i == 199) {
                kz::Entity longLine = kz::makeEntity(kz::EntLine, "A");
                longLine.vertices = {{0, 0, 0}, {100, 100, 0}};
                ed->doc.addEntity(longLine);
            }
        }
        sheet.scale = 1000;
        sheet.mainCenter = {60, 60};
        sheet.northArrow = false;
        sheet.graphicScale = false;
    }
    void TearDown() override {
        ed.reset();
        kz::resetProcessState();
    }
    // The sheet's lines, each as its two ends and pen, in a sorted list.
    static std::vector<std::tuple<double, double, double, double, uint32_t>> lines(const SegmentsCounter& p) {
        std::vector<std::tuple<double, double, double, double, uint32_t>> out;
        uint32_t pen = 0;
        for (const kz::RecPainter::Op& op : p.ops()) {
            if (op.kind == kz::RecPainter::kSetPen) pen = op.color;
            if (op.kind == kz::RecPainter::kLine) out.emplace_back(op.a, op.b, op.c, op.d, pen);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    kz::NullPainter measure{0.5};
    std::unique_ptr<kz::Editor> ed;
    kz::Sheet sheet;
};

TEST_F(SheetShortLines, ScreenGathersThemByPenAndOutputDrawsEachLine) {
    SegmentsCounter screen(measure), output(measure);
    ed->drawSheet(screen, sheet, {5, 5}, 1, false);
    ed->drawSheet(output, sheet, {5, 5}, 1, true);
    // Two runs (before and after the long line), two pens in each.
    EXPECT_EQ(screen.calls, 4);
    EXPECT_EQ(screen.lines, 400u);
    EXPECT_EQ(output.calls, 0);
    const auto shown = lines(screen), printed = lines(output);
    EXPECT_EQ(shown, printed);
    EXPECT_GE(shown.size(), 401u);
}

} // namespace
