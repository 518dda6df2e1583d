// The plot window's preview stands its caption on a band of its own above the page: the caption
// was written at the panel's top left over the page centred in the whole panel. Where a call can
// leave pixels is what recordedExtents says of it, as the screen's patching measures it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/paint/null_painter.h"
#include "core/paint/recorded_extents.h"
#include "core/paint/recording_painter.h"
#include "core/sheets/plot/plot_dialog.h"
#include "support/editor_session.h"

namespace {

using Op = kz::RecPainter::Op;

class PlotPreview : public kztest::EditorSession {
protected:
    kz::NullPainter measure{0.55};
    // The one sheet of the drawing named so, at 1:500, and PLOTAR's dialog opened on it.
    void plotSheetNamed(const std::string& name) {
        kz::Sheet s;
        s.name = name;
        s.scale = 500;
        ed->doc.sheets = {s};
        ed->dialogs.clear();
        ed->openPlotDialog();
        ASSERT_FALSE(ed->dialogs.empty());
    }
};

// The recorded panel: the box of its caption (its one text) and the box of everything the page
// draws (every call after the panel's own background, the caption left out).
struct PanelBoxes {
    std::string caption;
    kz::Box captionBox, page;
};

PanelBoxes boxesOf(const kz::RecPainter& rec, kz::Painter& measure) {
    std::vector<kz::Box> boxes;
    recordedExtents(rec.ops(), measure, boxes);
    PanelBoxes out;
    for (size_t i = 1; i < rec.ops().size(); ++i) {
        const Op& op = rec.ops()[i];
        if (!kz::RecPainter::drawsPixels(op.kind) || !boxes[i].valid()) continue;
        if (op.kind == kz::RecPainter::kText && out.caption.empty()) {
            out.caption = op.text;
            out.captionBox = boxes[i];
        } else {
            out.page.add(boxes[i]);
        }
    }
    return out;
}

bool overlap(const kz::Box& a, const kz::Box& b) {
    return a.valid() && b.valid() && a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

// Landscape and portrait, A0 to A4, narrow and wide panels: the caption's box and the page's
// never overlap and both stay in the panel; a caption wider than the panel is cut, never inside a
// character, and ends in kCutMark; so is the first frame's word while the preview is on its way.
TEST_F(PlotPreview, TheCaptionStandsAboveThePageAndFitsThePanel) {
    const std::string longName = "Planta de situação do loteamento São José da Boa Vista, gleba 12, matrícula 4.521";
    for (const std::string& name : {std::string("Planta"), longName}) {
        plotSheetNamed(name);
        if (HasFatalFailure()) return;
        kz::Dialog& d = *ed->dialogs.back();
        ASSERT_TRUE(d.panel);
        kz::RecPainter first(measure);
        d.panel(*ed, first, d, 0, 0, 180, 248, false);
        const PanelBoxes waiting = boxesOf(first, measure);
        EXPECT_LE(waiting.captionBox.xmax, 180) << waiting.caption;
        EXPECT_TRUE(waiting.caption.ends_with(kz::kCutMark)) << waiting.caption;
        EXPECT_EQ(kz::ensureUtf8(waiting.caption), waiting.caption);
        for (const char* paper : {"A0", "A1", "A2", "A3", "A4"})
            for (const char* orientation : {"Paisagem", "Retrato"})
                for (const kz::Vec2 panel : {kz::Vec2{680, 248}, kz::Vec2{1200, 248}, kz::Vec2{260, 248},
                                             kz::Vec2{900, 120}, kz::Vec2{300, 600}}) {
                    SCOPED_TRACE(name + " " + paper + " " + orientation + " " + std::to_string(int(panel.x)) + "x" +
                                 std::to_string(int(panel.y)));
                    d.fields[3].value = paper;
                    d.fields[4].value = orientation;
                    const double x = 30, y = 40;
                    kz::RecPainter rec(measure);
                    d.panel(*ed, rec, d, x, y, panel.x, panel.y, false);
                    const PanelBoxes b = boxesOf(rec, measure);
                    ASSERT_FALSE(b.caption.empty());
                    ASSERT_TRUE(b.page.valid());
                    EXPECT_FALSE(overlap(b.captionBox, b.page)) << "caption " << b.captionBox.ymin << ".."
                                                                << b.captionBox.ymax << ", page from " << b.page.ymin;
                    EXPECT_GE(b.captionBox.xmin, x);
                    EXPECT_LE(b.captionBox.xmax, x + panel.x) << b.caption;
                    EXPECT_GE(b.page.ymin, y);
                    EXPECT_LE(b.page.ymax, y + panel.y);
                    EXPECT_EQ(kz::ensureUtf8(b.caption), b.caption);
                    const bool cut = b.caption.rfind(name, 0) != 0;
                    EXPECT_EQ(cut, b.caption.ends_with(kz::kCutMark)) << b.caption;
                    if (name.size() < 10) {
                        EXPECT_FALSE(cut) << b.caption;
                    }
                }
    }
}

// The names next to those: none at all, 300 accented characters; panels narrower or lower than
// the caption's band, where no page fits: the caption stays within the panel's width, valid
// UTF-8, and no page is drawn over it.
TEST_F(PlotPreview, EmptyAndLongNamesInPanelsTooSmall) {
    std::string accented;
    for (int i = 0; i < 75; ++i) accented += "ção "; // 300 characters
    for (const std::string& name : {std::string(), accented}) {
        plotSheetNamed(name);
        if (HasFatalFailure()) return;
        kz::Dialog& d = *ed->dialogs.back();
        kz::RecPainter first(measure);
        d.panel(*ed, first, d, 0, 0, 680, 248, false);
        for (const kz::Vec2 panel : {kz::Vec2{680, 248}, kz::Vec2{60, 248}, kz::Vec2{680, 20}, kz::Vec2{40, 30}}) {
            SCOPED_TRACE(std::to_string(name.size()) + " bytes, " + std::to_string(int(panel.x)) + "x" +
                         std::to_string(int(panel.y)));
            const double x = 30, y = 40;
            kz::RecPainter rec(measure);
            d.panel(*ed, rec, d, x, y, panel.x, panel.y, false);
            const PanelBoxes b = boxesOf(rec, measure);
            ASSERT_FALSE(b.caption.empty());
            EXPECT_EQ(kz::ensureUtf8(b.caption), b.caption);
            EXPECT_LE(b.captionBox.xmax, x + panel.x) << b.caption;
            EXPECT_FALSE(overlap(b.captionBox, b.page));
            if (b.page.valid()) {
                EXPECT_LE(b.page.ymax, y + panel.y);
            }
        }
    }
}

} // namespace
