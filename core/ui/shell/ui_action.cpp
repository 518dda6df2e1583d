// Clicked regions' action strings: one table of prefixes, each to the handler of the part of the
// interface the region belongs to, tried in order. A handler may decline an action of its prefix
// (false), and the next row that fits tries it.
#include <string>
#include <string_view>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/ui/palette/palette_actions.h"
#include "core/ui/panels/right/right_panel_actions.h"
#include "core/ui/ribbon/ribbon_actions.h"
#include "core/ui/shell/norm_alert_panel.h"
#include "core/ui/startscreen/start_actions.h"
#include "core/ui/styles/style_list_actions.h"
#include "core/ui/toolspace/toolspace_actions.h"
#include "core/sheets/commands/space_actions.h"
#include "core/ui/view3d/view_actions.h"
#include "core/ui/widgets/action_text.h"

namespace kz {

namespace {

// The status bar's drawing-mode toggles: the setting each one inverts.
bool* toggleSetting(Editor& ed, std::string_view action) {
    if (action == "#GRADE") return &ed.grid;
    if (action == "#SNAP") return &ed.snap;
    if (action == "#OSNAP") return &ed.osnap;
    if (action == "#OTRACK") return &ed.otrack2;
    if (action == "#DYN") return &ed.dyn;
    if (action == "#LWT") return &ed.lwDisplay;
    if (action == "#ORTO") return &ed.ortho;
    if (action == "#POLAR") return &ed.polar;
    return nullptr;
}

// The status bar and the command line's own buttons ("#..."), the object-snap menu and the clean
// screen.
bool statusBarAction(Editor& ed, std::string_view a) {
    if (bool* setting = toggleSetting(ed, a)) {
        *setting = !*setting;
        // Ortho and polar tracking exclude each other.
        if (a == "#ORTO" && ed.ortho) ed.polar = false;
        if (a == "#POLAR" && ed.polar) ed.ortho = false;
        ed.markChanged(Change::Shown);
        ed.saveSettings();
        return true;
    }
    if (a == "#CMDGRIP" || a == "#RIBGRP") return true; // the grip's drag is mouse handling
    if (a == "#CMDEXP") {
        ed.toggleCommandRows();
        return true;
    }
    if (actionStartsWith(a, "#OPT:")) {
        if (ed.activeCommand) ed.submitLine(std::string(a.substr(5)));
        return true;
    }
    if (a == "#ANNO") {
        // On a sheet the chip speaks of a view's scale; elsewhere of the drawing's annotation scale.
        const PaperSpaceState& ps = ed.paperSpace;
        const int32_t view = ps.selectedView >= 0 ? ps.selectedView
            : ps.activeView != -2                 ? ps.activeView
            : ps.mainViewSelected                 ? -1
                                                  : -2;
        Box rect;
        Vec2 centre;
        int32_t scale = 0;
        if (ps.currentSheet >= 0 && ed.sheetViewGeometry(view, rect, centre, scale)) ed.vpScalePopup(view);
        else ed.chooseAnnoScale(ed.cursorScreen.x, ed.windowHeight - ed.layout.statusBarHeight);
        return true;
    }
    if (a == "osmenu") {
        ed.openOsnapMenu(ed.windowWidth - 300, ed.windowHeight - ed.layout.statusBarHeight - 4);
        return true;
    }
    if (a == "ui:clean") {
        ed.toggleCleanScreen();
        return true;
    }
    return false;
}

// A command button ("cmd:") and a completion row ("ac:").
bool commandLineAction(Editor& ed, std::string_view a) {
    if (actionStartsWith(a, "cmd:")) {
        ed.print("Comando: " + std::string(a.substr(4)));
        ed.runCommand(std::string(a.substr(4)));
        return true;
    }
    if (actionStartsWith(a, "ac:")) {
        ed.applyCompletionRow(actionIndex(a.substr(3)));
        return true;
    }
    return false;
}

// The left panel's switch ("panel") and the Toolspace's tabs ("tab:").
bool leftPanelAction(Editor& ed, std::string_view a) {
    if (a == "panel") {
        ed.panel = !ed.panel;
        return true;
    }
    if (actionStartsWith(a, "tab:")) {
        ed.layout.toolspaceTab = actionIndex(a.substr(4));
        ed.panel = true;
        ed.layout.leftPanelScroll = 0;
        ed.markChanged(Change::Display);
        return true;
    }
    return false;
}

// The strip of drawing tabs ("dtab:").
bool documentTabAction(Editor& ed, std::string_view a) {
    if (a == "dtab:new") {
        ed.newTab();
        return true;
    }
    if (actionStartsWith(a, "dtab:sel:")) {
        ed.switchTab(actionIndex(a.substr(9)));
        return true;
    }
    if (actionStartsWith(a, "dtab:close:")) {
        ed.closeTab(actionIndex(a.substr(11)), false);
        return true;
    }
    return false;
}

struct ActionRow {
    std::string_view prefix; // "" fits every action
    bool (*handle)(Editor&, std::string_view action);
};

const ActionRow kActions[] = {
    {"dlg:",
     [](Editor& ed, std::string_view a) {
         ed.dialogAction(std::string(a));
         return true;
     }},
    {"pros:", styleListAction},
    // The choice lists of the side panels and the Toolspace's own actions live with the Toolspace.
    {"", [](Editor& ed, std::string_view a) { return toolspaceAction(ed, std::string(a)); }},
    {"rp:", rightPanelAction},
    {"rib:", ribbonAction},
    {"panel", leftPanelAction},
    {"tab:", leftPanelAction},
    {"dtab:", documentTabAction},
    {"space:", spaceAction},
    {"vpmax:",
     [](Editor& ed, std::string_view a) {
         if (a != "vpmax:keep" && a != "vpmax:back") return false;
         ed.vpMin(a == "vpmax:keep");
         return true;
     }},
    {"vc", viewCubeAction},
    {"v3:", viewer3dAction},
    {"view:", viewCubeAction},
    {"ring:", viewCubeAction},
    {"#", statusBarAction},
    {"cmd:", commandLineAction},
    {"ac:", commandLineAction},
    {"osmenu", statusBarAction},
    {"ui:clean", statusBarAction},
    {"pal:", paletteAction},
    {"start:", startScreenAction},
    {"alert:", normAlertAction},
};

} // namespace

bool Editor::uiAction(const std::string& action) {
    const std::string_view a = action;
    for (const ActionRow& row : kActions)
        if (actionStartsWith(a, row.prefix) && row.handle(*this, a)) return true;
    return false;
}

} // namespace kz
