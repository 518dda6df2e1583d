// Clicked regions' action strings, dispatched by their prefix.
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"

namespace kz {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A leading decimal number; 0 when there is none.
int32_t leadingIndex(std::string_view s) {
    const std::string text(s);
    return int32_t(std::strtol(text.c_str(), nullptr, 10));
}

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

} // namespace

bool Editor::uiAction(const std::string& action) {
    const std::string_view a = action;
    if (bool* setting = toggleSetting(*this, a)) {
        *setting = !*setting;
        // Ortho and polar tracking exclude each other.
        if (a == "#ORTO" && ortho) polar = false;
        if (a == "#POLAR" && polar) ortho = false;
        ++documentStamp;
        ++displayStamp;
        saveSettings();
        return true;
    }
    if (startsWith(a, "cmd:")) {
        runCommand(std::string(a.substr(4)));
        return true;
    }
    if (a == "#CMDGRIP" || a == "#RIBGRP" || a == "start:none") return true; // the grip's drag is mouse handling
    if (a == "#CMDEXP") {
        toggleCommandRows();
        return true;
    }
    if (startsWith(a, "#OPT:")) {
        if (activeCommand) submitLine(std::string(a.substr(5)));
        return true;
    }
    if (startsWith(a, "ac:")) {
        applyCompletionRow(leadingIndex(a.substr(3)));
        return true;
    }
    if (a == "osmenu") {
        openOsnapMenu(windowWidth - 300, windowHeight - statusBarHeight - 4);
        return true;
    }
    if (a == "ui:clean") {
        toggleCleanScreen();
        return true;
    }
    if (a == "#ANNO") return true; // the scale choosers come with the sheets
    if (a == "tab:2") {
        panel = true;
        toolspaceTab = 2;
        leftPanelScroll = 0;
        ++documentStamp;
        ++displayStamp;
        return true;
    }
    if (a == "pal:open") {
        openCommandPalette("");
        return true;
    }
    if (a == "start:hide") {
        startScreenDismissed = true;
        ++displayStamp;
        return true;
    }
    if (startsWith(a, "dtab:sel:")) {
        switchTab(leadingIndex(a.substr(9)));
        return true;
    }
    if (startsWith(a, "dtab:close:")) {
        closeTab(leadingIndex(a.substr(11)), false);
        return true;
    }
    if (a == "dtab:new") {
        newTab();
        return true;
    }
    return false;
}

} // namespace kz
