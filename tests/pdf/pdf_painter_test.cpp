#include "core/pdf/pdf_painter.h"

#include <gtest/gtest.h>

#include <numbers>

using kz::Vec2;
using kz::pdfw::PdfPainter;

TEST(PdfPainter, Strokes) {
    PdfPainter p(200, 96);
    p.line(0, 0, 96, 0);
    EXPECT_EQ(p.content, "0 72 m 72 72 l S\n");

    p.content.clear();
    p.setPen(0xFF0000FFu, 0.1, false);
    EXPECT_EQ(p.content, "1 0 0 RG\n0.1 w\n[] 0 d\n"); // 0.075 raised to 0.1

    // Dashes of 3 pen widths and gaps of 1, in the width written to the page.
    p.content.clear();
    p.setPen(0xFF000000u, 2, true);
    EXPECT_EQ(p.content, "0 0 0 RG\n1.5 w\n[4.5 1.5] 0 d\n");
    p.content.clear();
    p.setPen(0xFF000000u, 2, false);
    EXPECT_EQ(p.content, "0 0 0 RG\n1.5 w\n[] 0 d\n");

    p.content.clear();
    p.polyline({{0, 0}}, false);
    EXPECT_EQ(p.content, "");
    p.polyline({{0, 96}, {4, 96}, {4, 92}}, true);
    EXPECT_EQ(p.content, "0 0 m 3 0 l 3 3 l s\n");
    p.content.clear();
    p.polyline({{0, 96}, {4, 96}}, false);
    EXPECT_EQ(p.content, "0 0 m 3 0 l S\n");
}

TEST(PdfPainter, Fills) {
    PdfPainter p(100, 100);
    p.fillRect(10, 20, 40, 8, 0xFF808080u);
    EXPECT_EQ(p.content, "0.502 0.502 0.502 rg\n7.5 54 30 6 re f\n");

    p.content.clear();
    p.fillPolygon({{0, 0}, {4, 0}}, 0xFF0000FFu);
    EXPECT_EQ(p.content, ""); // two points: not even the colour
    // Even-odd, as the painter contract asks of every painter.
    p.fillPolygon({{0, 100}, {4, 100}, {4, 96}}, 0xFF0000FFu);
    EXPECT_EQ(p.content, "1 0 0 rg\n0 0 m 3 0 l 3 3 l h f*\n");

    p.content.clear();
    p.fillPolygonWithHoles({{{0, 100}, {8, 100}, {8, 92}}, {{0, 0}}, {{4, 100}, {8, 100}, {8, 96}}}, 0xFF00FF00u);
    EXPECT_EQ(p.content, "0 1 0 rg\n0 0 m 6 0 l 6 6 l h 3 0 m 6 0 l 6 3 l h f*\n");
    p.content.clear();
    p.fillPolygonWithHoles({{{0, 0}}}, 0xFF00FF00u);
    EXPECT_EQ(p.content, "0 1 0 rg\n");
}

TEST(PdfPainter, Text) {
    PdfPainter p(100, 100);
    p.text(0, 100, "a(b)\\", 16, 0, 0xFF000000u);
    EXPECT_EQ(p.content, "0 0 0 rg\nBT /F1 12 Tf 1 0 0 1 0 0 Tm (a\\(b\\)\\\\) Tj ET\n");

    p.content.clear();
    p.setBold(true);
    p.text(8, 60, "\xC3\xA9\xE2\x82\xAC", 8, std::numbers::pi / 2, 0xFF0000FFu); // "é€", turned a quarter
    EXPECT_EQ(p.content, "1 0 0 rg\nBT /F2 6 Tf 0 1 -1 0 6 30 Tm (\xE9?) Tj ET\n");

    p.content.clear();
    p.text(0, 0, "", 10, 0, 0);
    p.text(0, 0, "x", 0.4, 0, 0);
    EXPECT_EQ(p.content, "");
}

TEST(PdfPainter, TextWidth) {
    PdfPainter p(100, 100);
    EXPECT_DOUBLE_EQ(p.textWidth("\xC3\xA9", 10), 5.56);
    EXPECT_DOUBLE_EQ(p.textWidth("A", 10), 6.67);
    EXPECT_DOUBLE_EQ(p.textWidth("M 1", 1), (833 + 278 + 556) / 1000.0);
    EXPECT_DOUBLE_EQ(p.textWidth("", 10), 0);
    EXPECT_DOUBLE_EQ(p.textWidth("\xC3\x81", 10), 6.67); // "Á" is as wide as "A"
    EXPECT_DOUBLE_EQ(p.textWidth("\x01", 10), 5.56);
    p.setBold(true);
    EXPECT_DOUBLE_EQ(p.textWidth("A", 10), 7.22);
    EXPECT_DOUBLE_EQ(p.textWidth("M", 10), 8.33);
    EXPECT_EQ(p.content, ""); // measuring writes nothing
}

TEST(PdfPainter, Images) {
    PdfPainter p(100, 100);
    const uint32_t opaque[2] = {0xFFFF0000u, 0xFF00FF00u}; // red, green (0xAARRGGBB)
    EXPECT_TRUE(p.image(opaque, 2, 1, 10, 20, 40, 8));
    EXPECT_EQ(p.content, "q 30 0 0 6 7.5 54 cm /Im1 Do Q\n");
    ASSERT_EQ(p.images.size(), 1u);
    EXPECT_TRUE(p.images[0]->alpha.empty());
    EXPECT_EQ(p.images[0]->width, 2);
    // The stored block of the rgb plane holds red then green.
    const std::vector<uint8_t>& z = p.images[0]->rgb;
    ASSERT_EQ(z.size(), 2u + 5u + 6u + 4u);
    EXPECT_EQ(std::vector<uint8_t>(z.begin() + 7, z.begin() + 13), (std::vector<uint8_t>{255, 0, 0, 0, 255, 0}));

    const uint32_t oneTranslucent[2] = {0xFFFFFFFFu, 0xFE000000u};
    EXPECT_TRUE(p.image(oneTranslucent, 1, 2, 0, 0, 1, 1));
    ASSERT_EQ(p.images.size(), 2u);
    ASSERT_EQ(p.images[1]->alpha.size(), 2u + 5u + 2u + 4u);
    EXPECT_EQ(p.images[1]->alpha[7], 255);
    EXPECT_EQ(p.images[1]->alpha[8], 254);
    EXPECT_NE(p.content.find("/Im2 Do"), std::string::npos);

    const std::string before = p.content;
    EXPECT_FALSE(p.image(nullptr, 1, 1, 0, 0, 1, 1));
    EXPECT_FALSE(p.image(opaque, 0, 1, 0, 0, 1, 1));
    EXPECT_FALSE(p.image(opaque, 2, -1, 0, 0, 1, 1));
    EXPECT_FALSE(p.image(opaque, 2, 1, 0, 0, 0, 1));
    EXPECT_FALSE(p.image(opaque, 2, 1, 0, 0, 1, -1));
    EXPECT_EQ(p.content, before);
    EXPECT_EQ(p.images.size(), 2u);
}

TEST(PdfPainter, Clips) {
    PdfPainter p(100, 100);
    p.popClip();
    EXPECT_EQ(p.content, ""); // no clip active: nothing

    p.pushClip(0, 0, 40, 20);
    EXPECT_EQ(p.content, "q 0 60 30 15 re W n\n0 0 0 RG\n0.75 w\n[] 0 d\n");
    p.content.clear();
    p.setPen(0xFFFF0000u, 4, false);
    p.pushClip(0, 0, 4, 4); // a second clip first restores the first
    EXPECT_EQ(p.content.rfind("0 0 1 RG\n3 w\n[] 0 d\nQ\n0 0 1 RG\n3 w\n[] 0 d\nq ", 0), 0u);
    p.content.clear();
    p.popClip();
    EXPECT_EQ(p.content, "Q\n0 0 1 RG\n3 w\n[] 0 d\n"); // the pen chosen inside survives
    EXPECT_FALSE(p.clipActive());
}

TEST(PdfPainter, OptionalOperationsKeepTheDefaults) {
    PdfPainter p(10, 10);
    p.clear(0xFFFFFFFFu);
    p.setAntialias(false);
    EXPECT_FALSE(p.beginViewCache(1));
    EXPECT_FALSE(p.supportsCache());
    EXPECT_EQ(p.scale(), 1.0);
    EXPECT_EQ(p.backendName(), "");
    EXPECT_EQ(p.content, "");

    p.line(0, 0, 1, 1);
    const kz::pdfw::PdfPage page = p.takePage();
    EXPECT_DOUBLE_EQ(page.width, 7.5);
    EXPECT_DOUBLE_EQ(page.height, 7.5);
    EXPECT_EQ(page.content, "0 7.5 m 0.75 6.75 l S\n");
    EXPECT_EQ(p.content, "");
}
