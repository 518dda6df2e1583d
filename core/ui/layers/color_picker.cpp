// The ACI colour picker: opening it over the stack and drawing its cells. A pick closes the
// picker before the caller's function runs, so that function may change the dialog below.
#include <memory>
#include <string>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/aci_color.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/ui/icons/icons.h"
#include "core/ui/layers/layer_views.h"
#include "core/ui/theme/ui_theme.h"

namespace kz {

void Editor::openColorPicker(int32_t current, bool allowByLayer, std::function<void(int)> onPick) {
    auto d = std::make_unique<Dialog>();
    d->kind = 2;
    d->title = "Selecionar cor (ACI)";
    d->command = "COR";
    d->width = 500;
    d->number = current;
    d->allowByLayer = allowByLayer;
    d->onPick = std::move(onPick);
    pushDialog(std::move(d));
}

void drawAciCell(AciCellState& s, double x, double y, double size, int32_t aci) {
    Painter& p = *s.painter;
    p.fillRect(x, y, size, size, aciColor(aci));
    const Vec2 m = s.editor->cursorScreen;
    const bool hot = s.active && m.x >= x && m.x <= x + size && m.y >= y && m.y <= y + size;
    uint32_t outline = 0;
    if (hot) {
        outline = rgba(255, 255, 255);
        if (s.hovered) *s.hovered = aci;
    } else if (aci == s.dialog->number) {
        outline = uiPalette().accent;
    }
    if (outline != 0) {
        p.setPen(outline, 2, false);
        p.polyline({{x - 1, y - 1}, {x + size - 1, y - 1}, {x + size - 1, y + size - 1}, {x - 1, y + size - 1}}, true);
    }
    if (s.active) s.editor->addHit(x, y, size, size, "dlg:aci:" + std::to_string(aci), "");
}

void drawColorPicker(Editor& ed, Painter& p, Dialog& d, bool active) {
    const UiPalette& pal = uiPalette();
    editorHooks().drawDialogFrame(ed, p, d, 380, iconKeyFor("COR"));
    const double x0 = d.x + 18, base = d.y + 58;
    int32_t hovered = -1;
    AciCellState cell{&ed, &p, &d, active, &hovered};
    p.text(x0, base + 10, "Padrao", 11, 0, pal.textSecondary);
    for (int32_t n = 1; n <= 9; ++n) drawAciCell(cell, x0 + 34.0 * (n - 1), base + 18, 32, n);
    p.text(x0, base + 74, "Indice de cores (10 a 249)", 11, 0, pal.textSecondary);
    // Row by row, so that a later row's cells lie over the two pixels they share with the row above.
    for (int32_t r = 0; r < 10; ++r)
        for (int32_t c = 0; c < 24; ++c) drawAciCell(cell, x0 + 19.0 * c, base + 82 + 17.0 * r, 19, 10 + 10 * c + r);
    p.text(x0, base + 270, "Cinzas", 11, 0, pal.textSecondary);
    for (int32_t k = 0; k < 6; ++k) drawAciCell(cell, x0 + 60 + 26.0 * k, base + 260, 24, 250 + k);
    // The footer stays drawn under a dialog above; its buttons answer only on top.
    const double by = d.y + 380 - 46;
    const std::string special = d.subtitle.empty() ? "Por camada" : d.subtitle;
    std::string info;
    if (hovered >= 0) info = "ACI " + std::to_string(hovered);
    else if (d.number == 0 || d.number == 256) info = "Atual: " + special;
    else info = "Atual: ACI " + std::to_string(d.number);
    p.text(d.x + 20, by + 21, info, 12, 0, pal.text);
    if (d.allowByLayer)
        editorHooks().dialogButton(ed, p, d.x + d.width - 236, by, 112, 30, special, "dlg:aci:256", false, "",
                                     active);
    editorHooks().dialogButton(ed, p, d.x + d.width - 116, by, 100, 30, "Cancelar", "dlg:cancel", false, "", active);
}

} // namespace kz
