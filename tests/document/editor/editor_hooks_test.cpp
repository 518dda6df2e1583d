/*
 * Checks the hooks through which the editor's document layer reaches services installed from
 * elsewhere. One test reads the shared table of the running program and asks each listed hook
 * whether it holds a function; the other makes hooks of its own and calls them before and after an
 * installation. The shared table is only read, so neither test can disturb the other or those that
 * run later.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace {

// Every service a lower layer calls through a hook is there in a program that links the core:
// an installer left out by the link would make a click, a key or a dialog silently do nothing.
TEST(EditorHooks, EveryHookIsInstalledBeforeMain) {
    // The test installs nothing itself, so it passes only if the installers have already run by
    // the time the table is read.
    const kz::EditorHooks& h = kz::editorHooks();
    // The rows are written by hand: a hook added to the table is checked only once it has a row
    // here. The name is carried along because installed() gives just a bool, and a failure has to
    // say which hook is empty.
    const std::pair<const char*, bool> hooks[] = {
        {"updateTitle", h.updateTitle.installed()},
        {"newTab", h.newTab.installed()},
        {"switchTab", h.switchTab.installed()},
        {"tabModified", h.tabModified.installed()},
        {"writeAllRecoveryCopies", h.writeAllRecoveryCopies.installed()},
        {"updateSnap", h.updateSnap.installed()},
        {"aiPoll", h.aiPoll.installed()},
        {"setUserAliases", h.setUserAliases.installed()},
        {"deliverInput", h.deliverInput.installed()},
        {"afterCommandStep", h.afterCommandStep.installed()},
        {"pumpQueuedInputs", h.pumpQueuedInputs.installed()},
        {"setCommandRows", h.setCommandRows.installed()},
        {"gripAt", h.gripAt.installed()},
        {"gripCommand", h.gripCommand.installed()},
        {"makeCommand", h.makeCommand.installed()},
        {"openViewDialog", h.openViewDialog.installed()},
        {"openPlotDialog", h.openPlotDialog.installed()},
        {"commitInlineEdit", h.commitInlineEdit.installed()},
        {"closeDialog", h.closeDialog.installed()},
        {"dialogInWindow", h.dialogInWindow.installed()},
        {"popupInWindow", h.popupInWindow.installed()},
        {"pointInDialog", h.pointInDialog.installed()},
        {"dialogChar", h.dialogChar.installed()},
        {"dialogTextNewline", h.dialogTextNewline.installed()},
        {"editKey", h.editKey.installed()},
        {"paletteKey", h.paletteKey.installed()},
        {"paletteTypeChar", h.paletteTypeChar.installed()},
        {"openListPopup", h.openListPopup.installed()},
        {"openContextMenu", h.openContextMenu.installed()},
        {"openOsnapMenu", h.openOsnapMenu.installed()},
        {"uiClick", h.uiClick.installed()},
        {"uiAction", h.uiAction.installed()},
        {"viewer3dInOwnWindow", h.viewer3dInOwnWindow.installed()},
        {"viewer3dMouse", h.viewer3dMouse.installed()},
        {"drawingBackground", h.drawingBackground.installed()},
        {"applyUiTheme", h.applyUiTheme.installed()},
        {"openCommandDialog", h.openCommandDialog.installed()},
        {"openCommandPalette", h.openCommandPalette.installed()},
        {"closeCommandPalette", h.closeCommandPalette.installed()},
        {"toggleCleanScreen", h.toggleCleanScreen.installed()},
        {"closeTab", h.closeTab.installed()},
        {"drawDialogFrame", h.drawDialogFrame.installed()},
        {"dialogButton", h.dialogButton.installed()},
        {"assistantAction", h.assistantAction.installed()},
        {"tableAction", h.tableAction.installed()},
        {"commitTableCellEdit", h.commitTableCellEdit.installed()},
        {"tableEditNextCell", h.tableEditNextCell.installed()},
        {"paintTableWindow", h.paintTableWindow.installed()},
        {"openSettings", h.openSettings.installed()},
        {"openLegendDialog", h.openLegendDialog.installed()},
        {"openLineweightDialog", h.openLineweightDialog.installed()},
        {"openPointTypeDialog", h.openPointTypeDialog.installed()},
        {"openUtmDialog", h.openUtmDialog.installed()},
        {"openSurfaceProps", h.openSurfaceProps.installed()},
        {"openPointStyleEditor", h.openPointStyleEditor.installed()},
        {"openStyleEditor", h.openStyleEditor.installed()},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names every listed
    // hook that is missing.
    for (const auto& [name, installed] : hooks) EXPECT_TRUE(installed) << name;
}

// An empty hook does nothing and answers a value-initialised result.
TEST(EditorHooks, AnEmptyHookAnswersNothing) {
    // Two of the hooks must make up a result when nothing is installed. The third returns void, so
    // its effect can be watched only through its reference argument.
    kz::Hook<int(int)> number;
    kz::Hook<std::string(const std::string&)> text;
    kz::Hook<void(int&)> action;
    int touched = 7;
    // Called while empty: the call must return normally, and touched, passed by reference, must
    // still be 7 afterwards.
    action(touched);
    EXPECT_FALSE(number.installed());
    EXPECT_EQ(number(3), 0);
    EXPECT_EQ(text("x"), "");
    EXPECT_EQ(touched, 7);
    // Installing changes the answer of the same hook object: the argument 3 gave 0 while it was
    // empty and now gives 6.
    number.install([](int v) { return v * 2; });
    EXPECT_EQ(number(3), 6);
}

} // namespace
