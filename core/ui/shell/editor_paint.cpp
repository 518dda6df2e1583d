// The main window's frame in its least form until the interface shell brings the real one: the
// drawing area with the stored view image, the running command's preview and the selection
// window over it, and the command line with its newest history lines at the bottom.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/model/aci_color.h"
#include "core/host/clock.h"
#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/paint/painter.h"
#include "core/ui/shell/theme.h"

namespace kz {

namespace {

constexpr uint32_t kSelectedUnderlay = 0x8CFFA050u;
constexpr uint32_t kHoverUnderlay = 0x78FFC882u;
constexpr uint32_t kHoverObject = 0x96FFC882u;

bool hiddenLayer(const std::string& layer) { return layer.rfind("VE-3D-", 0) == 0; }

void drawEntities(Editor& ed, Painter& p) {
    std::vector<int32_t> found;
    ed.queryRect(ed.viewRect(), found);
    for (int32_t index : found) {
        if (index < 0 || size_t(index) >= ed.doc.entities.size()) continue;
        const Entity& e = std::as_const(ed.doc.entities)[size_t(index)];
        if (!ed.doc.isVisible(e) || hiddenLayer(e.layer)) continue;
        if (ed.selection.count(e.id)) drawEntity(ed, p, e, kSelectedUnderlay, 4.0);
        drawEntity(ed, p, e, aciColor(ed.doc.colorOf(e)), ed.entityPenWidth(e));
    }
}

void drawHover(Editor& ed, Painter& p) {
    if (ed.hoverId == 0) return;
    if (const Entity* e = std::as_const(ed.doc).findEntity(ed.hoverId)) {
        if (!ed.doc.isVisible(*e)) return;
        drawEntity(ed, p, *e, kHoverUnderlay, 3.5);
        drawEntity(ed, p, *e, aciColor(ed.doc.colorOf(*e)), ed.entityPenWidth(*e));
        return;
    }
    ed.drawObjectHighlight(p, ed.hoverId, kHoverObject);
}

// Window selection from left to right is solid and blue, crossing from right to left dashed and green.
void drawSelectionWindow(const Editor& ed, Painter& p) {
    if (!ed.windowPending) return;
    Vec2 a = ed.windowCornerScreen, b = ed.cursorScreen;
    bool crossing = b.x < a.x;
    uint32_t fill = crossing ? rgba(60, 200, 90, 40) : rgba(60, 130, 240, 40);
    uint32_t edge = crossing ? rgba(60, 200, 90) : rgba(60, 130, 240);
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    double w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    p.fillRect(x0, y0, w, h, fill);
    p.setPen(edge, 1.0, crossing);
    p.polyline({{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}, true);
}

void drawCommandLine(Editor& ed, Painter& p) {
    const UiColors ui = uiColors(ed.visual);
    const double width = ed.windowWidth, bottom = ed.windowHeight;
    const double top = bottom - ed.bottomBandHeight;
    const double status = bottom - ed.statusBarHeight;
    const double rowHeight = ed.cmdFont + 4.5;
    p.fillRect(0, top, width, status - top, ui.panelFill);
    p.setPen(ui.divider, 1.0, false);
    p.line(0, top + 0.5, width, top + 0.5);

    const int32_t rows = std::max<int32_t>(ed.cmdRows, 1);
    const size_t count = ed.history.size();
    const size_t end = count - std::min<size_t>(count, size_t(std::max<int32_t>(ed.historyScroll, 0)));
    const size_t begin = end - std::min<size_t>(end, size_t(rows));
    p.setBold(false);
    double y = top + 6;
    for (size_t i = begin; i < end; ++i, y += rowHeight) {
        const std::string& line = ed.history[i];
        uint32_t color = line.rfind("; ", 0) == 0 ? ui.alertRed : (i + 1 == count ? ui.textLatest : ui.textDim);
        p.text(10, y + ed.cmdFont, line, ed.cmdFont, 0, color);
    }

    const double inputTop = top + 6 + rows * rowHeight + 4;
    const double inputHeight = std::max(status - 4 - inputTop, ed.cmdFont + 4);
    p.fillRect(6, inputTop, width - 12, inputHeight, ui.inputFill);
    strokeRoundRect(p, 6, inputTop, width - 12, inputHeight, 3, ed.accentColor, 1.0);
    const std::string prompt = ed.activeCommand ? ed.activeCommand->prompt : std::string("Comando:");
    const double baseline = inputTop + (inputHeight + ed.cmdFont * 0.7) / 2;
    p.setBold(true);
    p.text(12, baseline, prompt, ed.cmdFont, 0, ed.activeCommand ? ed.accentColor : ui.textDim);
    const double promptWidth = p.textWidth(prompt + " ", ed.cmdFont);
    p.setBold(false);
    p.text(12 + promptWidth, baseline, ed.commandText, ed.cmdFont, 0, ui.text);
    const double caret = 12 + promptWidth + p.textWidth(ed.commandText, ed.cmdFont) + 1;
    p.setPen(ui.text, 1.0, false);
    p.line(caret, inputTop + 4, caret, inputTop + inputHeight - 4);

    p.fillRect(0, status, width, ed.statusBarHeight, ui.statusFill);
    const std::string where =
        "E " + formatFixed(ed.cursorPoint.x, ed.coordDec) + "   N " + formatFixed(ed.cursorPoint.y, ed.coordDec);
    p.text(10, status + (ed.statusBarHeight + ed.cmdFont * 0.7) / 2, where, ed.cmdFont, 0, ui.text);
}

} // namespace

void Editor::paint(Painter& p) {
    ++frameCounter;
    // Surfaces made from points follow them before the frame shows them; never from inside a
    // step a command is still handling, whose changes are not finished.
    if (!(activeCommand && commandDepth > 0)) refreshSurfaces();
    const std::string engine = p.backendName();
    if (engine != drawingEngine) {
        drawingEngine = engine;
        if (!engine.empty()) print("Motor de desenho: " + engine + ".");
    }

    const uint32_t background = drawingBackground();
    p.clear(background);
    const Box area = drawingArea();
    const double w = std::max(0.0, area.xmax - area.xmin), h = std::max(0.0, area.ymax - area.ymin);
    p.setCacheRect(area.xmin, area.ymin, w, h);
    if (activeSheet < 0 && w > 0 && h > 0) {
        if (!p.beginViewCache(viewHash())) {
            const double started = steadyMs();
            p.clear(background);
            p.pushClip(area.xmin, area.ymin, w, h);
            drawGrid(p);
            drawScene(p);
            drawEntities(*this, p);
            drawSelectedObjects(p);
            p.popClip();
            p.endViewCache();
            lastFrameMs = steadyMs() - started;
        }
        p.pushClip(area.xmin, area.ymin, w, h);
        if (!view3dActive) drawGrips(p);
        drawHover(*this, p);
        if (activeCommand) activeCommand->preview(*this, p, cursorPoint);
        drawSelectionWindow(*this, p);
        p.popClip();
    }
    drawCommandLine(*this, p);
}

CursorKind Editor::cursorKind() const {
    // The drawing area keeps the system arrow until the interface draws its own crosshair.
    if (panning) return CursorKind::Panning;
    if (panMode) return CursorKind::PanReady;
    return CursorKind::Arrow;
}

} // namespace kz
