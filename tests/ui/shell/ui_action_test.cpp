#include <gtest/gtest.h>

#include "core/document/editor/editor.h"
#include "core/ui/palette/palette_state.h"

namespace kztest {
namespace {

// The table hands each action to the part it belongs to; a handler that declines leaves the
// action to the rows after it, and an action no one knows is declined.
TEST(UiAction, PrefixesReachTheirHandlersAndUnknownOnesAreDeclined) {
    kz::Editor ed;
    EXPECT_TRUE(ed.uiAction("panel"));
    EXPECT_FALSE(ed.panel);
    EXPECT_TRUE(ed.uiAction("tab:0"));
    EXPECT_TRUE(ed.panel);
    EXPECT_EQ(ed.layout.toolspaceTab, 0);
    EXPECT_TRUE(ed.uiAction("#GRADE"));
    EXPECT_TRUE(ed.grid);
    EXPECT_TRUE(ed.uiAction("pal:open"));
    EXPECT_TRUE(ed.commandPalette->open);
    EXPECT_TRUE(ed.uiAction("pal:box"));
    EXPECT_TRUE(ed.uiAction("start:none"));
    EXPECT_TRUE(ed.uiAction("ring:X")) << "a letter that is no compass point is taken and ignored";
    for (const char* unknown :
         {"", "panelx", "rib:nothing", "vcrot:x", "view:NADA", "start:other", "pal:", "#NADA", "zz:1"})
        EXPECT_FALSE(ed.uiAction(unknown)) << unknown;
}

} // namespace
} // namespace kztest
