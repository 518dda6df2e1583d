/*
 * Checks the Editor's interface state without a real window. Most tests set public fields by hand
 * and then ask one question of the editor: which region is hit, whether a stamp moved, what the
 * palette holds. The last test runs a whole paint into a painter that logs its calls and compares
 * the log with the hit regions left behind. Regions are referred to by their index in registration
 * order, so the order of addHit calls matters throughout.
 */
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/document/view/viewer3d_state.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/palette/palette_state.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "paint/log_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace kz::test {
namespace {

// Gives the editor a 1200 x 800 window before fitting the command rows. The controls the stamp
// test places at y 780 to 798 lie inside that height.
Editor& sized(Editor& ed) {
    ed.windowWidth = 1200;
    ed.windowHeight = 800;
    ed.fitCommandRows();
    return ed;
}

TEST(HitRegions, ClippingKeepsWhatLiesInsideTheClip) {
    Editor ed;
    ed.hitClip = Box{};
    ed.hitClip.add(Vec2{100, 0});
    ed.hitClip.add(Vec2{300, 200});
    // The clip spans x 100 to 300, so this region, x 95 to 105, keeps its right half: x 100, width
    // 5.
    ed.addHit(95, 10, 10, 10, "a", "");
    // This one ends at x 100, exactly on the clip's edge. No width is left, so it is not
    // registered.
    ed.addHit(90, 10, 10, 10, "touches", "");
    ASSERT_EQ(ed.hitRegions.size(), 1u);
    EXPECT_EQ(ed.hitRegions[0], (HitRegion{100, 10, 5, 10, "a", ""}));
    // An empty Box means no clipping at all: the region is then stored as given, even with a
    // negative width.
    ed.hitClip = Box{};
    ed.addHit(10, 10, -4, 3, "negative", "tip");
    EXPECT_EQ(ed.hitRegions.back(), (HitRegion{10, 10, -4, 3, "negative", "tip"}));
}

TEST(HitRegions, TheLastRegisteredWinsAndEdgesCount) {
    Editor ed;
    // "under" gets index 0 and "over" index 1. At (60, 60) both match and the later one is
    // returned; (150, 150) is the far corner of "over", and one pixel further right gives -1.
    ed.addHit(0, 0, 100, 100, "under", "");
    ed.addHit(50, 50, 100, 100, "over", "");
    EXPECT_EQ(ed.hitAt(60, 60), 1);
    EXPECT_EQ(ed.hitAt(10, 10), 0);
    EXPECT_EQ(ed.hitAt(150, 150), 1) << "the right and bottom edges hit";
    EXPECT_EQ(ed.hitAt(151, 150), -1);
    EXPECT_FALSE(ed.uiClick(300, 300));
}

TEST(HitRegions, ColumnEdgesShowTheResizeCursor) {
    Editor ed;
    sized(ed);
    ed.addHit(0, 0, 10, 10, "dlg:tcolrs:2", "");
    ed.hoveredHit = 0;
    EXPECT_EQ(ed.cursorKind(), CursorKind::ColumnEdge);
    ed.hoveredHit = -1;
    // A column drag in progress holds the resize cursor even with no region under the pointer.
    ed.tableWindow->columnDrag = 1;
    EXPECT_EQ(ed.cursorKind(), CursorKind::ColumnEdge);
}

TEST(InterfaceState, StampsFollowLayoutSelectionAndHover) {
    Editor a, b;
    sized(a);
    sized(b);
    // With displayStamp made equal, the two editors must agree, so each difference found below
    // comes from the one field changed.
    b.displayStamp = a.displayStamp;
    EXPECT_EQ(a.viewStamp(), b.viewStamp());
    b.windowWidth += 1;
    EXPECT_NE(a.viewStamp(), b.viewStamp());
    EXPECT_NE(a.chromeStamp(), b.chromeStamp());
    b.windowWidth -= 1;
    // Both selections hold one entity, so the stamp has to depend on which id is selected, not on
    // how many.
    a.selection = {5};
    b.selection = {6};
    EXPECT_NE(a.viewStamp(), b.viewStamp());

    // Over the drawing the chrome stamp does not move with the pointer.
    Editor& ed = a;
    ed.selection.clear();
    const Box area = ed.drawingArea();
    ed.cursorScreen = {area.xmin + 10, area.ymin + 10};
    const uint64_t drawing = ed.chromeStamp();
    ed.cursorScreen = {area.xmax - 10, area.ymax - 10};
    EXPECT_EQ(ed.chromeStamp(), drawing);

    // Within one control it stays; onto the next one it changes.
    ed.chromeHitRegions = {{1000, 780, 30, 18, "#A", ""}, {1034, 780, 30, 18, "#B", ""}};
    // The first two positions lie in "#A", x 1000 to 1030; x 1040 lies in "#B", which starts at
    // 1034.
    ed.cursorScreen = {1005, 785};
    const uint64_t first = ed.chromeStamp();
    ed.cursorScreen = {1025, 790};
    EXPECT_EQ(ed.chromeStamp(), first);
    ed.cursorScreen = {1040, 790};
    EXPECT_NE(ed.chromeStamp(), first);
}

TEST(InterfaceState, PaletteTypingIsUtf8AndSurrogatePairsBecomeOneCharacter) {
    Editor ed;
    // A closed palette declines the character.
    EXPECT_FALSE(ed.paletteTypeChar('a'));
    ed.openCommandPalette("");
    EXPECT_TRUE(ed.paletteTypeChar(0xE9));
    EXPECT_EQ(ed.commandPalette->text, "\xC3\xA9");
    // Tab and delete (127) are taken by the open palette but add nothing to its text.
    EXPECT_TRUE(ed.paletteTypeChar(9));
    EXPECT_TRUE(ed.paletteTypeChar(127));
    EXPECT_EQ(ed.commandPalette->text, "\xC3\xA9");
    // U+1F600 arrives as D83D DE00 and is kept as its four bytes, not as two three-byte halves.
    EXPECT_TRUE(ed.paletteTypeChar(0xD83D));
    EXPECT_TRUE(ed.paletteTypeChar(0xDE00));
    EXPECT_EQ(ed.commandPalette->text, "\xC3\xA9\xF0\x9F\x98\x80");
    // The pair before is complete, so no first half is waiting. The text stays at two bytes plus
    // four.
    EXPECT_TRUE(ed.paletteTypeChar(0xDE00)) << "a lone second half is dropped";
    EXPECT_EQ(ed.commandPalette->text.size(), 6u);
    ed.closeCommandPalette();
    EXPECT_TRUE(ed.commandPalette->text.empty());
    EXPECT_FALSE(ed.commandPalette->open);
}

TEST(InterfaceState, CleanScreenRestoresThePanelsItHid) {
    Editor ed;
    // One side panel starts closed and the other open, so a restore that simply opened both would
    // fail.
    ed.panel = false;
    ed.rightPanel = true;
    ed.ribbonMin = false;
    ed.updateTopBand();
    const double top = ed.layout.topBandHeight;
    ed.toggleCleanScreen();
    EXPECT_FALSE(ed.rightPanel);
    EXPECT_LT(ed.layout.topBandHeight, top);
    EXPECT_EQ(ed.history.back(),
              "Tela limpa: paineis e faixa de opcoes recolhidos. Ctrl+0 (ou TELALIMPA) de novo volta como estava.");
    ed.toggleCleanScreen();
    EXPECT_FALSE(ed.panel);
    EXPECT_TRUE(ed.rightPanel);
    EXPECT_EQ(ed.layout.topBandHeight, top);
    EXPECT_EQ(ed.history.back(), "Paineis de volta.");
}

// Keeps no panel image, so every panel draws and registers its regions.
class FreshPanels : public LogPainter {
public:
    bool beginSlotCache(int, uint64_t, double, double, double, double) override { return false; }
};

// A host that offers tool windows. The 3D viewer gets its own window when it is open, the host
// supports one and the 3D view is not active in the editor.
class ToolWindowHost : public Host {
public:
    bool supportsToolWindows() override { return true; }
};

TEST(InterfaceState, StartScreenAndOwnWindowTests) {
    Editor ed;
    EXPECT_TRUE(ed.startScreenVisible());
    ed.blockEdit.name = "PORTA";
    EXPECT_FALSE(ed.startScreenVisible()) << "not while a block is edited";
    ed.blockEdit.name.clear();
    ed.uiAction("start:hide");
    EXPECT_FALSE(ed.startScreenVisible());

    ToolWindowHost host;
    ed.viewer3d->open = true;
    EXPECT_FALSE(ed.viewer3dInOwnWindow());
    ed.host = &host;
    EXPECT_TRUE(ed.viewer3dInOwnWindow());
    ed.view3dActive = true;
    EXPECT_FALSE(ed.viewer3dInOwnWindow());
    // The host is declared after the editor and so destroyed before it; clearing the pointer keeps
    // the editor from holding a dead host.
    ed.host = nullptr;
}

TEST(InterfaceState, PaintRegistersTheChromeRegionsAndMeasuresEachTextOnce) {
    Editor ed;
    sized(ed);
    ed.startScreen->dismissed = true; // its regions come after the chrome's
    FreshPanels p;
    ed.paint(p);
    EXPECT_FALSE(ed.hitRegions.empty());
    // The chrome's regions come first; the space tabs and the view cube over the drawing add
    // their own after them.
    ASSERT_LE(ed.chromeHitRegions.size(), ed.hitRegions.size());
    // std::equal reads as many regions from the second list as the first holds, so the size
    // assertion above must come first.
    EXPECT_TRUE(std::equal(ed.chromeHitRegions.begin(), ed.chromeHitRegions.end(), ed.hitRegions.begin()));
    for (size_t i = ed.chromeHitRegions.size(); i < ed.hitRegions.size(); ++i) {
        const std::string& a = ed.hitRegions[i].action;
        EXPECT_TRUE(a.rfind("vc", 0) == 0 || a.rfind("ring:", 0) == 0 || a.rfind("space:", 0) == 0) << a;
    }
    // A text measured in both weights is measured twice; the weight is what setBold last said.
    std::vector<std::string> widths;
    bool bold = false;
    for (const std::string& c : p.calls) {
        if (c.rfind("setBold ", 0) == 0) bold = c == "setBold 1";
        if (c.rfind("textWidth ", 0) == 0) widths.push_back((bold ? "b " : "r ") + c);
    }
    std::vector<std::string> unique = widths;
    // std::unique removes only neighbouring duplicates, hence the sort. Any text measured twice in
    // one weight makes the two sizes differ.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(widths.size(), unique.size()) << "each distinct text is measured once per frame";
    resetProcessState();
}

} // namespace
} // namespace kz::test
