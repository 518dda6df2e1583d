// Services of the interface shell and the dialogs the setting commands call, in their least form:
// the named views turn the main view's camera; the legend dialog is the interface's own. Each
// goes when its part brings the real one.
#include "core/commands/settings/view_services.h"

#include <numbers>

#include "core/document/editor/editor.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

struct NamedView {
    const char* name;
    bool threeD;
    double yawDegrees, pitchDegrees;
};

constexpr NamedView kViews[] = {
    {"PLANTA", false, 0, 90}, {"TOPO", false, 0, 90},    {"SO", true, 225, 35.264}, {"SE", true, 315, 35.264},
    {"NE", true, 45, 35.264}, {"NO", true, 135, 35.264}, {"N", true, 90, 0},        {"S", true, 270, 0},
    {"L", true, 0, 0},        {"O", true, 180, 0},
};

} // namespace

void setViewByName(Editor& editor, const std::string& name) {
    const std::string key = upperAscii(trim(name));
    for (const NamedView& view : kViews) {
        if (key != view.name) continue;
        constexpr double toRad = std::numbers::pi / 180.0;
        editor.view3dActive = view.threeD;
        editor.cam3dYaw = view.yawDegrees * toRad;
        editor.cam3dPitch = view.pitchDegrees * toRad;
        if (view.threeD) editor.fit3dView();
        ++editor.displayStamp;
        return;
    }
    editor.print("Vista desconhecida: " + key);
}

void openLegendDialog(Editor& editor) { editor.openLegendDialog(); }

} // namespace kz
