/*
 * Checks the look of the interface, which is state of the whole process: the palette each look
 * number gives, the accent and drawing background settings, the slot names dialogs use, and what
 * the drawing helpers paint. A test picks a look with setUiTheme, then reads uiPalette or lets a
 * helper draw into a LogPainter. That painter keeps its calls as strings that start with the
 * operation's name, so the tests count prefixes and find a colour by the decimal text of its
 * packed value.
 */
#include "core/document/editor/editor.h"
#include "core/document/view/background.h"
#include "core/host/process_state.h"
#include "core/paint/rgba.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"
#include "paint/log_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kz::test {
namespace {

// Resets the look after each test: ChoiceTextsAndDialogSlotNames reads the palette before it sets
// a look and counts on the light set.
class ThemeTest : public ::testing::Test {
protected:
    void TearDown() override { resetProcessState(); }
};

size_t count(const LogPainter& p, const std::string& prefix) {
    return size_t(
        std::count_if(p.calls.begin(), p.calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

TEST_F(ThemeTest, LooksPickTheColourSetTheStyleAndTheBlackFlag) {
    setUiTheme(1);
    EXPECT_FALSE(uiPalette().framedStyle);
    EXPECT_EQ(uiPalette().text, rgba(226, 230, 235));
    EXPECT_EQ(uiPalette().inputBorder, rgba(64, 72, 84));
    setUiTheme(0);
    // A copy, so the setUiTheme calls in the loop cannot change the set compared against.
    const UiPalette light = uiPalette();
    EXPECT_TRUE(light.framedStyle);
    EXPECT_FALSE(light.blackChrome);
    EXPECT_EQ(light.text, rgba(28, 30, 34));
    EXPECT_EQ(light.statusFill, rgba(196, 213, 235));
    // Look 2 is the light set plus the black flag; 7 and -1 fall back to the light set without it.
    for (int visual : {2, 7, -1}) {
        setUiTheme(visual);
        UiPalette p = uiPalette();
        EXPECT_TRUE(p.framedStyle) << visual;
        EXPECT_EQ(p.blackChrome, visual == 2);
        // These two fields may differ by look, so they are levelled first and the equality then
        // covers the others.
        p.blackChrome = light.blackChrome;
        p.visual = light.visual;
        EXPECT_EQ(p, light) << "look " << visual << " paints the light set";
    }
}

TEST_F(ThemeTest, AccentAndBackgroundFollowTheirSettings) {
    Editor ed;
    // Values outside 1 to 3 do not share one fallback: -3 gives the blue, 9 the red.
    const struct {
        int32_t accent;
        uint32_t color;
    } accents[] = {{-3, rgba(45, 140, 235)},
                   {1, rgba(0, 170, 120)},
                   {2, rgba(235, 130, 40)},
                   {3, rgba(150, 110, 240)},
                   {9, rgba(220, 70, 90)}};
    for (const auto& c : accents) {
        ed.accent = c.accent;
        EXPECT_EQ(ed.applyUiTheme(), c.color) << c.accent;
        EXPECT_EQ(uiPalette().accent, c.color);
    }
    for (int bg : {0, 3, -1}) EXPECT_EQ(drawingBackgroundColor(bg), rgba(30, 34, 41)) << bg;
    EXPECT_EQ(drawingBackgroundColor(1), rgba(0, 0, 0));
    EXPECT_EQ(drawingBackgroundColor(2), rgba(16, 24, 38));
}

TEST_F(ThemeTest, ChoiceTextsAndDialogSlotNames) {
    EXPECT_EQ(visualFromChoice("Escuro (anterior)"), 1);
    EXPECT_EQ(visualFromChoice("Windows 7 preto"), 2);
    EXPECT_EQ(visualFromChoice("Windows 7 branco (padrao)"), 0);
    const UiPalette& p = uiPalette();
    // Compares addresses, since two slots may hold equal colours and a value alone would not tell
    // them apart.
    EXPECT_EQ(paletteSlot(p, "wellBorder"), &p.inputBorder);
    EXPECT_EQ(*paletteSlot(p, "wellBorder"), rgba(171, 173, 179));
    EXPECT_EQ(paletteSlot(p, "inputBorder"), &p.fieldBorder) << "the dialogs' light border is its own slot";
    EXPECT_EQ(*paletteSlot(p, "inputBorder"), rgba(213, 220, 230));
    EXPECT_EQ(paletteSlot(p, "panelBg"), &p.panelFill);
    // An unknown name yields null, so a caller has to test the result before reading through it.
    EXPECT_EQ(paletteSlot(p, "nada"), nullptr);
    setUiTheme(1);
    EXPECT_EQ(*paletteSlot(uiPalette(), "inputBorder"), rgba(60, 68, 80));
}

TEST_F(ThemeTest, FramedFillsDrawStripsAndFlatOnesRoundedFills) {
    setUiTheme(0);
    LogPainter thin;
    drawHoverFill(thin, 0, 0, 20, 2, 3); // height 2 or less: one strip in the default colour
    EXPECT_EQ(count(thin, "fillPolygon"), 1u);
    EXPECT_EQ(count(thin, "fillRect"), 1u);
    EXPECT_NE(thin.calls.back().find(std::to_string(rgba(250, 251, 253))), std::string::npos);
    LogPainter tall;
    drawActiveFill(tall, 0, 0, 20, 10.5, 3); // ceil(8.5) = 9 strips, the last in the bottom colour
    EXPECT_EQ(count(tall, "fillRect"), 9u);
    EXPECT_NE(tall.calls.back().find(std::to_string(rgba(193, 219, 252))), std::string::npos);

    setUiTheme(1);
    LogPainter flat;
    drawHoverFill(flat, 0, 0, 20, 12, 4);
    ASSERT_EQ(flat.calls.size(), 1u);
    EXPECT_NE(flat.calls[0].find(std::to_string(uiPalette().hoverFill)), std::string::npos);
}

TEST_F(ThemeTest, ButtonSplitsItsGradientAndInputBoxesTreatHotByStyle) {
    setUiTheme(0);
    LogPainter button;
    // The strips cover the height less 2, here 18, so the two parts must add up to exactly that.
    drawButtonFace(button, 0, 0, 60, 20, false, false, false);
    // Upper gradient of floor(0.45 * 18) = 8 strips, then the lower part of 10.
    EXPECT_EQ(count(button, "fillRect"), 18u);
    LogPainter framedHot, framedFocus;
    drawInputBox(framedHot, 0, 0, 50, 20, false, true);
    drawInputBox(framedFocus, 0, 0, 50, 20, true, false);
    EXPECT_EQ(framedHot.calls, framedFocus.calls);
    setUiTheme(1);
    LogPainter flatHot, flatCold;
    drawInputBox(flatHot, 0, 0, 50, 20, false, true);
    drawInputBox(flatCold, 0, 0, 50, 20, false, false);
    EXPECT_EQ(flatHot.calls, flatCold.calls);
}

TEST_F(ThemeTest, SectionHeaderAdvancesTheRunningY) {
    for (int visual : {0, 1}) {
        setUiTheme(visual);
        LogPainter p;
        // Passed by reference and moved on by 24, from 10 to 34, in the framed and the flat look
        // alike.
        double y = 10;
        drawSectionHeader(p, 5, y, 200, "Camadas");
        EXPECT_EQ(y, 34);
        EXPECT_GT(count(p, "text"), 0u);
    }
}

} // namespace
} // namespace kz::test
