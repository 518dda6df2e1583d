#include "core/paint/dot_run.h"
#include "core/paint/null_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kz {
namespace {

struct Taken : NullPainter {
    void fillRect(double x, double y, double w, double h, uint32_t c) override {
        rects.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                        std::to_string(h) + " " + std::to_string(c));
    }
    bool image(const uint32_t* px, int w, int h, double x, double y, double dw, double dh) override {
        if (!takesImages) return false;
        pixels.assign(px, px + size_t(w) * size_t(h));
        width = w;
        placed = x == 0 && y == 0 && dw == w && dh == h;
        return true;
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool takesImages = true, placed = false;
    int width = 0;
    std::vector<std::string> rects;
    std::vector<uint32_t> pixels;
};

// A long run is one image of the window: each square its pixels (left and top sides in, right and
// bottom out), a later square over an earlier one, colours turned to the image's order, squares
// that are not finite left out. A short run, a run that may not be an image, or a painter that
// takes none gets the squares in the order they came.
TEST(DotRun, ALongRunIsOneImageOfItsSquares) {
    DotRun run;
    auto fill = [&] {
        run.add(10, 20, 3, 0xFF0000FFu);     // red: columns 10-12, rows 20-22
        run.add(12.5, 20, 2.2, 0xFF00FF00u); // green over it from column 12 (12.5 - 0.5 is in)
        run.add(30.2, 40.7, 1.2, 0xC8FF0000u);
        run.add(NAN, 5, 2, 0xFFFFFFFFu);
        for (int i = 0; i < 200; ++i) run.add(2, 70, 1, 0xFF123456u);
    };
    Taken image;
    fill();
    run.draw(image, 100, 80, true);
    EXPECT_TRUE(run.empty());
    ASSERT_EQ(image.pixels.size(), 8000u);
    EXPECT_TRUE(image.placed);
    EXPECT_TRUE(image.rects.empty());
    EXPECT_EQ(image.at(10, 20), 0xFFFF0000u);
    EXPECT_EQ(image.at(11, 22), 0xFFFF0000u);
    EXPECT_EQ(image.at(12, 21), 0xFF00FF00u);
    EXPECT_EQ(image.at(14, 21), 0xFF00FF00u);
    EXPECT_EQ(image.at(15, 21), 0u);
    EXPECT_EQ(image.at(10, 23), 0u);
    EXPECT_EQ(image.at(9, 20), 0u);
    EXPECT_EQ(image.at(30, 40), 0u);
    EXPECT_EQ(image.at(30, 41), 0xC80000FFu); // 30.2 + 1.2 reaches the centre of column 30 only
    EXPECT_EQ(image.at(31, 41), 0u);
    EXPECT_EQ(image.at(2, 70), 0xFF563412u);
    size_t marked = 0;
    for (uint32_t p : image.pixels) marked += p != 0;
    EXPECT_EQ(marked, 9u + 6u - 2u + 1u + 1u); // green: columns 12-14, rows 20-21

    for (const int kind : {0, 1, 2}) {
        Taken squares;
        squares.takesImages = kind != 1;
        fill();
        if (kind == 2) run.dots.resize(3); // a few dots: not worth an image of 8,000 pixels
        run.draw(squares, 100, 80, kind != 0);
        EXPECT_TRUE(squares.pixels.empty()) << kind;
        ASSERT_EQ(squares.rects.size(), kind == 2 ? 3u : 204u) << kind;
        EXPECT_EQ(squares.rects[0], "10.000000 20.000000 3.000000 3.000000 " + std::to_string(0xFF0000FFu));
        EXPECT_EQ(squares.rects[1].substr(0, 9), "12.500000");
    }
}

} // namespace
} // namespace kz
