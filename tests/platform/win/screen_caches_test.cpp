/*
 * Checks how painters keep finished images of the view, the panels and the chrome and show them
 * again, the first two on both GDI+ and Direct2D. The frames clear to a known colour before asking
 * for a cache, so a pixel read back tells whether it came from the stored image or from the
 * current frame. A begin call that returns true has already shown the stored image and needs no
 * end call; after a miss the caller draws and then closes the cache. Stored images outlive the
 * frame that made them, so the frames of a test depend on their order.
 */
#include "screen_rig.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// Painter colours are 0xAABBGGRR while rgb() reads back 0xRRGGBB, hence two constants for each
// colour: yellow goes in as 0xFF00FFFF and comes out as 0xFFFF00.
constexpr uint32_t kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u, kGreen = 0xFF00FF00u, kYellow = 0xFF00FFFFu;
constexpr uint32_t kRedRgb = 0xFF0000, kBlueRgb = 0x0000FF, kGreenRgb = 0x00FF00, kYellowRgb = 0xFFFF00;

class ScreenCaches : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) rig_ = std::make_unique<D2DRig>();
        else rig_ = std::make_unique<GdipRig>();
        // An empty reason means the engine can be used here. Skipping in SetUp also keeps the test
        // body from running.
        const std::string why = rig_->unavailable();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    std::unique_ptr<ScreenRig> rig_;
};

TEST_P(ScreenCaches, ViewCacheIsReusedForItsStampAndLostOnResize) {
    ScreenRig& rig = *rig_;
    rig.resize(100, 80);
    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kBlue);
        p.setCacheRect(0, 0, 50, 80);
        EXPECT_FALSE(p.beginViewCache(7));
        p.fillRect(0, 0, 100, 80, kRed); // lands in the cache; only the view rectangle reaches the frame
        p.endViewCache();
    }));
    EXPECT_EQ(rig.rgb(10, 10), kRedRgb);
    EXPECT_EQ(rig.rgb(75, 10), kBlueRgb);

    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kGreen);
        p.setCacheRect(0, 0, 50, 80);
        // The stamp matches, so nothing is drawn: x = 10 still reads the red of the frame before,
        // while x = 75 lies outside the 50-wide rectangle and keeps this frame's green.
        EXPECT_TRUE(p.beginViewCache(7));
    }));
    EXPECT_EQ(rig.rgb(10, 10), kRedRgb);
    EXPECT_EQ(rig.rgb(75, 10), kGreenRgb);

    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kGreen);
        p.setCacheRect(0, 0, 50, 80);
        EXPECT_FALSE(p.beginViewCache(8));
        p.clear(kYellow);
        p.endViewCache();
    }));
    EXPECT_EQ(rig.rgb(10, 10), kYellowRgb);

    rig.resize(120, 80);
    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kGreen);
        p.setCacheRect(0, 0, 50, 80);
        // Stamp 8 was stored by the frame before with the same rectangle, so only the resize
        // accounts for this miss.
        EXPECT_FALSE(p.beginViewCache(8)) << "a new window size loses every cache";
        p.endViewCache();
    }));
}

TEST_P(ScreenCaches, PanelCachesClipRefuseNestingAndAreClosedByTheFrame) {
    ScreenRig& rig = *rig_;
    rig.resize(100, 80);
    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kBlue);
        EXPECT_TRUE(p.supportsCache());
        // False has two meanings: a miss opens the cache for drawing, a refusal opens nothing.
        // Slots 5 and -1 are refused, otherwise slot 0 could not open after them and (75, 25)
        // would not turn yellow.
        EXPECT_FALSE(p.beginSlotCache(5, 1, 0, 0, 10, 10));
        EXPECT_FALSE(p.beginSlotCache(-1, 1, 0, 0, 10, 10));
        EXPECT_FALSE(p.beginSlotCache(0, 1, 60, 10, 30, 30));
        p.fillRect(0, 0, 100, 80, kRed);
        EXPECT_FALSE(p.beginViewCache(3)) << "one cache open at a time";
        p.fillRect(0, 0, 100, 80, kYellow); // still inside the panel, still clipped to it
        p.endViewCache();                   // not the open cache: nothing
        p.endSlotCache();
    }));
    EXPECT_EQ(rig.rgb(75, 25), kYellowRgb);
    EXPECT_EQ(rig.rgb(10, 10), kBlueRgb);
    EXPECT_EQ(rig.rgb(95, 25), kBlueRgb);

    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kBlue);
        // A hit leaves no cache open, which lets slot 1 open straight after it. The green fill
        // then lands in slot 1's 20 x 20 box only, so slot 0 stays yellow and (30, 30) stays blue.
        EXPECT_TRUE(p.beginSlotCache(0, 1, 60, 10, 30, 30));
        // Left open on purpose: the frame ends it as endSlotCache would.
        EXPECT_FALSE(p.beginSlotCache(1, 9, 0, 0, 20, 20));
        p.fillRect(0, 0, 100, 80, kGreen);
    }));
    EXPECT_EQ(rig.rgb(75, 25), kYellowRgb);
    EXPECT_EQ(rig.rgb(10, 10), kGreenRgb);
    EXPECT_EQ(rig.rgb(30, 30), kBlueRgb);

    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kBlue);
        // A hit here shows that the frame's own closing kept the image under stamp 9, beyond
        // putting it on the screen once.
        EXPECT_TRUE(p.beginSlotCache(1, 9, 0, 0, 20, 20));
    }));
    EXPECT_EQ(rig.rgb(10, 10), kGreenRgb);
}

TEST_P(ScreenCaches, BlitCachedViewMagnifiesShiftsAndFillsWithOpaqueBackground) {
    ScreenRig& rig = *rig_;
    rig.resize(100, 100);
    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kGreen);
        EXPECT_FALSE(p.blitCachedView(1, 0, 0, kGreen)) << "no valid view yet";
        p.setCacheRect(0, 0, 100, 100);
        EXPECT_FALSE(p.beginViewCache(5));
        p.clear(kBlue);
        p.fillRect(0, 0, 50, 50, kRed);
        p.endViewCache();
    }));
    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kGreen);
        p.setCacheRect(0, 0, 100, 100);
        // A scale this near zero is refused. At 2, pixel (90, 90) comes from (45, 45) of the view,
        // inside the 50 x 50 red square.
        EXPECT_FALSE(p.blitCachedView(0.0000005, 0, 0, kGreen));
        EXPECT_TRUE(p.blitCachedView(2, 0, 0, kGreen));
    }));
    EXPECT_EQ(rig.rgb(10, 10), kRedRgb);
    EXPECT_EQ(rig.rgb(90, 90), kRedRgb) << "the top-left quarter fills the view";

    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kGreen);
        p.setCacheRect(0, 0, 100, 100);
        // At half size the view covers 0 to 50 and its red 0 to 25: x = 35 comes from x = 70,
        // which is blue, and (75, 75) lies past the image.
        EXPECT_TRUE(p.blitCachedView(0.5, 0, 0, 0x00FFFF00u)); // transparent cyan
    }));
    EXPECT_EQ(rig.rgb(10, 10), kRedRgb);
    EXPECT_EQ(rig.rgb(35, 10), kBlueRgb);
    EXPECT_EQ(rig.rgb(75, 75), 0x00FFFFu) << "background made opaque";

    ASSERT_TRUE(rig.frame([](Painter& p) {
        p.clear(kGreen);
        p.setCacheRect(0, 0, 100, 100);
        // Shifted by 10, the red runs from 10 to 60: x = 65 comes from x = 55, which is blue, and
        // the uncovered strip left of 10 takes the background.
        EXPECT_TRUE(p.blitCachedView(1, 10, 0, kYellow));
    }));
    EXPECT_EQ(rig.rgb(5, 10), kYellowRgb);
    EXPECT_EQ(rig.rgb(15, 10), kRedRgb);
    EXPECT_EQ(rig.rgb(65, 10), kBlueRgb);
}

INSTANTIATE_TEST_SUITE_P(Engines, ScreenCaches, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& engine) {
                             return std::string(engine.param ? "Direct2D" : "GdiPlus");
                         });

TEST(GdipToolWindowPainter, HasNoCachesAndNoEngineName) {
    GdipSurface buffer;
    testText();
    ASSERT_TRUE(buffer.ensure(40, 30));
    // False is no failure: the buffer already has this size, and the paint below uses it.
    EXPECT_FALSE(buffer.ensure(40, 30));
    ASSERT_TRUE(paintGdipFrame(
        buffer, testText(), 1.0, nullptr,
        [](Painter& p) {
            p.clear(kRed);
            EXPECT_FALSE(p.supportsCache());
            EXPECT_FALSE(p.beginViewCache(1));
            EXPECT_FALSE(p.beginCache2(1));
            EXPECT_FALSE(p.beginSlotCache(0, 1, 0, 0, 5, 5));
            EXPECT_FALSE(p.blitCachedView(1, 0, 0, kRed));
            EXPECT_EQ(p.backendName(), "");
        },
        nullptr));
    EXPECT_EQ(buffer.pixels[0] & 0xFFFFFFu, kRedRgb);
}

TEST(GdipChromeCache, CopiesTheFourBandsAroundTheView) {
    GdipRig rig;
    ASSERT_EQ(rig.unavailable(), "");
    rig.resize(60, 60);
    auto chrome = [](uint32_t fill, bool expectCached) {
        // Captures by value, because the returned lambda runs after chrome's parameters are gone.
        return [=](Painter& p) {
            p.clear(kBlue);
            // For the chrome this rectangle is the hole left out of the copy, whereas for the view
            // cache it is the part shown.
            p.setCacheRect(20, 20, 20, 20);
            EXPECT_EQ(p.beginCache2(4), expectCached);
            if (!expectCached) {
                p.clear(fill);
                p.endCache2();
            }
        };
    };
    ASSERT_TRUE(rig.frame(chrome(kRed, false)));
    ASSERT_TRUE(rig.frame(chrome(kGreen, true)));
    for (auto [x, y] : {std::pair{5, 5}, {30, 5}, {5, 30}, {50, 30}, {30, 55}}) EXPECT_EQ(rig.rgb(x, y), kRedRgb);
    EXPECT_EQ(rig.rgb(30, 30), kBlueRgb) << "the view rectangle is not part of the chrome";
}

} // namespace
} // namespace kz::test
