#include "core/document/text/text_metrics.h"
#include "core/paint/recording_painter.h"
#include "core/paint/rgba.h"
#include "core/paint/short_lines.h"
#include "core/paint/painter.h"
#include "screen_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>
#include <numbers>

namespace kz::test {
namespace {

constexpr int kW = 240, kH = 160; // logical size of the scene

// Colours in the painter's 0xAABBGGRR layout.
constexpr uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u,
                   kBlack = 0xFF000000u, kYellow = 0xFF00FFFFu, kGray = 0xFF808080u, kPurple = 0xFF800080u;

void drawScene(Painter& p) {
    p.clear(kWhite);
    p.fillRect(10, 10, 60, 40, kRed);
    p.fillRect(20, 20, 20, 20, 0x80FF0000u); // half-transparent blue over red
    p.setPen(kGreen, 8, false);
    p.line(80, 20, 200, 20);
    p.setPen(kBlack, 4, true); // dashes 12, gaps 4
    p.line(80, 50, 200, 50);
    p.fillPolygon({{10, 60}, {70, 60}, {40, 110}}, kBlue);
    p.fillPolygonWithHoles(
        {{{90, 70}, {150, 70}, {150, 130}, {90, 130}}, {{105, 85}, {135, 85}, {135, 115}, {105, 115}}}, kYellow);
    // Clips do not nest: only the second rectangle clips.
    p.pushClip(0, 0, 100, 100);
    p.pushClip(160, 70, 30, 30);
    p.fillRect(0, 0, kW, kH, kGray);
    p.popClip();
    const uint32_t image[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu}; // 0xAARRGGBB
    p.image(image, 2, 2, 10, 115, 40, 40);
    p.setPen(kPurple, 3, false);
    p.polyline({{160, 120}, {230, 120}, {230, 150}, {160, 150}}, true);
    // One point far outside: drawn segment by segment, each clipped, the visible parts kept.
    p.polyline({{120, 5}, {232, 5}, {232, 50000}}, false);
    p.text(60, 150, "Teste", 14, 0, kBlack);
    p.text(215, 105, "AB", 14, std::numbers::pi / 2, kBlack);
}

struct Probe {
    double x, y;
    uint32_t rgb;
    const char* what;
    bool needsDashes = false; // Wine's Direct2D strokes every dash style solid
};

bool underWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

const Probe kProbes[] = {
    {40, 14, 0xFF0000, "filled rectangle"},
    {30, 30, 0x7F0080, "half-transparent blue over red"},
    {140, 20, 0x00FF00, "thick line"},
    {140, 27, 0xFFFFFF, "beside the thick line"},
    {86, 50, 0x000000, "first dash"},
    {94, 50, 0xFFFFFF, "first gap", true},
    {102, 50, 0x000000, "second dash"},
    {40, 75, 0x0000FF, "triangle"},
    {15, 105, 0xFFFFFF, "beside the triangle"},
    {95, 100, 0xFFFF00, "ring of the holed polygon"},
    {120, 100, 0xFFFFFF, "hole"},
    {175, 85, 0x808080, "inside the second clip"},
    {60, 45, 0xFF0000, "inside the first clip only"},
    {155, 65, 0xFFFFFF, "outside both clips"},
    {20, 125, 0xFF0000, "image pixel 0xFFFF0000 is red"},
    {40, 125, 0x00FF00, "image green"},
    {20, 145, 0x0000FF, "image blue"},
    {40, 145, 0xFFFFFF, "transparent image pixel"},
    {195, 120, 0x800080, "closed polyline edge"},
    {160, 135, 0x800080, "closing segment"},
    {195, 135, 0xFFFFFF, "inside the polyline"},
    {175, 5, 0x800080, "clipped polyline, visible part"},
    {232, 100, 0x800080, "clipped polyline, long segment"},
};

int channelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return gap;
}

// Pixels of the device box noticeably darker than white.
int inkIn(ScreenRig& rig, double x0, double y0, double x1, double y1) {
    int ink = 0;
    for (int y = int(y0 * rig.scale); y < int(y1 * rig.scale); ++y)
        for (int x = int(x0 * rig.scale); x < int(x1 * rig.scale); ++x)
            if (channelGap(rig.rgb(x, y), 0xFFFFFF) > 100) ++ink;
    return ink;
}

std::unique_ptr<ScreenRig> makeRig(bool direct2d) {
    if (direct2d) return std::make_unique<D2DRig>();
    return std::make_unique<GdipRig>();
}

// An image that lands pixel for pixel is blended straight into the surface, source over, and
// only within the clip; the same picture on both engines.
TEST(ScreenImage, PixelForPixelImageBlendsWithinTheClip) {
    const uint32_t image[4] = {0xFFFF0000u, 0x800000FFu, 0x00FFFFFFu, 0xFF00FF00u}; // 0xAARRGGBB
    // Half of a colour over a coloured row keeps each channel apart.
    const uint32_t mixed[1] = {0x80C04020u};
    auto draw = [&](Painter& p) {
        p.clear(kWhite);
        p.fillRect(0, 7, 40, 1, rgba(32, 128, 192));
        p.pushClip(0, 0, 13, 20);
        p.image(image, 4, 1, 10, 5, 4, 1);
        p.image(mixed, 1, 1, 10, 7, 1, 1);
        p.popClip();
    };
    for (const bool direct2d : {false, true}) {
        SCOPED_TRACE(direct2d ? "Direct2D" : "GDI+");
        std::unique_ptr<ScreenRig> rig = makeRig(direct2d);
        if (!rig->unavailable().empty()) continue;
        rig->resize(40, 20);
        ASSERT_TRUE(rig->frame(draw));
        EXPECT_EQ(rig->rgb(10, 5), 0xFF0000u);
        EXPECT_LE(channelGap(rig->rgb(11, 5), 0x7F7FFFu), 2) << "half blue over white";
        EXPECT_EQ(rig->rgb(12, 5), 0xFFFFFFu) << "a transparent pixel";
        EXPECT_EQ(rig->rgb(13, 5), 0xFFFFFFu) << "outside the clip";
        EXPECT_EQ(rig->rgb(10, 6), 0xFFFFFFu) << "below the image";
        EXPECT_LE(channelGap(rig->rgb(10, 7), 0x706070u), 2) << "half of 0xC04020 over 0x2080C0";
    }
}

// A frame drawn again only inside a damage rectangle gives there the pixels of the whole frame:
// the GDI+ painter cuts filled rectangles and polygons to the clip before filling them, and the
// cut edges stay outside the clip. Under the scene a half-transparent frame with cut corners,
// as a dialog's shadow, is cut through its sides.
void framedScene(Painter& p) {
    drawScene(p);
    p.fillPolygon({{2, 8}, {8, 2}, {232, 2}, {238, 8}, {238, 152}, {232, 158}, {8, 158}, {2, 152}}, 0x40000000u);
}

TEST(ScreenDamage, ShapesCutToTheDamageDrawTheSamePixelsInIt) {
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        GdipRig whole, patched;
        if (!whole.unavailable().empty()) GTEST_SKIP() << whole.unavailable();
        whole.scale = patched.scale = scale;
        const int w = int(kW * scale), h = int(kH * scale);
        whole.resize(w, h);
        patched.resize(w, h);
        ASSERT_TRUE(whole.frame(framedScene));
        ASSERT_TRUE(patched.frame([](Painter& p) { p.clear(kBlack); }));
        // Rectangles through the shapes' edges: the triangle's slopes, the holed polygon, the rectangles.
        const double rects[][4] = {{25, 65, 30, 30}, {95, 75, 30, 20}, {5, 5, 30, 15}, {50, 80, 17, 9}};
        ASSERT_TRUE(patched.frame([&](Painter& p) {
            for (const auto& r : rects) {
                p.beginDamage(r[0], r[1], r[2], r[3]);
                framedScene(p);
                p.endDamage();
            }
        }));
        for (const auto& r : rects) {
            int gap = 0;
            for (int y = int(std::ceil(r[1] * scale)); y < int(std::floor((r[1] + r[3]) * scale)); ++y)
                for (int x = int(std::ceil(r[0] * scale)); x < int(std::floor((r[0] + r[2]) * scale)); ++x)
                    gap = std::max(gap, channelGap(patched.rgb(x, y), whole.rgb(x, y)));
            EXPECT_EQ(gap, 0) << r[0] << "," << r[1];
        }
    }
}

// Opaque rectangles on whole device pixels are written into the surface without GDI+: the same
// pixels as GDI+ fills, at every scale, for rectangles on and off pixel edges, translucent ones,
// under clips on and off pixel edges, inside damage rectangles, and into the view and panel
// images.
void fillScene(Painter& p, double scale) {
    p.clear(kWhite);
    uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    // Coordinates on whole device pixels for about half of the rectangles, else on quarters.
    const auto coord = [&](int range) {
        if (next(2) == 0) return double(next(range * 4)) / 4.0;
        return double(next(int(range * scale))) / scale;
    };
    const uint32_t colours[] = {kRed, kGreen, kBlue, kGray, 0xFF336699u, 0x80FF0000u, 0x40000000u, kYellow};
    // Gradients of overlapping rows (each row 0.6 taller than its step, as the interface draws
    // them), some with a side off the pixel edges; a dialog's frame of translucent shadows and
    // rounded shapes under opaque insides; a line and a text between fills.
    for (int g = 0; g < 4; ++g) {
        const double gx = g == 0 ? 0 : 3 + 50 * g + (g % 2) * 0.37, gy = 5 + 31 * g, gw = 40 + g * 7.3, gh = 17;
        for (int i = 0; i < 12; ++i)
            p.fillRect(gx, gy + i * (gh / 12), gw, gh / 12 + 0.6, rgba(uint8_t(200 - 9 * i), uint8_t(220 - 5 * i), 250));
    }
    fillRoundRect(p, 60.5, 70, 120, 60, 8, 0x40000000u);
    fillRoundRect(p, 58, 68, 120, 60, 7, rgba(70, 92, 125));
    fillRoundRect(p, 59, 69, 118, 58, 6, rgba(187, 208, 234));
    p.setPen(kBlack, 1.5, false);
    p.line(62, 72, 170, 120);
    p.fillRect(66, 76, 104, 44, rgba(240, 240, 240));
    p.text(70, 100, "Teste", 12, 0, kBlack);
    p.fillRect(0.5, 140.25, 30, 10.5, kRed);
    for (int i = 0; i < 160; ++i) {
        if (i % 20 == 0) {
            // Clips on pixel edges and off them; then none.
            if (next(3) == 0) p.popClip();
            else p.pushClip(coord(kW / 2), coord(kH / 2), coord(kW / 2) + 10, coord(kH / 2) + 10);
            // A clear fills what the clip lets through, or the whole target.
            if (i == 60) p.clear(0xFF605040u);
        }
        const double x = coord(kW), y = coord(kH);
        p.fillRect(x, y, coord(kW / 3), coord(kH / 3), colours[next(8)]);
    }
    p.popClip();
}

TEST(ScreenFill, OpaqueWholePixelRectanglesGiveTheEnginesPixels) {
    for (const double scale : {1.0, 1.25, 1.5}) {
        SCOPED_TRACE(scale);
        GdipRig direct, engine;
        if (!direct.unavailable().empty()) GTEST_SKIP() << direct.unavailable();
        direct.scale = engine.scale = scale;
        const int w = int(kW * scale), h = int(kH * scale);
        direct.resize(w, h);
        engine.resize(w, h);
        const auto frames = [&](GdipRig& rig) {
            // Whole, then damage rectangles on and off pixel edges, then the view and a panel image
            // drawn anew and shown.
            EXPECT_TRUE(rig.frame([&](Painter& p) { fillScene(p, scale); }));
            EXPECT_TRUE(rig.frame([&](Painter& p) {
                p.beginDamage(10.5, 12.25, 90, 70);
                fillScene(p, scale);
                p.endDamage();
                p.beginDamage(120, 40, 100, 100);
                fillScene(p, scale);
                p.endDamage();
            }));
            EXPECT_TRUE(rig.frame([&](Painter& p) {
                p.setCacheRect(20, 20, 150, 100);
                if (!p.beginViewCache(7)) {
                    fillScene(p, scale);
                    p.endViewCache();
                }
                if (!p.beginSlotCache(1, 9, 175, 10, 60, 140)) {
                    fillScene(p, scale);
                    p.endSlotCache();
                }
            }));
        };
        gdipDirectFills = false;
        frames(engine);
        gdipDirectFills = true;
        frames(direct);
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (direct.rgb(x, y) != engine.rgb(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
    }
    gdipDirectFills = true;
}

class ScreenPainters : public ::testing::TestWithParam<double> {};

TEST_P(ScreenPainters, RecordedSceneGivesTheSamePictureOnBothEngines) {
    const double scale = GetParam();
    GdipRig gdip;
    gdip.scale = scale;
    ASSERT_EQ(gdip.unavailable(), "");
    GdipSurface measureSurface;
    measureSurface.ensure(1, 1);
    GdipPainter measure(measureSurface, testText(), scale, nullptr);
    RecPainter recording(measure);
    drawScene(recording);

    const int pw = int(std::lround(kW * scale)), ph = int(std::lround(kH * scale));
    gdip.resize(pw, ph);
    // A recording keeps no clear; the frame's owner clears.
    auto replay = [&](Painter& p) {
        p.clear(kWhite);
        recording.replay(p);
    };
    ASSERT_TRUE(gdip.frame(replay));

    D2DRig d2d;
    d2d.scale = scale;
    const std::string why = d2d.unavailable();
    bool haveD2D = why.empty();
    if (haveD2D) {
        d2d.resize(pw, ph);
        haveD2D = d2d.frame(replay);
    }

    for (const Probe& probe : kProbes) {
        const int x = int(probe.x * scale), y = int(probe.y * scale);
        EXPECT_LE(channelGap(gdip.rgb(x, y), probe.rgb), 12)
            << "GDI+ " << probe.what << " at scale " << scale << ": " << std::hex << gdip.rgb(x, y);
        if (haveD2D && !(probe.needsDashes && underWine())) {
            EXPECT_LE(channelGap(d2d.rgb(x, y), probe.rgb), 12)
                << "Direct2D " << probe.what << " at scale " << scale << ": " << std::hex << d2d.rgb(x, y);
        }
    }
    // Text lands in the same place on both: ink in the box above its baseline, none below it.
    EXPECT_GT(inkIn(gdip, 60, 139, 100, 150), 10);
    EXPECT_EQ(inkIn(gdip, 60, 152, 100, 158), 0);
    // Turned a quarter counter-clockwise, the text runs upwards on the left of its anchor.
    EXPECT_GT(inkIn(gdip, 203, 85, 215, 105), 5);
    EXPECT_EQ(inkIn(gdip, 216, 85, 229, 105), 0);
    if (haveD2D) {
        EXPECT_GT(inkIn(d2d, 60, 139, 100, 150), 10);
        EXPECT_EQ(inkIn(d2d, 60, 152, 100, 158), 0);
        EXPECT_GT(inkIn(d2d, 203, 85, 215, 105), 5);
        EXPECT_EQ(inkIn(d2d, 216, 85, 229, 105), 0);
    } else {
        GTEST_SKIP() << "comparison with Direct2D skipped: " << (why.empty() ? "the frame failed" : why);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenPainters, ::testing::Values(1.0, 1.5));

// ---- text measuring --------------------------------------------------------

class PainterText : public ::testing::TestWithParam<bool> {};

TEST_P(PainterText, WidthsCountTrailingSpacesBoldAndClampSizes) {
    auto rig = makeRig(GetParam());
    const std::string why = rig->unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    rig->resize(64, 64);
    double plain = 0, spaced = 0, regular = 0, bold = 0, tiny = 0, one = 0, huge = 0, cap = 0, empty = 1;
    ASSERT_TRUE(rig->frame([&](Painter& p) {
        plain = p.textWidth("A", 12);
        spaced = p.textWidth("A  ", 12);
        regular = p.textWidth("WWWW", 12);
        p.setBold(true);
        bold = p.textWidth("WWWW", 12);
        p.setBold(false);
        tiny = p.textWidth("Mm", 0.5);
        one = p.textWidth("Mm", 1);
        huge = p.textWidth("M", 1001);
        cap = p.textWidth("M", 1000);
        empty = p.textWidth("", 12);
    }));
    EXPECT_GT(plain, 3);
    EXPECT_GT(spaced, plain + 3);
    EXPECT_GE(bold, regular); // Wine may stand in the regular face for the bold one
    EXPECT_GT(tiny, 0);
    EXPECT_NEAR(tiny, one, 0.01); // measured with the size-1 font
    EXPECT_NEAR(huge, cap, 0.5);
    EXPECT_EQ(empty, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PainterText, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& engine) {
                             return std::string(engine.param ? "Direct2D" : "GdiPlus");
                         });

// A text of the drawing is drawn exactly as wide as text_metrics.h measures it, the width every
// table, label and sheet was placed and fitted by: the painter's own measure gives that width, and
// the ink ends within it (the last letter's right bearing inside; past it only the smoothing, a
// pixel, and the half pixel of the grid the ink is read on).
// GDI+ laid the glyphs by their grid-fitted advances (the traverse's closing row 296 pixels wide
// for 266 at an em of 8.4), Direct2D by the advances of the font's quarter-pixel size step.
TEST_P(PainterText, ATextOfTheDrawingIsAsWideAsItsMeasure) {
    auto rig = makeRig(GetParam());
    const std::string why = rig->unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* text;
        bool bold;
    } cases[] = {
        {"Erro de nivelamento trigonom\xC3\xA9trico: 0,012 m  toler\xC3\xA2ncia 0,050 m OK (distribu\xC3\xAD"
         "do pela dist\xC3\xA2ncia)",
         false},
        {"\xC3\x98" "6,3 c/ 10 (v\xC3\xA3o menor) / \xC3\x98" "5 c/ 8 (distribui\xC3\xA7\xC3\xA3o)", false},
        {"VOLUMES - E0 / PLAT-1  (\xC3\xA1rea da se\xC3\xA7\xC3\xA3o em m2; volume = m\xC3\xA9" "dia das \xC3\xA1reas x "
         "dist\xC3\xA2ncia)",
         true},
        {"WWWWW MMMMM \xC3\x87\xC3\x83\xC3\x95 -98765432109,123", false},
    };
    constexpr int kWide = 760, kTall = 760;
    rig->resize(kWide, kTall);
    for (const Case& c : cases)
        for (const double size : {5.3, 7.1, 8.4, 10.7, 14.2})
            for (const bool turned : {false, true}) {
                const double advance = textAdvance(c.text, size, c.bold);
                const double x = 10, y = turned ? kTall - 10 : 40;
                double own = 0;
                ASSERT_TRUE(rig->frame([&](Painter& p) {
                    p.clear(kWhite);
                    p.setBold(c.bold);
                    p.setPlacedTexts(true);
                    own = p.textWidth(c.text, size);
                    p.text(x, y, c.text, size, turned ? std::numbers::pi / 2 : 0, kBlack);
                    p.setPlacedTexts(false);
                    p.setBold(false);
                }));
                // How far the ink runs along the baseline from the text's start.
                double reach = -1;
                for (int py = 0; py < kTall; ++py)
                    for (int px = 0; px < kWide; ++px)
                        if (channelGap(rig->rgb(px, py), 0xFFFFFF) > 100)
                            reach = std::max(reach, turned ? y - py : px + 1 - x);
                const std::string what = std::string(rig->name()) + " '" + c.text + "' at " + std::to_string(size) +
                    (turned ? " turned" : "");
                EXPECT_NEAR(own, advance, 1e-9) << what;
                EXPECT_LE(reach, advance + 1.5) << what;
                EXPECT_GE(reach, advance - 0.25 * size - 1) << what; // not drawn narrower either
            }
}

// The same for the texts a zoom makes large (an em past two hundred device pixels, a row wider than
// the glyph atlas's 2,048 pixels), on a screen scaled by half again, and for a text holding a
// tab: Direct2D drew those in the interface's font by the layout's own advances, tab stops and
// kerning, so that a zoomed-in table's row ran off its frame or fell short of it.
TEST_P(PainterText, ALargeOrLongTextOfTheDrawingIsAsWideAsItsMeasure) {
    auto rig = makeRig(GetParam());
    const std::string why = rig->unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* text;
        double size, scale;
        int wide, tall; // device pixels
    } cases[] = {
        {"AVATAR VOLTA", 230, 1, 1900, 330},
        {"AVATAR VOLTA", 150, 1.5, 1900, 330},
        {"VOLUMES - E0 / PLAT-1  (\xC3\xA1rea da se\xC3\xA7\xC3\xA3o em m2; volume = m\xC3\xA9"
         "dia das \xC3\xA1reas x dist\xC3\xA2ncia)",
         56, 1, 2400, 120},
        {"Cota\t100,00 m\tTN", 14.2, 1, 400, 60},
    };
    for (const Case& c : cases)
        for (const bool turned : {false, true}) {
            rig->scale = c.scale;
            const int wide = turned ? c.tall : c.wide, tall = turned ? c.wide : c.tall;
            rig->resize(wide, tall);
            const double advance = textAdvance(c.text, c.size);
            const double x = 10, y = turned ? tall / c.scale - 10 : 0.8 * tall / c.scale;
            ASSERT_TRUE(rig->frame([&](Painter& p) {
                p.clear(kWhite);
                p.setPlacedTexts(true);
                p.text(x, y, c.text, c.size, turned ? std::numbers::pi / 2 : 0, kBlack);
                p.setPlacedTexts(false);
            }));
            // How far the ink runs along the baseline from the text's start, in the painter's units.
            double reach = -1;
            for (int py = 0; py < tall; ++py)
                for (int px = 0; px < wide; ++px)
                    if (channelGap(rig->rgb(px, py), 0xFFFFFF) > 100)
                        reach = std::max(reach, turned ? y - py / c.scale : (px + 1) / c.scale - x);
            const std::string what = std::string(rig->name()) + " '" + c.text + "' at " + std::to_string(c.size) +
                " x" + std::to_string(c.scale) + (turned ? " turned" : "");
            EXPECT_LE(reach, advance + 1.5) << what;
            EXPECT_GE(reach, advance - 0.25 * c.size - 1) << what;
        }
    rig->scale = 1;
}

// Turned at any angle, at a small size and a large one, bold, and holding characters
// the measure reads as another (a dash as the hyphen the page prints, a character past Latin-1 as
// "?"): the ink still ends within the measure along the baseline, on both sides of the text's
// start. An em dash or an ellipsis was drawn as itself at the hyphen's or "?"'s pen, so that the
// text ran up to half an em past its box and its letters overlapped.
TEST_P(PainterText, ATextOfTheDrawingAtAnyAngleOrWithCharactersReadAsOthersKeepsItsMeasure) {
    auto rig = makeRig(GetParam());
    const std::string why = rig->unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    constexpr double kPi = std::numbers::pi;
    struct Case {
        const char* text;
        double size, angle;
        bool bold;
    } cases[] = {
        {"Cota \xE2\x80\x94 100,00 \xE2\x80\xA6 \xE2\x80\x94\xE2\x80\x94", 14.2, 0, false},
        {"Ba\xC3\xAD" "a: dist\xC3\xA2ncia \xE2\x89\xA5 20,00 m \xE2\x86\x92", 10.7, 0, true},
        {"ESTRUTURAS - PR\xC3\x89-DIMENSIONAMENTO (distribui\xC3\xA7\xC3\xA3o)", 8.4, kPi / 6, true},
        {"Erro de nivelamento trigonom\xC3\xA9trico (distribu\xC3\xAD" "do)", 7.1, 3 * kPi / 4, false},
        {"Tubul\xC3\xA3o \xC3\x98" "6,3 c/ 10 (v\xC3\xA3o menor)", 10.7, -kPi / 3, false},
        {"A\xC3\x87\xC3\x83O \xC3\x89 \xC3\x9A", 3.0, 0, false},
        {"\xC3\x87\xC3\x83W", 180, kPi / 5, true},
    };
    constexpr int kSide = 700;
    rig->resize(kSide, kSide);
    for (const Case& c : cases) {
        const double advance = textAdvance(c.text, c.size, c.bold);
        // Along the baseline (dx, dy) on the y-down screen, the text centred on the canvas.
        const double dx = std::cos(c.angle), dy = -std::sin(c.angle);
        const double x = kSide / 2.0 - dx * advance / 2, y = kSide / 2.0 - dy * advance / 2;
        ASSERT_TRUE(rig->frame([&](Painter& p) {
            p.clear(kWhite);
            p.setBold(c.bold);
            p.setPlacedTexts(true);
            p.text(x, y, c.text, c.size, c.angle, kBlack);
            p.setPlacedTexts(false);
            p.setBold(false);
        }));
        double reach = -1e9, back = 1e9;
        for (int py = 0; py < kSide; ++py)
            for (int px = 0; px < kSide; ++px)
                if (channelGap(rig->rgb(px, py), 0xFFFFFF) > 100) {
                    const double along = (px + 0.5 - x) * dx + (py + 0.5 - y) * dy;
                    reach = std::max(reach, along);
                    back = std::min(back, along);
                }
        const std::string what = std::string(rig->name()) + " '" + c.text + "' at " + std::to_string(c.size) +
            " turned " + std::to_string(c.angle);
        EXPECT_LE(reach, advance + 1.5) << what;
        EXPECT_GE(back, -1.5 - 0.1 * c.size) << what; // a glyph's left bearing may be a little negative
        // The smoothed ink of a 3-pixel text is too faint to find its last letter by.
        if (c.size >= 5) {
            EXPECT_GE(reach, advance - 0.25 * c.size - 1) << what;
        }
    }
}

// The darkest grey (0 to 64) the system's own glyph of "\xC3\x89" in Arial at an em of `px` pixels
// has in the rows above the top of its "E" (GDI's GetGlyphOutline): the ink the font rasteriser
// gives the accent before any painter draws it.
int systemAccentInk(int px) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font =
        CreateFontW(-px, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS bare{}, accented{};
    GetGlyphOutlineW(dc, L'E', GGO_METRICS, &bare, 0, nullptr, &identity);
    const DWORD bytes = GetGlyphOutlineW(dc, 0x00C9, GGO_GRAY8_BITMAP, &accented, 0, nullptr, &identity);
    int darkest = 0;
    if (bytes != GDI_ERROR && bytes > 0) {
        std::vector<unsigned char> grey(bytes);
        GetGlyphOutlineW(dc, 0x00C9, GGO_GRAY8_BITMAP, &accented, bytes, grey.data(), &identity);
        const unsigned pitch = (accented.gmBlackBoxX + 3) & ~3u;
        const long above = accented.gmptGlyphOrigin.y - bare.gmptGlyphOrigin.y;
        for (long row = 0; row < above && row < long(accented.gmBlackBoxY); ++row)
            for (unsigned x = 0; x < accented.gmBlackBoxX && size_t(row) * pitch + x < grey.size(); ++x)
                darkest = std::max(darkest, int(grey[size_t(row) * pitch + x]));
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return darkest;
}

// A capital with an accent keeps its accent at the small sizes of the drawing's labels: the ink
// above the top of the same letter drawn without it. Direct2D draws it at every size. GDI+ draws
// the glyph the system's font rasteriser makes, all of it: under Wine that glyph of "\xC3\x89" at 7 to
// 9 pixels has its accent's row with no ink at all (GetGlyphOutline gives 0 of 64 on it), at 10
// pixels 41 of 64, and no call of the painter brings it back (a font four times as large in a
// world scaled to a quarter is drawn with the same glyph); where the system's glyph holds the
// accent, no clip or line height of the painter may cut it.
TEST_P(PainterText, ACapitalKeepsItsAccentAtSmallSizes) {
    auto rig = makeRig(GetParam());
    const std::string why = rig->unavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    constexpr int kSide = 48;
    rig->resize(kSide, kSide);
    // The first row from the top holding ink of the text.
    auto topOf = [&](const char* text, double size, bool placed) {
        EXPECT_TRUE(rig->frame([&](Painter& p) {
            p.clear(kWhite);
            p.setPlacedTexts(placed);
            p.text(10, 30, text, size, 0, kBlack);
            p.setPlacedTexts(false);
        }));
        for (int py = 0; py < kSide; ++py)
            for (int px = 0; px < kSide; ++px)
                if (channelGap(rig->rgb(px, py), 0xFFFFFF) > 60) return py;
        return kSide;
    };
    for (const bool placed : {true, false})
        for (const int size : {7, 8, 9, 10}) {
            const int bare = topOf("E", size, placed), accented = topOf("\xC3\x89", size, placed);
            const int system = systemAccentInk(size);
            const std::string what = std::string(rig->name()) + (placed ? " drawing" : " interface") + " text at " +
                std::to_string(size) + " px: E from row " + std::to_string(bare) + ", \xC3\x89 from row " +
                std::to_string(accented) + "; the system's glyph gives its accent " + std::to_string(system) +
                " of 64";
            ASSERT_LT(bare, kSide) << what;
            if (GetParam() || system >= 16) {
                EXPECT_LE(accented, bare - 1) << what;
            }
        }
}

TEST(GdipPainterText, WidthTableKeysOnEighthPixels) {
    GdipRig rig;
    ASSERT_EQ(rig.unavailable(), "");
    rig.resize(32, 32);
    GdipText& text = testText();
    ASSERT_TRUE(rig.frame([&](Painter& p) {
        const size_t before = text.widths.size();
        p.textWidth("chave unica 1", 12.0);
        p.textWidth("chave unica 1", 12.06); // near(8 x 12.06) = 96, the same entry
        EXPECT_EQ(text.widths.size(), before + 1);
        p.textWidth("chave unica 1", 12.07); // 97: a new entry
        EXPECT_EQ(text.widths.size(), before + 2);
    }));
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// Lines far shorter than a pixel, as a dense drawing at its extents sends them through the
// gathering of short lines: each leaves a mark wherever on the pixel grid it falls, on both
// engines (under Wine each drew such a line only where it crossed a pixel's centre).
TEST(ScreenSpecks, EveryShortLineLeavesAMark) {
    for (const bool direct2d : {false, true}) {
        std::unique_ptr<ScreenRig> rig;
        if (direct2d) rig = std::make_unique<D2DRig>();
        else rig = std::make_unique<GdipRig>();
        if (!rig->unavailable().empty()) continue;
        SCOPED_TRACE(rig->name());
        const int size = 64;
        rig->resize(size, size);
        // Sixteen phases across a pixel in x and in y, one segment 0.34 x 0.2 pixels in each cell of 4 x 4.
        ShortLines lines;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const double x = 4 * i + 1.5 + i / 16.0, y = 4 * j + 1.5 + j / 16.0;
                lines.add(0xFFFFFFFFu, 1.0, {x, y}, {x + 0.34, y + 0.2});
            }
        ASSERT_TRUE(rig->frame([&](Painter& p) {
            p.clear(0xFF000000u);
            lines.draw(p);
        }));
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                uint32_t sum = 0;
                for (int y = 4 * j; y < 4 * j + 4; ++y)
                    for (int x = 4 * i; x < 4 * i + 4; ++x) sum += rig->rgb(x, y) & 0xFF;
                EXPECT_GT(sum, 40u) << "phase " << i << ", " << j;
            }
    }
}

// A polyline that runs straight through a vertex or turns back on itself draws its segments and
// nothing past them: under Wine, Direct2D capped such a join with a bar 25 pixels long beyond the
// vertex, strokes that crossed the view where the drawing has none.
TEST(ScreenStrokes, CollinearJoinsDrawNothingPastTheLine) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        bool closed;
    };
    const Case cases[] = {
        {"straight through", {{10, 40}, {30, 40}, {34, 40}, {34, 70}}, false},
        {"back on itself", {{10, 40}, {34, 40}, {20, 40}, {20, 70}}, false},
        {"a slanted run", {{10, 70}, {16, 64}, {22, 58}, {28, 52}}, false},
        {"a ring with a mid-side vertex", {{10, 40}, {22, 40}, {34, 40}, {34, 70}, {10, 70}}, true},
        {"repeated points", {{10, 40}, {34, 40}, {34, 40}, {34, 70}}, false},
    };
    for (const bool direct2d : {false, true}) {
        std::unique_ptr<ScreenRig> rig = makeRig(direct2d);
        if (!rig->unavailable().empty()) continue;
        SCOPED_TRACE(rig->name());
        rig->resize(120, 120);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(rig->frame([&](Painter& p) {
                p.clear(kWhite);
                p.setPen(0xFF000000u, 2, false);
                p.polyline(c.points, c.closed);
            }));
            Box box;
            for (const Vec2& q : c.points) box.add(q);
            int inside = 0, beyond = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 120; ++x) {
                    if (channelGap(rig->rgb(x, y), 0xFFFFFF) <= 100) continue;
                    const bool onLine = x >= box.xmin - 3 && x <= box.xmax + 3 && y >= box.ymin - 3 && y <= box.ymax + 3;
                    ++(onLine ? inside : beyond);
                }
            EXPECT_GT(inside, 20);
            EXPECT_EQ(beyond, 0);
        }
    }
}

} // namespace
} // namespace kz::test
