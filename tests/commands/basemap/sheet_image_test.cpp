#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/exchange/png/png_writer.h"
#include "core/geometry/base/vec.h"
#include "core/imagery/base_map_engine.h"
#include "core/paint/painter.h"
#include "support/temp_folder.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

struct SheetPainter : kz::Painter {
    void clear(uint32_t) override {}
    void setPen(uint32_t, double, bool) override {}
    void line(double, double, double, double) override {}
    void polyline(const std::vector<kz::Vec2>&, bool) override {}
    void fillRect(double x, double y, double w, double h, uint32_t c) override { rects.push_back({x, y, w, h, c}); }
    void fillPolygon(const std::vector<kz::Vec2>&, uint32_t) override {}
    void text(double x, double y, const std::string& t, double size, double, uint32_t) override {
        texts.push_back(t);
        sizes.push_back(size);
        textAt.push_back({x, y});
    }
    double textWidth(const std::string& t, double size) override { return double(t.size()) * size * 0.5; }
    bool image(const uint32_t* px, int w, int h, double x, double y, double dw, double dh) override {
        ++images;
        width = w;
        height = h;
        drawn = {x, y, dw, dh};
        pixels.assign(px, px + size_t(w) * h);
        return true;
    }
    struct Rect {
        double x, y, w, h;
        uint32_t colour;
    };
    std::vector<Rect> rects;
    std::vector<std::string> texts;
    std::vector<double> sizes;
    std::vector<kz::Vec2> textAt;
    int images = 0, width = 0, height = 0;
    Rect drawn{};
    std::vector<uint32_t> pixels;
};

class SheetImage : public CommandSession {
protected:
    void SetUp() override {
        CommandSession::SetUp();
        engine = std::make_shared<kz::BaseMapEngine>();
        ed->baseMaps.engine = engine;
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        // A 200 x 100 m picture at 1 m per pixel, left half red, right half blue, from (1000, 2100).
        std::vector<uint32_t> px(200 * 100);
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 200; ++c) px[size_t(r) * 200 + c] = c < 100 ? 0xFFFF0000u : 0xFF0000FFu;
        const std::vector<uint8_t> png = kz::encodePng(px.data(), 200, 100, false);
        path = folder / "situacao.png";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
        std::ofstream(folder.path() / "situacao.pgw") << "1\n0\n0\n-1\n1000.5\n2099.5\n";
        // The view shows the picture's centre (1100, 2050) at 1 device unit per metre.
        ed->viewAnchored = true;
        ed->viewAnchor = {50, 30};
        ed->viewCenter = {1100, 2050};
        ed->viewScale = 1;
    }
    TempFolder folder;
    std::string path;
    std::shared_ptr<kz::BaseMapEngine> engine;
};

TEST_F(SheetImage, RasterDensityOnScreenAndInPdf) {
    for (bool output : {false, true}) {
        SheetPainter p;
        ed->plotOrthophoto(p, kz::Box{0, 0, 100, 60}, path, output);
        ASSERT_EQ(p.images, 1) << output;
        EXPECT_EQ(p.width, output ? 200 : 100);
        EXPECT_EQ(p.height, output ? 120 : 60);
        EXPECT_DOUBLE_EQ(p.drawn.w, 100);
        EXPECT_DOUBLE_EQ(p.drawn.h, 60);
        // Left of the view's middle the picture is red, right of it blue; above and below it
        // (the picture is 100 m high, the view 60 m) everything is covered.
        const int w = p.width, h = p.height;
        EXPECT_EQ(p.pixels[size_t(h / 2) * w + w / 4], 0xFFFF0000u);
        EXPECT_EQ(p.pixels[size_t(h / 2) * w + 3 * w / 4], 0xFF0000FFu);
    }
    EXPECT_TRUE(engine->orthophotos.find(path));
}

TEST_F(SheetImage, FailedImageIsNotTriedAgain) {
    const std::string missing = folder / "nao_existe.png";
    SheetPainter p;
    ed->plotOrthophoto(p, kz::Box{0, 0, 100, 60}, missing, false);
    EXPECT_EQ(p.images, 0);
    const std::string error = engine->orthophotos.failure(missing);
    EXPECT_NE(error, "");
    // Now it exists, but the view keeps what it learned.
    std::ofstream(missing) << "x";
    ed->plotOrthophoto(p, kz::Box{0, 0, 100, 60}, missing, false);
    EXPECT_EQ(p.images, 0);
    EXPECT_EQ(engine->orthophotos.failure(missing), error);
}

TEST_F(SheetImage, CreditSizesAndPlace) {
    ed->doc.meta["IMGCRED:" + path] = "Fonte: teste";
    struct Case {
        double height, size;
    };
    for (const Case& c : {Case{40, 6}, Case{1000, 14}, Case{300, 10.5}}) {
        SheetPainter p;
        ed->viewAnchor = {50, c.height / 2};
        ed->plotOrthophoto(p, kz::Box{0, 0, 100, c.height}, path, false);
        ASSERT_EQ(p.images, 1);
        ASSERT_EQ(p.texts.size(), 1u) << c.height;
        EXPECT_EQ(p.texts[0], "Fonte: teste");
        EXPECT_DOUBLE_EQ(p.sizes[0], c.size) << c.height;
        const double q = 12 * c.size * 0.5;
        ASSERT_EQ(p.rects.size(), 1u);
        EXPECT_DOUBLE_EQ(p.rects[0].x, 100 - q - 0.9 * c.size);
        EXPECT_DOUBLE_EQ(p.rects[0].y, c.height - 1.55 * c.size);
        EXPECT_DOUBLE_EQ(p.rects[0].w, q + 0.6 * c.size);
        EXPECT_DOUBLE_EQ(p.rects[0].h, 1.4 * c.size);
        EXPECT_EQ(p.rects[0].colour, 0xFFFFFFFFu);
        EXPECT_DOUBLE_EQ(p.textAt[0].x, 100 - q - 0.6 * c.size);
        EXPECT_DOUBLE_EQ(p.textAt[0].y, c.height - 0.5 * c.size);
    }
    // Outside the picture: neither the raster nor the credit.
    ed->viewCenter = {90000, 90000};
    SheetPainter p;
    ed->plotOrthophoto(p, kz::Box{0, 0, 100, 60}, path, false);
    EXPECT_EQ(p.images, 0);
    EXPECT_TRUE(p.texts.empty());
}

TEST_F(SheetImage, CreditUnderTheResolvedPath) {
    // The drawing lives in the picture's folder; the view names the picture from elsewhere.
    ed->doc.filePath = folder / "desenho.kz";
    ed->doc.meta["IMGCRED:" + path] = "credito";
    SheetPainter p;
    ed->plotOrthophoto(p, kz::Box{0, 0, 100, 60}, "D:/longe/situacao.png", false);
    ASSERT_EQ(p.images, 1);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0], "credito");
}

// A view wider than 3200 raster pixels gets a coarser raster over all of it, not a part.
TEST_F(SheetImage, LargeViewsAreCoveredWhole) {
    ed->viewScale = 20; // 20 device units per metre: the picture spans 4000 x 2000 units
    ed->viewAnchor = {2000, 1000};
    SheetPainter p;
    ed->plotOrthophoto(p, kz::Box{0, 0, 4000, 2000}, path, true);
    ASSERT_EQ(p.images, 1);
    EXPECT_LE(p.width, 3200);
    EXPECT_DOUBLE_EQ(p.drawn.w, 4000);
    EXPECT_DOUBLE_EQ(p.drawn.h, 2000);
    // The right edge shows the picture's blue too.
    EXPECT_EQ(p.pixels[size_t(p.height / 2) * p.width + p.width - 3], 0xFF0000FFu);
}

} // namespace
} // namespace kztest
