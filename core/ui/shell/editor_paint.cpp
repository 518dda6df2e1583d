// One frame of the main window: the drawing area with the stored view image, the running
// command's preview and the selection window over it, then the interface chrome (command line,
// suggestions, status bar), which registers its clickable regions anew each frame.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/dialog.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/commands/snap/snap_markers.h"
#include "core/document/model/aci_color.h"
#include "core/host/clock.h"
#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/settings_file.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"
#include "core/paint/dark_painter.h"
#include "core/paint/rgba.h"
#include "core/ui/icons/axis_tripod.h"
#include "core/ui/shell/block_edit_banner.h"
#include "core/ui/shell/measuring_painter.h"
#include "core/ui/shell/tooltip.h"
#include "core/ui/startscreen/start_screen.h"
#include "core/ui/theme/ui_theme.h"
#include "core/document/view/viewer3d_state.h"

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
    if (!ed.mouseDrag.windowPending) return;
    Vec2 a = ed.mouseDrag.windowCornerScreen, b = ed.cursorScreen;
    bool crossing = b.x < a.x;
    uint32_t fill = crossing ? rgba(60, 200, 90, 40) : rgba(60, 130, 240, 40);
    uint32_t edge = crossing ? rgba(60, 200, 90) : rgba(60, 130, 240);
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    double w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    p.fillRect(x0, y0, w, h, fill);
    p.setPen(edge, 1.0, crossing);
    p.polyline({{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}, true);
}

// Everything over the drawing in model space: hover, the command's preview, the selection
// window, then the cursor with its snap, tracking and dynamic-input aids.
void drawOverlays(Editor& ed, Painter& screen, Painter& overlay, const Box& area) {
    const double w = std::max(0.0, area.xmax - area.xmin), h = std::max(0.0, area.ymax - area.ymin);
    screen.pushClip(area.xmin, area.ymin, w, h);
    if (!ed.view3dActive) ed.drawGrips(screen);
    drawHover(ed, screen);
    if (ed.activeCommand) ed.activeCommand->preview(ed, screen, ed.cursorPoint);
    drawSelectionWindow(ed, screen);
    drawBlockEditBanner(ed, screen, area);
    if (ed.dialogs.empty()) drawSnapFeedback(ed, overlay);
    drawDynamicInput(ed, overlay);
    drawAxisTripod(ed, screen);
    ed.drawViewCube(screen);
    screen.popClip();
}

} // namespace

void Editor::paint(Painter& p) {
    ++frameCounter;
    autosaveTick();
    // A selection made outside a command shows its properties.
    if (!selection.empty() && selectionWasEmpty && !activeCommand && rightPanel) {
        markChanged(Change::Display);
        layout.rightPanelTab = 1;
    }
    selectionWasEmpty = selection.empty();
    // Surfaces made from points follow them before the frame shows them; never from inside a
    // step a command is still handling, whose changes are not finished.
    if (!(activeCommand && commandDepth > 0)) refreshSurfaces();
    // A change that came without a key or a click (a Lisp routine, a job the tick took over)
    // still reaches the panels.
    const uint64_t fingerprint = docFingerprint();
    if (fingerprint != paintedFingerprint) {
        paintedFingerprint = fingerprint;
        markChanged(Change::Shown);
    }
    const std::string engine = p.backendName();
    if (engine != drawingEngine) {
        drawingEngine = engine;
        if (!engine.empty()) print("Motor de desenho: " + engine + ".");
    }

    hitRegions.clear();
    hitClip = Box{};
    const uint32_t background = drawingBackground();
    p.clear(background);
    const Box area = drawingArea();
    const double w = std::max(0.0, area.xmax - area.xmin), h = std::max(0.0, area.ymax - area.ymin);
    p.setCacheRect(area.xmin, area.ymin, w, h);
    if (activeSheet < 0 && w > 0 && h > 0) {
        if (!p.beginViewCache(viewHash())) {
            const double started = steadyMs();
            p.clear(background);
            if (view3dActive) {
                draw3dMainView(p);
            } else {
                p.pushClip(area.xmin, area.ymin, w, h);
                drawGrid(p);
                drawScene(p);
                drawEntities(*this, p);
                drawSelectedObjects(p);
                p.popClip();
            }
            p.endViewCache();
            lastFrameMs = steadyMs() - started;
        }
    }

    // The chrome: the palette follows the settings, which may have changed since the last frame.
    if (uiPalette().visual != visual || uiPalette().accent != accentColorOf(accent)) applyUiTheme();
    MeasuringPainter measuring(p);
    DarkPainter chrome(measuring, uiPalette().blackChrome);
    DarkPainter overlay(p, false);
    if (p.supportsCache()) {
        layoutUi(p, chrome, area.xmin, area.ymin, w, h);
    } else if (p.beginCache2(chromeStamp())) {
        hitRegions.insert(hitRegions.end(), chromeHitRegions.begin(), chromeHitRegions.end());
    } else {
        const size_t from = hitRegions.size();
        drawToolspace(chrome);
        drawRightPanel(chrome);
        drawTopBar(chrome);
        drawDocumentTabs(chrome);
        drawCommandLine(chrome);
        drawStatusBar(chrome);
        chromeHitRegions.assign(hitRegions.begin() + std::ptrdiff_t(from), hitRegions.end());
        p.endCache2();
    }

    if (activeSheet < 0 && w > 0 && h > 0) drawOverlays(*this, p, overlay, area);
    if (!viewer3dInOwnWindow()) draw3dViewer(chrome);
    if (startScreenVisible()) drawStartScreen(*this, chrome);
    drawAutocomplete(chrome);
    drawCommandPalette(chrome);
    if (!dialogs.empty() && !dialogInWindow()) drawDialogs(chrome);
    if (dialogInWindow()) hitRegions.clear();
    // While the pointer is over the viewer's own window, nothing of the main window is hovered;
    // a tooltip of a button under that window would peek out beside it.
    hoveredHit = viewer3dInOwnWindow() && viewer3d->mouseInWindow ? -1 : hitAt(cursorScreen.x, cursorScreen.y);
    drawTooltip(*this, chrome);
}

} // namespace kz
