// A surface's elevation colours in a sheet view: one image on the screen, the same pixels as the
// model view's image of the same window; triangles in output (PDF pages, previews, figures).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/sheets/draw/sheet_draw.h"
#include "core/sheets/style/plot_style.h"

namespace {

using Op = kz::RecPainter::Op;

constexpr int kSide = 21; // vertices per side: 800 triangles

// The A3 sheet's main plan lies at 25..413 x 7..290 mm; drawn at 1 unit per mm from (5, 93) it
// covers 30..418 x 100..383, which is the drawing area of the window below.
constexpr kz::Vec2 kOrigin{5, 93};

class SheetSurfaceImage : public ::testing::Test {
protected:
    void SetUp() override {
        kz::resetProcessState();
        ed = std::make_unique<kz::Editor>();
        ed->panel = false;
        ed->rightPanel = false;
        ed->layout.topBandHeight = 100;
        ed->layout.bottomBandHeight = 100;
        ed->windowWidth = 418 + 30;
        ed->windowHeight = 383 + 100;
        kz::Surface s;
        s.id = ed->doc.nextId++;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                s.vertices.push_back({20.0 * x, 15.0 * y, 700 + 0.1 * x * x + 0.3 * y});
        for (int y = 0; y + 1 < kSide; ++y)
            for (int x = 0; x + 1 < kSide; ++x) {
                const int32_t a = y * kSide + x, b = a + 1, c = a + kSide + 1, d = a + kSide;
                s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
            }
        s.showContours = false;
        s.showBorder = false;
        s.showTriangles = false;
        ed->doc.surfaces.push_back(std::move(s));
        kz::SurfaceStyle& style = *ed->doc.findSurfaceStyle("Padrao");
        style.reliefShading = 1;
        style.elevationMapOpacity = 1;
        sheet.scale = 1000; // one unit per metre at one unit per mm
        sheet.mainCenter = {200, 150};
        sheet.northArrow = false;
        sheet.graphicScale = false;
    }
    void TearDown() override {
        ed.reset();
        kz::resetProcessState();
    }
    std::vector<Op> drawSheet(bool output, kz::Vec2 origin = kOrigin) {
        kz::RecPainter rec(measure);
        ed->drawSheet(rec, sheet, origin, 1, output);
        return rec.ops();
    }
    // The model view's image of the drawing area, centred on `centre` at one unit per metre.
    Op modelImage(kz::Vec2 centre, double rotation) {
        ed->viewCenter = centre;
        ed->viewScale = 1;
        ed->planRotation = rotation;
        kz::RecPainter rec(measure);
        ed->drawSurfaceRaster(rec, ed->doc.surfaces[0], 0);
        ed->planRotation = 0;
        return rec.ops().size() == 1 ? rec.ops()[0] : Op{};
    }
    static std::vector<Op> ofKind(const std::vector<Op>& ops, int32_t kind) {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == kind) out.push_back(op);
        return out;
    }
    kz::NullPainter measure{0.5};
    std::unique_ptr<kz::Editor> ed;
    kz::Sheet sheet;
};

// Image pixels are 0xAARRGGBB, the plot colour rules take 0xAABBGGRR.
uint32_t swapped(uint32_t c) { return (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16; }

TEST_F(SheetSurfaceImage, OnScreenOneImageWithTheModelViewsPixels) {
    struct Case {
        const char* what;
        bool mainPlan;
        double rotation;
        int32_t plotStyle;
    } cases[] = {
        {"main plan", true, 0, 0},
        {"turned view", false, 0.3, 0},
        {"grey plot style", true, 0, 2},
        {"NBR colour plot style", true, 0, 4},
    };
    for (const Case& c : cases) {
        sheet.mainPlan = c.mainPlan;
        sheet.plotStyle = c.plotStyle;
        sheet.views.clear();
        if (!c.mainPlan) {
            // 25..413 x 7..290 mm as well, so that it fills the same drawing area.
            kz::SheetView v;
            v.x = 25;
            v.y = 7;
            v.width = 388;
            v.height = 283;
            v.decorated = false;
            v.scale = 1000;
            v.center = {200, 150};
            v.rotation = c.rotation;
            sheet.views.push_back(v);
        }
        const std::vector<Op> ops = drawSheet(false);
        const std::vector<Op> images = ofKind(ops, kz::RecPainter::kImage);
        ASSERT_EQ(images.size(), 1u) << c.what;
        size_t triangles = 0;
        for (const Op& op : ofKind(ops, kz::RecPainter::kFillPolygon)) triangles += op.points.size() == 3;
        EXPECT_LT(triangles, 10u) << c.what; // the paper's own marks at most, never the surface's

        const Op& sheetImage = images[0];
        const Op model = modelImage({200, 150}, c.rotation);
        ASSERT_EQ(model.kind, kz::RecPainter::kImage) << c.what;
        EXPECT_EQ(sheetImage.pixelWidth, 388) << c.what;
        EXPECT_EQ(sheetImage.pixelHeight, 283) << c.what;
        EXPECT_EQ(sheetImage.a, 30) << c.what;
        EXPECT_EQ(sheetImage.b, 100) << c.what;
        ASSERT_EQ(sheetImage.pixelWidth, model.pixelWidth) << c.what;
        ASSERT_EQ(sheetImage.pixelHeight, model.pixelHeight) << c.what;
        const std::vector<uint32_t>& got = *sheetImage.pixels;
        const std::vector<uint32_t>& want = *model.pixels;
        const int32_t mode = c.plotStyle + 1;
        size_t differ = 0, coloured = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            const uint32_t w = want[i] >> 24 == 0 ? want[i] : swapped(kz::plotSurfaceColor(mode, swapped(want[i])));
            differ += got[i] != w;
            coloured += got[i] != 0;
        }
        EXPECT_EQ(differ, 0u) << c.what;
        EXPECT_GT(coloured, want.size() / 2) << c.what;
    }
}

TEST_F(SheetSurfaceImage, TheImageCoversOnlyWhatTheDrawingAreaShows) {
    const std::vector<Op> whole = ofKind(drawSheet(false), kz::RecPainter::kImage);
    // 100 units further left: the plan's left 100 columns lie left of the drawing area.
    const std::vector<Op> part = ofKind(drawSheet(false, {kOrigin.x - 100, kOrigin.y}), kz::RecPainter::kImage);
    ASSERT_EQ(whole.size(), 1u);
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].a, 30);
    EXPECT_EQ(part[0].pixelWidth, 288);
    EXPECT_EQ(part[0].pixelHeight, 283);
    size_t differ = 0;
    for (int y = 0; y < 283; ++y)
        for (int x = 0; x < 288; ++x)
            differ += (*part[0].pixels)[size_t(y * 288 + x)] != (*whole[0].pixels)[size_t(y * 388 + x + 100)];
    EXPECT_EQ(differ, 0u);
    // Wholly outside: nothing of the surface is drawn at all.
    const std::vector<Op> gone = drawSheet(false, {kOrigin.x - 1000, kOrigin.y});
    EXPECT_TRUE(ofKind(gone, kz::RecPainter::kImage).empty());
    for (const Op& op : ofKind(gone, kz::RecPainter::kFillPolygon)) EXPECT_NE(op.points.size(), 3u);
}

TEST_F(SheetSurfaceImage, OutputKeepsTheTriangles) {
    for (int32_t style : {0, 2}) {
        sheet.plotStyle = style;
        ed->paperSpace.plotStyleOverride = style + 1;
        const std::vector<Op> ops = drawSheet(true);
        EXPECT_TRUE(ofKind(ops, kz::RecPainter::kImage).empty()) << style;
        size_t triangles = 0;
        for (const Op& op : ofKind(ops, kz::RecPainter::kFillPolygon)) triangles += op.points.size() == 3;
        EXPECT_GE(triangles, size_t(2 * (kSide - 1) * (kSide - 1))) << style;
    }
    // And the screen's state of the view is gone once the sheet is drawn.
    drawSheet(false);
    EXPECT_FALSE(ed->paperSpace.viewImages);
    EXPECT_FALSE(ed->viewAnchored);
}

} // namespace
