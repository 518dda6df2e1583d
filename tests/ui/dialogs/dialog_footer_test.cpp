// A form's footer stays drawn while a popup one of its fields opened is over it.
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/text/accents.h"
#include "core/host/host.h"
#include "core/ui/popups/tool_windows_state.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "tests/ui/dialogs/window_host.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kz::test {
namespace {

// CONFIGURAR's tab of the interface's looks.
constexpr int32_t kInterfaceTab = 6;

TEST(DialogFooter, StaysDrawnWhileAFieldsListIsOpen) {
    for (const bool inWindow : {false, true}) {
        const std::string where = inWindow ? "in the dialog window" : "in the main window";
        auto ed = panelEditor();
        ed->startScreen->dismissed = true;
        WindowHost host;
        host.tools = inWindow;
        ed->host = &host;
        ed->openSettings(kInterfaceTab);
        FreshPainter first;
        ed->paint(first);
        if (inWindow) ed->drawDialogWindow(first);
        const Dialog& form = *ed->dialogs.back();
        size_t field = form.fields.size();
        for (size_t n = 0; n < form.fields.size(); ++n)
            if (form.fields[n].label == "Cor de destaque") field = n;
        ASSERT_LT(field, form.fields.size()) << where;
        ed->dialogAction("dlg:dd:" + std::to_string(field));
        ASSERT_EQ(ed->dialogs.size(), 2u) << where;
        ASSERT_EQ(ed->dialogs.back()->kind, 3) << where;

        FreshPainter p;
        ed->paint(p);
        if (inWindow) ed->drawDialogWindow(p);
        for (const char* label : {"OK", "Cancelar", "Aplicar", "Tab = proximo campo"})
            EXPECT_TRUE(findText(p, label) || findText(p, accentuate(label))) << label << " " << where;
        // The form under the list answers no click: the list is what the pointer reaches.
        const auto& hits = inWindow ? ed->toolWindows->dialogHits : ed->hitRegions;
        for (const HitRegion& h : hits) EXPECT_NE(h.action, "dlg:ok") << where;
        ed->host = nullptr;
    }
}

} // namespace
} // namespace kz::test
