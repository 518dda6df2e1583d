/*
 * Checks how colours turn dark and how two wrapping painters change the calls that pass through
 * them. The mapping is tested on plain values; each wrapper is put around a LogPainter, driven
 * with fixed arguments, and judged by the lines logged and by the answers it returns. Lines are
 * compared by index or as whole lists, so the log is cleared before a further round on the same
 * painter.
 */
#include "core/document/text/accents.h"
#include "core/paint/dark_color.h"
#include "core/paint/dark_painter.h"
#include "core/paint/offset_painter.h"
#include "core/document/view/background.h"
#include "core/paint/rgba.h"
#include "core/host/process_state.h"
#include "paint/log_painter.h"

#include <gtest/gtest.h>

using kz::rgba;
using kz::test::LogPainter;

TEST(DarkColor, MappingTable) {
    struct Case {
        uint32_t in;
        bool pen;
        uint32_t out;
    };
    // Fill and pen are listed apart because the answers differ: opaque white gives 67 a channel as
    // a fill and stays 255 as a pen. Alpha counts too: black at 0x40 is left alone, though opaque
    // black turns to 237.
    const Case cases[] = {
        {rgba(255, 255, 255), false, rgba(67, 67, 67)},   // white fill -> L' 0.2646
        {rgba(255, 255, 255), true, rgba(255, 255, 255)}, // white pen stays
        {rgba(250, 251, 252), true, rgba(250, 251, 252)}, // near-white pen stays (250 counts)
        {rgba(240, 240, 240), false, rgba(61, 61, 61)},
        {rgba(0, 0, 0), false, rgba(237, 237, 237)}, // L' 0.93
        {rgba(128, 128, 128), false, rgba(145, 145, 145)},
        {rgba(255, 0, 0), false, rgba(244, 47, 47)},                // hue kept, saturation x 0.9
        {rgba(0, 0, 0, 0x40), false, rgba(0, 0, 0, 0x40)},          // translucent shadow stays
        {rgba(255, 255, 255, 0x40), false, rgba(67, 67, 67, 0x40)}, // translucent highlight mapped
    };
    for (const Case& c : cases) EXPECT_EQ(kz::darkColor(c.in, c.pen), c.out) << std::hex << c.in << " pen " << c.pen;
    // 249 as a pen is mapped like a light colour, so it no longer stays white.
    EXPECT_NE(kz::darkColor(rgba(249, 255, 255), true), rgba(249, 255, 255));
    // Light saturated colour: saturation reduced by 15 %, alpha kept.
    const uint32_t sky = kz::darkColor(rgba(150, 200, 255, 200), false);
    // Alpha sits in the top byte and red in the lowest, so the shift by 16 below reads blue.
    EXPECT_EQ(sky >> 24, 200u);
    EXPECT_LT(sky & 0xFF, (sky >> 16) & 0xFF); // still bluer than red
}

TEST(DarkPainter, MapsColoursAndRestoresAccents) {
    kz::processState().accentsEnabled = true;
    const std::string plain = "Nova funcao";
    // If accentuate gave the text back as it was, a painter that passed it on untouched would
    // satisfy the text checks below too.
    ASSERT_NE(kz::accentuate(plain), plain);

    LogPainter screen;
    kz::DarkPainter dark(screen, true);
    dark.fillRect(0, 0, 1, 1, rgba(255, 255, 255));
    dark.setPen(rgba(255, 255, 255), 1, false);
    dark.text(1, 2, plain, 10, 0, rgba(0, 0, 0));
    dark.textWidth(plain, 10);
    const uint32_t px[1] = {0xFFFFFFFFu};
    dark.image(px, 1, 1, 0, 0, 1, 1);
    dark.blitCachedView(2, 0, 0, 0xFFFFFFFFu);
    EXPECT_EQ(screen.calls[0], "fillRect 0 0 1 1 " + std::to_string(rgba(67, 67, 67)));
    EXPECT_EQ(screen.calls[1], "setPen " + std::to_string(rgba(255, 255, 255)) + " 1 0");
    EXPECT_EQ(screen.calls[2], "text 1 2 " + kz::accentuate(plain) + " 10 0 " + std::to_string(rgba(237, 237, 237)));
    EXPECT_EQ(screen.calls[3], "textWidth " + kz::accentuate(plain) + " 10");
    // Pixels and the blit's background go through as given: white stays ffffffff here, while the
    // white fill above became 67 a channel.
    EXPECT_EQ(screen.calls[4], "image ffffffff, 1 1 0 0 1 1");
    EXPECT_EQ(screen.calls[5], "blitCachedView 2 0 0 4294967295");

    // View and chrome caches reach the screen; panel caches and the engine name do not.
    screen.calls.clear();
    EXPECT_TRUE(dark.beginViewCache(9));
    EXPECT_TRUE(dark.beginCache2(9));
    // The log painter would log this and answer true, so false here and the two-line list below
    // show that the dark painter answers by itself.
    EXPECT_FALSE(dark.supportsCache());
    EXPECT_FALSE(dark.beginSlotCache(0, 9, 0, 0, 1, 1));
    dark.endSlotCache();
    EXPECT_EQ(dark.backendName(), "");
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"beginViewCache 9", "beginCache2 9"}));

    // Dark off: colours unchanged, texts still accent-restored.
    LogPainter light;
    kz::DarkPainter plainDark(light, false);
    plainDark.text(0, 0, plain, 10, 0, rgba(1, 2, 3));
    EXPECT_EQ(light.calls[0], "text 0 0 " + kz::accentuate(plain) + " 10 0 " + std::to_string(rgba(1, 2, 3)));
}

TEST(OffsetPainter, TranslatesEveryCoordinate) {
    LogPainter screen;
    kz::OffsetPainter outer(screen, 10, 20);
    outer.fillRect(0, 0, 5, 6, 1);
    // Offsets add up through the chain: 10 + 5 and 20 + 5 put the nested origin at (15, 25), so a
    // line from (1, 1) starts at (16, 26). Widths and heights are not shifted.
    kz::OffsetPainter nested(outer, 5, 5);
    nested.fillRect(0, 0, 5, 6, 1);
    nested.line(1, 1, 2, 2);
    nested.polyline({{0, 0}, {1, 1}}, false);
    nested.fillPolygon({{0, 0}, {1, 0}, {1, 1}}, 2);
    nested.fillPolygonWithHoles({{{0, 0}, {1, 0}, {1, 1}}, {{0, 1}}}, 3);
    nested.text(1, 2, "t", 9, 0.5, 4);
    nested.pushClip(0, 0, 7, 8);
    const uint32_t px[1] = {5};
    EXPECT_TRUE(nested.image(px, 1, 1, 1, 1, 3, 3));
    nested.setPen(6, 2, true);
    nested.popClip();
    // Asking the scale is itself logged, hence the last entry expected below.
    EXPECT_EQ(nested.scale(), 1.5);
    const std::vector<std::string> want = {
        "fillRect 10 20 5 6 1",
        "fillRect 15 25 5 6 1",
        "line 16 26 17 27",
        "polyline 15 25;16 26; 0",
        "fillPolygon 15 25;16 25;16 26; 2",
        "fillPolygonWithHoles [15 25;16 25;16 26;][15 26;] 3",
        "text 16 27 t 9 0.5 4",
        "pushClip 15 25 7 8",
        "image 5, 1 1 16 26 3 3",
        "setPen 6 2 1",
        "popClip",
        "scale",
    };
    EXPECT_EQ(screen.calls, want);

    // Nothing drawn through an offset painter is cached.
    screen.calls.clear();
    EXPECT_FALSE(nested.beginViewCache(1));
    EXPECT_FALSE(nested.beginCache2(1));
    EXPECT_FALSE(nested.supportsCache());
    EXPECT_FALSE(nested.blitCachedView(2, 0, 0, 0));
    nested.setCacheRect(0, 0, 1, 1);
    EXPECT_EQ(nested.backendName(), "");
    // setCacheRect returns nothing, so only the empty log shows that it was held back.
    EXPECT_TRUE(screen.calls.empty());
}
