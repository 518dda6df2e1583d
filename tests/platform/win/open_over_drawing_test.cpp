#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/io/native/kzd_disk.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "platform/win/text_convert.h"
#include "screen_rig.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// columns x rows short lines `step` metres apart from (x0, y0), on ten layers: at the extents
// most of them are shorter on the screen than two pixels.
void fillGrid(Document& doc, int columns, int rows, double x0, double y0, double step) {
    const char* const layers[10] = {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"};
    for (int l = 0; l < 10; ++l) doc.ensureLayer(layers[l], 1 + l);
    for (int i = 0; i < columns * rows; ++i) {
        Entity e = makeEntity(EntLine, layers[i % 10]);
        const double x = x0 + double(i % columns) * step, y = y0 + double(i / columns) * step;
        e.vertices = {{x, y, 0}, {x + step * 0.8, y + step * 0.5, 0}};
        e.id = doc.nextId++;
        doc.pushEntity(std::move(e));
    }
}

std::string saveGrid(const TempFolder& folder, const wchar_t* name, int columns, int rows, double x0, double y0,
                     double step) {
    Document doc;
    fillGrid(doc, columns, rows, x0, y0, step);
    const std::string path = toUtf8(folder / name);
    std::string error;
    EXPECT_TRUE(saveKZD(doc, path, error)) << error;
    return path;
}

void prepare(Editor& ed, int width, int height) {
    ed.windowWidth = width;
    ed.windowHeight = height;
    ed.startScreen->dismissed = true;
    ed.fitCommandRows();
    ed.cursorScreen = {5, 5};
}

std::vector<uint32_t> pixels(ScreenRig& rig, int width, int height) {
    std::vector<uint32_t> out;
    out.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(rig.rgb(x, y));
    return out;
}

// Pixels that differ; the first of them is named.
size_t countDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
    size_t differ = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i] && differ++ == 0)
            ADD_FAILURE() << "first at x " << (i % size_t(width)) << " y " << (i / size_t(width)) << ": " << std::hex
                          << a[i] << " against " << b[i];
    return differ;
}

std::unique_ptr<ScreenRig> makeRig(bool direct2d) {
    if (direct2d) return std::make_unique<D2DRig>();
    auto gdip = std::make_unique<GdipRig>();
    gdip->keepFrames = true; // as the main window: the frame after the open draws only what changed
    return gdip;
}

class OpenOverDrawing : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { resetProcessState(); }
};

// A drawing opened over another one that the window shows: the frame after the open is, pixel
// for pixel, the frame a painter that never drew anything makes of the same editor. The drawing
// before is of the same size (its boxes then change in place) or smaller, at another place.
TEST_P(OpenOverDrawing, FrameAfterTheOpenEqualsTheFrameDrawnAfresh) {
    {
        auto probe = makeRig(GetParam());
        const std::string why = probe->unavailable();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    TempFolder folder;
    const std::string opened = saveGrid(folder, L"opened.kzd", 300, 300, 500000, 7400000, 3.0);
    struct Before {
        const wchar_t* name;
        int columns, rows;
        double x0, y0, step;
    } const cases[] = {
        {L"same_size.kzd", 300, 300, 400000, 7300000, 7.0},
        {L"smaller.kzd", 40, 25, 500400, 7400300, 5.0},
    };
    const int width = 900, height = 640;
    for (const Before& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        const std::string before = saveGrid(folder, c.name, c.columns, c.rows, c.x0, c.y0, c.step);
        Editor ed;
        prepare(ed, width, height);
        auto rig = makeRig(GetParam());
        ASSERT_TRUE(rig->unavailable().empty());
        rig->resize(width, height);
        ASSERT_TRUE(ed.openDrawing(before));
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(rig->frame([&](Painter& p) { ed.paint(p); }));
        ASSERT_TRUE(ed.openDrawing(opened));
        ASSERT_TRUE(rig->frame([&](Painter& p) { ed.paint(p); }));
        const std::vector<uint32_t> afterOpen = pixels(*rig, width, height);

        auto fresh = makeRig(GetParam());
        ASSERT_TRUE(fresh->unavailable().empty());
        fresh->resize(width, height);
        ASSERT_TRUE(fresh->frame([&](Painter& p) { ed.paint(p); }));
        const std::vector<uint32_t> afresh = pixels(*fresh, width, height);
        EXPECT_EQ(countDiffering(afterOpen, afresh, width), 0u) << "the painter that drew the drawing before";

        // An editor that never drew the drawing before keeps nothing of it either.
        Editor other;
        prepare(other, width, height);
        // It shows the first drawing once before the open, as a window does before anything can be
        // typed: what the frame showed (the view cube, say) steers where the open's zoom puts it.
        ASSERT_TRUE(other.openDrawing(before));
        auto shown = makeRig(GetParam());
        shown->resize(width, height);
        ASSERT_TRUE(shown->frame([&](Painter& p) { other.paint(p); }));
        ASSERT_TRUE(other.openDrawing(opened));
        auto third = makeRig(GetParam());
        third->resize(width, height);
        ASSERT_TRUE(third->frame([&](Painter& p) { other.paint(p); }));
        // Its command line holds other lines (the engine's name came at another time): the drawing
        // area is compared.
        const Box area = ed.drawingArea();
        const auto inArea = [&](const std::vector<uint32_t>& all) {
            std::vector<uint32_t> out;
            for (int y = int(area.ymin); y < int(area.ymax); ++y)
                for (int x = int(area.xmin); x < int(area.xmax); ++x)
                    out.push_back(all[size_t(y) * size_t(width) + size_t(x)]);
            return out;
        };
        EXPECT_EQ(other.drawingArea(), area);
        EXPECT_EQ(
            countDiffering(inArea(pixels(*third, width, height)), inArea(afresh), int(area.xmax) - int(area.xmin)), 0u)
            << "a fresh editor";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OpenOverDrawing, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& engine) {
                             return std::string(engine.param ? "Direct2D" : "GdiPlus");
                         });

} // namespace
} // namespace kz::test
