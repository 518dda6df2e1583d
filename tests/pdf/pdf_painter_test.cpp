/*
 * Draws on small pages and compares the content stream gathered by PdfPainter with the expected
 * text, operator by operator. Positions go in as pixels from the top-left corner and come out as
 * points from the bottom-left one, at 0.75 points a pixel. Several tests clear p.content between
 * steps so that a comparison sees only the latest calls, while the pen, the bold face and the clip
 * carry on. Image pixels are checked apart, by inflating the zlib planes kept in p.images. The
 * later tests draw far outside the page to show that the numbers written stay within a band around
 * it.
 */
#include "core/pdf/pdf_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/exchange/zip/zlib_compress.h"
#include "core/paint/band_clip.h"

using kz::Vec2;
using kz::pdfw::PdfPainter;

TEST(PdfPainter, Strokes) {
    PdfPainter p(200, 96);
    // The y axis is turned over: on a page 96 px high, y = 0 becomes (96 - 0) * 0.75 = 72.
    p.line(0, 0, 96, 0);
    EXPECT_EQ(p.content, "0 72 m 72 72 l S\n");

    p.content.clear();
    // Pen, fill and text colours hold red in the lowest byte (0xAABBGGRR), so 0xFF0000FF is pure
    // red. The pixels given to image() have red and blue the other way round.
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
    // One point makes no segment, so no operator is written, not even a lone move.
    p.polyline({{0, 0}}, false);
    EXPECT_EQ(p.content, "");
    // A closed polyline ends in "s", which closes the path and strokes it; an open one ends in
    // "S".
    p.polyline({{0, 96}, {4, 96}, {4, 92}}, true);
    EXPECT_EQ(p.content, "0 0 m 3 0 l 3 3 l s\n");
    p.content.clear();
    p.polyline({{0, 96}, {4, 96}}, false);
    EXPECT_EQ(p.content, "0 0 m 3 0 l S\n");
}

TEST(PdfPainter, Fills) {
    PdfPainter p(100, 100);
    // The "re" operator takes the lower-left corner, so y comes from the rectangle's bottom edge:
    // (100 - 20 - 8) * 0.75 = 54.
    p.fillRect(10, 20, 40, 8, 0xFF808080u);
    EXPECT_EQ(p.content, "0.502 0.502 0.502 rg\n7.5 54 30 6 re f\n");

    p.content.clear();
    p.fillPolygon({{0, 0}, {4, 0}}, 0xFF0000FFu);
    EXPECT_EQ(p.content, ""); // two points: not even the colour
    // Even-odd, as the painter contract asks of every painter.
    p.fillPolygon({{0, 100}, {4, 100}, {4, 96}}, 0xFF0000FFu);
    EXPECT_EQ(p.content, "1 0 0 rg\n0 0 m 3 0 l 3 3 l h f*\n");

    p.content.clear();
    // The ring of a single point is left out, and the other two share one path and one "f*". One
    // fill for both is what lets the even-odd rule cut the second ring out of the first.
    p.fillPolygonWithHoles({{{0, 100}, {8, 100}, {8, 92}}, {{0, 0}}, {{4, 100}, {8, 100}, {8, 96}}}, 0xFF00FF00u);
    EXPECT_EQ(p.content, "0 1 0 rg\n0 0 m 6 0 l 6 6 l h 3 0 m 6 0 l 6 3 l h f*\n");
    p.content.clear();
    // Here the colour is written although no ring is left to fill, unlike fillPolygon above with
    // its two points.
    p.fillPolygonWithHoles({{{0, 0}}}, 0xFF00FF00u);
    EXPECT_EQ(p.content, "0 1 0 rg\n");
}

TEST(PdfPainter, Text) {
    PdfPainter p(100, 100);
    // Brackets and backslashes get a backslash in front, as they would otherwise end or alter the
    // PDF string. The size is scaled like the lengths: 16 px are 12 points.
    p.text(0, 100, "a(b)\\", 16, 0, 0xFF000000u);
    EXPECT_EQ(p.content, "0 0 0 rg\nBT /F1 12 Tf 1 0 0 1 0 0 Tm (a\\(b\\)\\\\) Tj ET\n");

    p.content.clear();
    p.setBold(true);
    // The quarter turn gives the matrix 0 1 -1 0, the cosine's tiny remainder being rounded to 0.
    // The UTF-8 bytes of "é" become the single byte E9, and the euro sign is expected as "?".
    p.text(8, 60, "\xC3\xA9\xE2\x82\xAC", 8, std::numbers::pi / 2, 0xFF0000FFu); // "é€", turned a quarter
    EXPECT_EQ(p.content, "1 0 0 rg\nBT /F2 6 Tf 0 1 -1 0 6 30 Tm (\xE9?) Tj ET\n");

    p.content.clear();
    p.text(0, 0, "", 10, 0, 0);
    // Text of 0.4 px, like the empty string before it, leaves no trace: neither colour nor font is
    // written.
    p.text(0, 0, "x", 0.4, 0, 0);
    EXPECT_EQ(p.content, "");
}

TEST(PdfPainter, TextWidth) {
    PdfPainter p(100, 100);
    // Widths are thousandths of the text size, counted by character and not by byte: "é" is two
    // bytes but one width, 556 * 10 / 1000.
    EXPECT_DOUBLE_EQ(p.textWidth("\xC3\xA9", 10), 5.56);
    EXPECT_DOUBLE_EQ(p.textWidth("A", 10), 6.67);
    EXPECT_DOUBLE_EQ(p.textWidth("M 1", 1), (833 + 278 + 556) / 1000.0);
    EXPECT_DOUBLE_EQ(p.textWidth("", 10), 0);
    EXPECT_DOUBLE_EQ(p.textWidth("\xC3\x81", 10), 6.67); // "Á" is as wide as "A"
    // A control character still has a width, so measuring goes on past it.
    EXPECT_DOUBLE_EQ(p.textWidth("\x01", 10), 5.56);
    p.setBold(true);
    // The bold face has widths of its own, and textWidth follows the face set last: "A" grows from
    // 667 to 722 thousandths.
    EXPECT_DOUBLE_EQ(p.textWidth("A", 10), 7.22);
    EXPECT_DOUBLE_EQ(p.textWidth("M", 10), 8.33);
    EXPECT_EQ(p.content, ""); // measuring writes nothing
}

TEST(PdfPainter, Images) {
    PdfPainter p(100, 100);
    const uint32_t opaque[2] = {0xFFFF0000u, 0xFF00FF00u}; // red, green (0xAARRGGBB)
    // An image fills the unit square, so the matrix carries its size and lower-left corner: 40 x 8
    // px give 30 x 6 points, with the bottom at (100 - 20 - 8) * 0.75 = 54.
    EXPECT_TRUE(p.image(opaque, 2, 1, 10, 20, 40, 8));
    EXPECT_EQ(p.content, "q 30 0 0 6 7.5 54 cm /Im1 Do Q\n");
    ASSERT_EQ(p.images.size(), 1u);
    // With opaque pixels alone there is no alpha plane, and the empty vector says so.
    EXPECT_TRUE(p.images[0]->alpha.empty());
    EXPECT_EQ(p.images[0]->width, 2);
    // The zlib stream of the rgb plane inflates to red then green.
    const std::vector<uint8_t>& z = p.images[0]->rgb;
    std::vector<uint8_t> plane;
    ASSERT_EQ(kz::zlibUncompress(z.data(), z.size(), plane), kz::InflateStatus::Ok);
    EXPECT_EQ(plane, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0}));

    const uint32_t oneTranslucent[2] = {0xFFFFFFFFu, 0xFE000000u};
    // One pixel below full alpha is enough for a whole plane, in which the opaque pixel has its
    // 255 as well.
    EXPECT_TRUE(p.image(oneTranslucent, 1, 2, 0, 0, 1, 1));
    ASSERT_EQ(p.images.size(), 2u);
    std::vector<uint8_t> alpha;
    ASSERT_EQ(kz::zlibUncompress(p.images[1]->alpha.data(), p.images[1]->alpha.size(), alpha), kz::InflateStatus::Ok);
    EXPECT_EQ(alpha, (std::vector<uint8_t>{255, 254}));
    EXPECT_NE(p.content.find("/Im2 Do"), std::string::npos);

    const std::string before = p.content;
    // Null pixels, a pixel count of zero or less, and a drawn size of zero or less are refused
    // with false. A refused call must leave both the content and the image list as they were.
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

    // The pen is written again right after the clip starts, so the content inside it states its
    // own colour, width and dash.
    p.pushClip(0, 0, 40, 20);
    EXPECT_EQ(p.content, "q 0 60 30 15 re W n\n0 0 0 RG\n0.75 w\n[] 0 d\n");
    p.content.clear();
    p.setPen(0xFFFF0000u, 4, false);
    p.pushClip(0, 0, 4, 4); // a second clip first restores the first
    // Looking for the text with rfind from position 0 tests the beginning only. The order is the
    // new pen, the Q that ends the first clip, the pen once more, then the q of the second.
    EXPECT_EQ(p.content.rfind("0 0 1 RG\n3 w\n[] 0 d\nQ\n0 0 1 RG\n3 w\n[] 0 d\nq ", 0), 0u);
    p.content.clear();
    // Q brings back the graphics state saved by q, and the pen with it. A pen chosen inside the
    // clip would be lost there if it were not written again after Q.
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
    // Taking the page hands over its content and leaves the painter's own content empty. The page
    // size is in points: 10 px are 7.5.
    const kz::pdfw::PdfPage page = p.takePage();
    EXPECT_DOUBLE_EQ(page.width, 7.5);
    EXPECT_DOUBLE_EQ(page.height, 7.5);
    EXPECT_EQ(page.content, "0 7.5 m 0.75 6.75 l S\n");
    EXPECT_EQ(p.content, "");
}

namespace {

const uint32_t px[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u}; // 0xAARRGGBB

// The largest magnitude among the numbers of a content stream.
double largestNumber(const std::string& content) {
    // Digits inside names such as /Im1 are read as numbers too, which does no harm to a maximum
    // compared with thousands. A "-" or "." that begins no number would make std::stod throw.
    double largest = 0;
    size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            size_t used = 0;
            const double v = std::stod(content.substr(i), &used);
            largest = std::max(largest, std::fabs(v));
            i += used;
        } else {
            ++i;
        }
    }
    return largest;
}

} // namespace

TEST(PdfPainter, FarCoordinatesAreCutToTheBandAroundThePage) {
    // A 100 x 100 page: nothing written may lie beyond the page and its 2000 px band, and no
    // size exceed the band's, in points ((100 + 2 * 2000) * 0.75); beyond about 2.9e9 readers
    // refuse the number and drop the path.
    const double far = 3e9, limit = (100 + 2 * kz::kLineBand) * 0.75 + 1e-9;
    // Each draw is a lambda without captures, so it fits a plain function pointer; it gets the far
    // coordinate as its second argument. The band runs from -2000 to 2100 px, which is -1500 to
    // 1575 points across, and 4100 px make the limit of 3075.
    struct Case {
        const char* what;
        void (*draw)(PdfPainter&, double);
        const char* expected; // "" when nothing is drawn, else a part of the content
    } cases[] = {
        {"line across the page", [](PdfPainter& p, double f) { p.line(-f, 50, f, 50); },
         "-1500 37.5 m 1575 37.5 l S\n"},
        {"line far off the page", [](PdfPainter& p, double f) { p.line(f, f, 2 * f, f); }, ""},
        {"line with a NaN end", [](PdfPainter& p, double) { p.line(0, 0, std::nan(""), 5); }, ""},
        {"polyline leaving and coming back",
         [](PdfPainter& p, double f) {
             // Only the start of the path is compared: the third point is cut back along its side
             // to x = 2100 px, written as 1575.
             p.polyline({{10, 10}, {20, 10}, {f, 10}, {30, 90}, {40, 90}}, false);
         },
         "7.5 67.5 m 15 67.5 l 1575 67.5 l"},
        {"closed polyline with a far corner",
         [](PdfPainter& p, double f) {
             // Once a side is cut the outline is no longer a ring, so it must end in the open "S";
             // a closing "s" would draw a side between the cut ends.
             p.polyline({{10, 10}, {f, 10}, {10, 20}}, true);
         },
         " S\n"},
        {"polygon with a far corner",
         [](PdfPainter& p, double f) {
             // A fill, unlike a stroke, must stay a closed area after the cut, hence "h f*".
             p.fillPolygon({{0, 0}, {f, 0}, {0, 100}}, 0xFF0000FFu);
         },
         " h f*\n"},
        {"polygon far off the page",
         [](PdfPainter& p, double f) {
             p.fillPolygon({{f, f}, {2 * f, f}, {f, 2 * f}}, 0xFF0000FFu);
         },
         ""},
        {"rings with a far corner",
         [](PdfPainter& p, double f) {
             p.fillPolygonWithHoles({{{-f, -f}, {f, -f}, {f, f}, {-f, f}}, {{20, 20}, {40, 20}, {40, 40}}},
                                    0xFF00FF00u);
         },
         " h f*\n"},
        {"rectangle larger than the band", [](PdfPainter& p, double f) { p.fillRect(-f, 10, 2 * f, 5, 0xFF808080u); },
         "-1500 63.75 3075 3.75 re f\n"},
        {"rectangle far off", [](PdfPainter& p, double f) { p.fillRect(f, f, 10, 10, 0xFF808080u); }, ""},
        {"text far off", [](PdfPainter& p, double f) { p.text(f, 50, "longe", 10, 0, 0xFF000000u); }, ""},
        {"clip larger than the band", [](PdfPainter& p, double f) { p.pushClip(-f, -f, 2 * f, 2 * f); },
         "q -1500 -1500 3075 3075 re W n\n"},
        {"image far off", [](PdfPainter& p, double f) { EXPECT_TRUE(p.image(px, 2, 2, f, 0, 10, 10)); }, ""},
        {"image of pixels larger than the band",
         [](PdfPainter& p, double f) { EXPECT_TRUE(p.image(px, 2, 2, -f, -f, 2 * f, 2 * f)); }, " re f\n"},
        {"image far larger than the page, fine pixels",
         [](PdfPainter& p, double) { EXPECT_TRUE(p.image(px, 2, 2, -1500, 20, 3000, 40)); }, " cm /Im1 Do Q\n"},
    };
    for (const Case& c : cases) {
        PdfPainter p(100, 100);
        // A fresh painter for each case keeps the first image's name at /Im1. An image out of
        // sight still returns true, as its arguments are valid.
        c.draw(p, far);
        if (*c.expected == 0) {
            // Colours and other settings may remain in the content; what must be absent are the
            // operators that stroke, fill, show text or place an image.
            EXPECT_EQ(p.content.find(" S\n"), std::string::npos) << c.what << ": " << p.content;
            EXPECT_EQ(p.content.find(" f"), std::string::npos) << c.what << ": " << p.content;
            EXPECT_EQ(p.content.find("Tj"), std::string::npos) << c.what << ": " << p.content;
            EXPECT_EQ(p.content.find("Do"), std::string::npos) << c.what << ": " << p.content;
        } else {
            EXPECT_NE(p.content.find(c.expected), std::string::npos) << c.what << ": " << p.content;
        }
        EXPECT_LE(largestNumber(p.content), limit) << c.what << ": " << p.content;
    }
}

TEST(PdfPainter, ImagesKeepOnlyThePixelsThatMeetTheBand) {
    // 8000 pixels of 1 px in a row from x = -3000: those from -2000 to 100 + 2000 stay.
    std::vector<uint32_t> row(8000);
    // Indexes below 8000 stay clear of the alpha byte, so the pixels are opaque.
    for (size_t i = 0; i < row.size(); ++i) row[i] = 0xFF000000u | uint32_t(i);
    PdfPainter p(100, 100);
    // Column 1000 starts at -3000 + 1000 = -2000 and column 5099 ends at 2100, the band's two
    // edges. The placement shrinks with the pixels: 4100 * 0.75 = 3075 points wide from -1500.
    ASSERT_TRUE(p.image(row.data(), 8000, 1, -3000, 10, 8000, 1));
    ASSERT_EQ(p.images.size(), 1u);
    EXPECT_EQ(p.images[0]->width, 4100); // columns 1000 .. 5099
    EXPECT_EQ(p.images[0]->height, 1);
    EXPECT_EQ(p.content, "q 3075 0 0 0.75 -1500 66.75 cm /Im1 Do Q\n");
}
