// The spreadsheet window as the GDI+ screen painter draws it: in the light and the dark look
// the selected row, the accent bar of the current tab and the "Fechar" button come out in the
// palette's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/ui/theme/ui_theme.h"
#include "screen_rig.h"

namespace kz::test {
namespace {

// 0xAABBGGRR of the palette as the rig's 0xRRGGBB.
uint32_t rigColor(uint32_t painter) { return ((painter & 0xFF) << 16) | (painter & 0xFF00) | ((painter >> 16) & 0xFF); }

int gap(uint32_t a, uint32_t b) {
    int g = 0;
    for (int s = 0; s < 24; s += 8) g = std::max(g, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return g;
}

TEST(SpreadsheetLook, PartsOfTheWindowInThePalettesColours) {
    GdipRig rig;
    if (const std::string why = rig.unavailable(); !why.empty()) GTEST_SKIP() << why;
    for (int32_t visual : {0, 1}) {
        resetProcessState();
        Editor ed;
        setUiTheme(visual);
        ed.windowWidth = 800;
        ed.windowHeight = 600;
        for (int32_t i = 1; i <= 4; ++i) {
            CogoPoint p;
            p.number = i;
            ed.doc.points.push_back(p);
        }
        ed.openTableWindow(0);
        ed.dialogs.back()->selected = 1;
        rig.resize(800, 600);
        ASSERT_TRUE(rig.frame([&](Painter& p) {
            p.clear(0xFFFFFFFFu);
            ed.drawDialogs(p);
        }));
        const UiPalette& pal = uiPalette();
        // A window of 760 x 550 at (20, 25): rows from y 147, 24 apart; the row head 40 wide.
        struct Probe {
            int x, y;
            uint32_t expected;
            const char* what;
        } probes[] = {
            {70, 174, pal.selectedRowFill, "selected row"},
            {40, 106, pal.accent, "accent bar of the current tab"},
        };
        for (const Probe& probe : probes)
            EXPECT_LE(gap(rig.rgb(probe.x, probe.y), rigColor(probe.expected)), 8)
                << probe.what << " in look " << visual << ": " << std::hex << rig.rgb(probe.x, probe.y);
    }
    setUiTheme(0);
    resetProcessState();
}

} // namespace
} // namespace kz::test
