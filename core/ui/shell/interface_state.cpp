// Small interface operations the paint, the input handling and a few commands share: the stamps
// that tell the caches whether anything visible changed, the command palette's opening, closing
// and typing, the clean screen, and whether the start screen and the viewer's own window show.
#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/host/host.h"
#include "core/document/text/text.h"
#include "core/document/view/viewer3d_state.h"
#include "core/ui/palette/palette_state.h"
#include "core/ui/startscreen/start_screen_state.h"

namespace kz {

namespace {

void layoutValues(const Editor& ed, Fnv64& h) {
    h.u64(ed.displayStamp);
    h.i64(ed.visual);
    h.f64(ed.windowWidth);
    h.f64(ed.windowHeight);
    h.i64(ed.panel);
    h.i64(ed.rightPanel);
    h.f64(ed.panelW);
    h.f64(ed.layout.rightPanelWidth);
    h.i64(ed.view3dActive);
    h.i64(ed.paperSpace.currentSheet);
    h.i64(ed.tabStrip.current);
    h.f64(ed.layout.topBandHeight);
    h.i64(ed.ribbonTab);
    h.i64(ed.ribbonMin);
    h.i64(false); // the ribbon's contextual tab comes with the ribbon
    if (!ed.selection.empty()) h.i64(*ed.selection.begin());
    h.i64(int64_t(ed.selection.size()));
}

} // namespace

uint64_t Editor::viewStamp() const {
    Fnv64 h;
    layoutValues(*this, h);
    return h.value;
}

uint64_t Editor::chromeStamp() const {
    Fnv64 h;
    layoutValues(*this, h);
    const double left = panel ? panelW : 30.0, right = rightPanel ? layout.rightPanelWidth : 30.0;
    const Vec2 m = cursorScreen;
    const bool overDrawing = m.x > left && m.x < windowWidth - right && m.y > layout.topBandHeight &&
        m.y < windowHeight - layout.bottomBandHeight;
    if (overDrawing) {
        h.i64(-1);
    } else {
        int32_t top = -1;
        for (size_t i = chromeHitRegions.size(); i-- > 0;)
            if (chromeHitRegions[i].contains(m.x, m.y)) {
                top = int32_t(i);
                break;
            }
        h.i64(1);
        h.i64(top);
    }
    return h.value;
}

bool Editor::viewer3dInOwnWindow() const {
    return janelasfora && host && viewer3d->open && paperSpace.currentSheet < 0 && !view3dActive && host->supportsToolWindows();
}

bool Editor::startScreenVisible() const {
    return startPage && !startScreen->dismissed && !modified && doc.filePath.empty() && doc.entities.empty() &&
        doc.points.empty() && doc.surfaces.empty() && doc.alignments.empty() && !activeCommand &&
        paperSpace.currentSheet < 0 && !view3dActive && dialogs.empty() && blockEdit.name.empty();
}

void Editor::openCommandPalette(const std::string& text) {
    commandPalette->open = true;
    commandPalette->text = text;
    markChanged(Change::Display);
    commandPalette->selection = commandPalette->scroll = 0;
    completionIndex = 0;
    commandPalette->highSurrogate = 0;
}

void Editor::closeCommandPalette() {
    commandPalette->open = false;
    commandPalette->text.clear();
    markChanged(Change::Display);
    commandPalette->selection = commandPalette->scroll = 0;
    commandPalette->highSurrogate = 0;
}

// The window delivers a character beyond the 16-bit range as two code units; the first is kept
// until the second arrives, so that the text gets the character's own four bytes. A half
// without its partner is dropped.
bool Editor::paletteTypeChar(uint32_t c) {
    if (!commandPalette->open || c < 32 || c == 127) return commandPalette->open;
    if (c >= 0xD800 && c <= 0xDBFF) {
        commandPalette->highSurrogate = c;
        return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (commandPalette->highSurrogate == 0) return true;
        c = 0x10000 + ((commandPalette->highSurrogate - 0xD800) << 10) + (c - 0xDC00);
    }
    commandPalette->highSurrogate = 0;
    appendUtf8(commandPalette->text, c);
    markChanged(Change::Display);
    commandPalette->selection = commandPalette->scroll = 0;
    return true;
}

void Editor::toggleCleanScreen() {
    if (layout.cleanScreen) {
        layout.cleanScreen = false;
        panel = layout.cleanScreenSaved.panel;
        rightPanel = layout.cleanScreenSaved.rightPanel;
        ribbonMin = layout.cleanScreenSaved.ribbonMin;
        print("Paineis de volta.");
    } else {
        layout.cleanScreen = true;
        layout.cleanScreenSaved = {panel, rightPanel, ribbonMin};
        panel = false;
        rightPanel = false;
        ribbonMin = true;
        print("Tela limpa: paineis e faixa de opcoes recolhidos. Ctrl+0 (ou TELALIMPA) de novo volta como estava.");
    }
    updateTopBand();
    markChanged(Change::Shown);
}

} // namespace kz
