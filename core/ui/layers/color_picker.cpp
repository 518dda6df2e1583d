// The ACI colour picker: opening it over the stack and drawing its cells. A pick closes the
// picker before the caller's function runs, so that function may change the dialog below.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// The outline of a hovered or current cell and its "dlg:aci:" region, over its fill.
void markAciCell(AciCellState& s, double x, double y, double size, int32_t aci) {
    Painter& p = *s.painter;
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

} // namespace

void drawAciCell(AciCellState& s, double x, double y, double size, int32_t aci) {
    s.painter->fillRect(x, y, size, size, aciColor(aci));
    markAciCell(s, x, y, size, aci);
}

namespace {

// The index colours 10 to 249: 24 columns of 19 pixels, 10 rows 17 apart, each cell 19 high, so
// that a later row's cells lie over the two pixels they share with the row above.
constexpr int kGridColumns = 24, kGridRows = 10, kGridCell = 19, kGridStep = 17;
constexpr int kGridWidth = kGridColumns * kGridCell, kGridHeight = (kGridRows - 1) * kGridStep + kGridCell;
int32_t gridAci(int r, int c) { return 10 + 10 * c + r; }

// The grid as one picture (image pixels, rows from the top), each cell filled as the cells would
// be: in the colour the painter shows a fill in (the black look's own), as it shows the standard
// and grey cells beside the grid, a picture's pixels being passed on as they are.
std::vector<uint32_t> gridPicture(Painter& p) {
    std::vector<uint32_t> pixels(size_t(kGridWidth) * size_t(kGridHeight), 0);
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            const uint32_t colour = imagePixelOf(p.fillShown(aciColor(gridAci(r, c))));
            for (int y = r * kGridStep; y < r * kGridStep + kGridCell; ++y)
                std::fill_n(pixels.begin() + ptrdiff_t(size_t(y) * kGridWidth + size_t(c * kGridCell)), kGridCell, colour);
        }
    return pixels;
}

} // namespace

void drawColorPicker(Editor& ed, Painter& p, Dialog& d, bool active) {
    const UiPalette& pal = uiPalette();
    editorHooks().drawDialogFrame(ed, p, d, 380, iconKeyFor("COR"));
    const double x0 = d.x + 18, base = d.y + 58;
    int32_t hovered = -1;
    AciCellState cell{&ed, &p, &d, active, &hovered};
    p.text(x0, base + 10, "Padrao", 11, 0, pal.textSecondary);
    for (int32_t n = 1; n <= 9; ++n) drawAciCell(cell, x0 + 34.0 * (n - 1), base + 18, 32, n);
    p.text(x0, base + 74, "Indice de cores (10 a 249)", 11, 0, pal.textSecondary);
    // The 240 index cells as one picture: a frame draws them in one call, and opening the picker
    // or a pick stays a few calls for the window's patching (past a few hundred changed calls it
    // draws the whole window again, the dialog under the picker too). Where no picture can be
    // drawn, the cells one by one, row by row.
    const double gx = x0, gy = base + 82;
    const std::vector<uint32_t> picture = gridPicture(p);
    if (!p.image(picture.data(), kGridWidth, kGridHeight, gx, gy, kGridWidth, kGridHeight))
        for (int r = 0; r < kGridRows; ++r)
            for (int c = 0; c < kGridColumns; ++c)
                p.fillRect(gx + kGridCell * c, gy + kGridStep * r, kGridCell, kGridCell, aciColor(gridAci(r, c)));
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            markAciCell(cell, gx + kGridCell * c, gy + kGridStep * r, kGridCell, gridAci(r, c));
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
