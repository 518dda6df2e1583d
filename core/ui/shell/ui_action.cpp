// Clicked regions' action strings, dispatched by their prefix.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/ui/toolspace/toolspace_actions.h"
#include "core/ui/palette/palette_index.h"
#include "core/ui/panels/right/property_choices.h"
#include "core/ui/panels/right/property_inline_edit.h"
#include "core/ui/ribbon/ribbon.h"
#include "core/document/view/viewer3d_state.h"
#include "core/ui/palette/palette_state.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A leading decimal number, held within int32 rather than wrapped; 0 when there is none.
int32_t leadingIndex(std::string_view s) {
    const std::string text(s);
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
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

// Plan rotation in whole steps of 15 degrees.
double roundedRotation(double radians) {
    const double step = kPi / 12;
    return std::round(radians / step) * step;
}

} // namespace

bool Editor::uiAction(const std::string& action) {
    const std::string_view a = action;
    if (startsWith(a, "dlg:")) {
        dialogAction(action);
        return true;
    }
    // The style lists' chips: edit a style, or start a new one from the current or first style.
    if (a == "pros:psnew") {
        openPointStyleEditor(doc.currentPointStyle, true);
        return true;
    }
    if (startsWith(a, "pros:psedit:")) {
        openPointStyleEditor(std::string(a.substr(12)), false);
        return true;
    }
    if (a == "pros:stnew") {
        openStyleEditor(doc.surfaces.empty() ? std::string("Padrao") : doc.surfaces.front().styleName, true);
        return true;
    }
    if (startsWith(a, "pros:stedit:")) {
        openStyleEditor(std::string(a.substr(12)), false);
        return true;
    }
    // The choice lists of the side panels and the Toolspace's own actions live with the Toolspace.
    if (toolspaceAction(*this, action)) return true;
    if (startsWith(a, "rp:")) {
        if (propertyChoiceAction(*this, action)) {
            markChanged(Change::Display);
            return true;
        }
        if (a == "rp:panel") rightPanel = !rightPanel;
        else if (startsWith(a, "rp:tab:")) {
            rightPanelTab = leadingIndex(a.substr(7)) == 1 ? 1 : 0;
            rightPanelScroll = 0;
        } else if (a == "rp:enter") keyDown(Key::Enter);
        else if (a == "rp:esc") keyDown(Key::Esc);
        else if (a == "rp:selclear") selection.clear();
        else if (a == "rp:search") openCommandPalette(rightPanelSearch);
        else if (startsWith(a, "rp:run:")) {
            print("Comando: " + std::string(a.substr(7)));
            runCommand(std::string(a.substr(7)));
        } else if (startsWith(a, "rp:prop:")) {
            beginPropertyEdit(*this, std::string(a.substr(8)));
        } else if (startsWith(a, "rp:opt:")) {
            submitLine(std::string(a.substr(7)));
            pumpQueuedInputs();
        }
        markChanged(Change::Display);
        return true;
    }
    if (startsWith(a, "rib:tab:")) {
        const int32_t i = std::max(0, leadingIndex(a.substr(8)));
        ribbonContextSelected = size_t(i) >= buildRibbon().size();
        if (!ribbonContextSelected) ribbonTab = i;
        ribbonMin = false;
        updateTopBand();
        ribbonScroll = 0;
        return true;
    }
    if (a == "rib:min") {
        ribbonMin = !ribbonMin;
        updateTopBand();
        return true;
    }
    if (startsWith(a, "rib:scroll:")) {
        ribbonScroll = std::max(0.0, ribbonScroll + 240.0 * leadingIndex(a.substr(11)));
        return true;
    }
    if (a == "panel") {
        panel = !panel;
        return true;
    }
    if (startsWith(a, "tab:")) {
        toolspaceTab = leadingIndex(a.substr(4));
        panel = true;
        leftPanelScroll = 0;
        markChanged(Change::Display);
        return true;
    }
    if (a == "dtab:new") {
        newTab();
        return true;
    }
    if (a == "space:newview" || a == "space:new" || a == "space:del") return true; // with the sheets
    if (startsWith(a, "space:")) {
        enterSpace(leadingIndex(a.substr(6)));
        return true;
    }
    if (a == "vc:HOME") {
        const bool was3d = view3dActive;
        setView("SO");
        if (was3d) fit3dView();
        return true;
    }
    if (a == "vc:TOPO") {
        setView("PLANTA");
        return true;
    }
    if (startsWith(a, "vc:")) {
        setView(std::string(a.substr(3)));
        return true;
    }
    if (startsWith(a, "v3:")) {
        if (a == "v3:close") {
            viewer3d->open = false;
            viewer3d->dragMode = 0;
        } else if (a == "v3:ext") {
            fitViewer3d();
        } else if (a == "v3:zplus") {
            viewer3d->exaggeration = std::min(1.5 * viewer3d->exaggeration, 50.0);
        } else if (a == "v3:zminus") {
            viewer3d->exaggeration = std::max(viewer3d->exaggeration / 1.5, 0.2);
        } else if (a == "v3:sel") {
            if (selection.empty()) print("Selecione objetos na planta e clique em Selecao.");
            else openViewer3d(selection, false);
        } else if (a == "v3:all") {
            openViewer3d({}, true);
        } else if (startsWith(a, "v3:view:")) {
            const std::string name(a.substr(8));
            double yaw = 0, pitch = 0;
            if ((name == "TOPO" || name == "SO" || name == "SE" || name == "NE" || name == "NO") &&
                viewPreset(name.c_str(), yaw, pitch)) {
                viewer3d->yaw = yaw;
                viewer3d->pitch = pitch;
            }
        }
        markChanged(Change::Display);
        return true;
    }
    if (a == "vcrot:drag") {
        if (view3dActive || activeSheet >= 0) return true;
        const Vec2 c{drawingArea().xmax - 84, topBandHeight + 88};
        mouseDrag.planRotate = true;
        mouseDrag.roseAngle = std::atan2(c.y - cursorScreen.y, cursorScreen.x - c.x);
        mouseDrag.roseTotal = planRotation;
        return true;
    }
    if (a == "view:PLANTA" || a == "view:SO3") {
        setView(a == "view:PLANTA" ? "PLANTA" : "SO");
        return true;
    }
    if (startsWith(a, "ring:")) {
        const std::string_view l = a.substr(5);
        // Only the four compass letters turn the view; anything else is ignored.
        if (l != "N" && l != "S" && l != "L" && l != "O") return true;
        const double angle = l == "N" ? 0 : l == "S" ? kPi : l == "L" ? kPi / 2 : -kPi / 2;
        if (view3dActive) cam3dYaw = angle;
        else setPlanRotation(angle, true);
        return true;
    }
    if (a == "vcrot:+" || a == "vcrot:-" || a == "vcrot:0") {
        const double step = kPi / 12;
        setPlanRotation(a == "vcrot:0" ? 0 : roundedRotation(planRotation + (a == "vcrot:+" ? step : -step)), true);
        return true;
    }
    if (bool* setting = toggleSetting(*this, a)) {
        *setting = !*setting;
        // Ortho and polar tracking exclude each other.
        if (a == "#ORTO" && ortho) polar = false;
        if (a == "#POLAR" && polar) ortho = false;
        markChanged(Change::Shown);
        saveSettings();
        return true;
    }
    if (startsWith(a, "cmd:")) {
        print("Comando: " + std::string(a.substr(4)));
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
    if (a == "view:PLANTA" || a == "view:SO3") {
        runCommand(a == "view:PLANTA" ? "VISTA PLANTA" : "VISTA SO");
        return true;
    }
    if (a == "pal:open") {
        openCommandPalette("");
        return true;
    }
    if (startsWith(a, "pal:run:")) {
        commandPalette->selection = std::max(0, leadingIndex(a.substr(8)));
        runPaletteChoice(*this);
        return true;
    }
    if (a == "pal:box") return true; // a click on the palette stays in it
    if (a == "start:hide") {
        startScreenDismissed = true;
        markChanged(Change::Display);
        return true;
    }
    if (startsWith(a, "start:open:")) {
        const int32_t i = leadingIndex(a.substr(11));
        if (i < 0 || size_t(i) >= recent.size()) return true;
        const std::string path = recent[size_t(i)];
        startScreenDismissed = true;
        if (!openDrawing(path)) {
            print("Nao foi possivel abrir " + path + ".");
            startScreenDismissed = false;
        }
        markChanged(Change::Display);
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
