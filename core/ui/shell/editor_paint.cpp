// One frame of the main window: the drawing area with the stored view image, the five panels
// through their stored images, and the overlays over them (cursor aids, the running command's
// preview, menus, dialogs, tooltip). Everything that is not a stored image is recorded first, so
// that a frame on a screen that kept the previous one draws again only the rectangles where
// something changed: the old and new places of what moved, a panel whose recording changed.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/dialog.h"
#include "core/commands/files/open_times.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/commands/snap/snap_markers.h"
#include "core/document/model/aci_color.h"
#include "core/host/clock.h"
#include "core/host/process_state.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/hatch_draw_cache.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/pick_index.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/settings_file.h"
#include "core/document/model/document.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/paint/painter.h"
#include "core/paint/bounded_recording.h"
#include "core/paint/damage_list.h"
#include "core/paint/dot_run.h"
#include "core/paint/line_run.h"
#include "core/paint/dark_painter.h"
#include "core/paint/recorded_extents.h"
#include "core/paint/recording_diff.h"
#include "core/paint/recording_painter.h"
#include "core/paint/rgba.h"
#include "core/paint/short_lines.h"
#include "core/sheets/draw/paper_space_paint.h"
#include "core/ui/icons/axis_tripod.h"
#include "core/ui/shell/block_edit_banner.h"
#include "core/ui/shell/measuring_painter.h"
#include "core/ui/shell/screen_memo.h"
#include "core/ui/shell/tooltip.h"
#include "core/ui/startscreen/start_screen.h"
#include "core/ui/theme/ui_theme.h"
#include "core/document/view/viewer3d_state.h"

namespace kz {

namespace {

constexpr uint32_t kSelectedUnderlay = 0x8CFFA050u;
constexpr uint32_t kHoverUnderlay = 0x78FFC882u;
constexpr uint32_t kHoverObject = 0x96FFC882u;

// Calls of a panel, an overlay part or the view changed between two frames are found by the
// shortest edit while at most this many changed.
constexpr size_t kMaxEdits = 300;

bool hiddenLayer(const std::string& layer) { return layer.rfind("VE-3D-", 0) == 0; }

void drawEntities(Editor& ed, Painter& p) {
    std::vector<int32_t> found;
    ed.queryRect(ed.viewRect(), found);
    // Objects too small on the screen for their order to be seen go in runs, lines and dots
    // apart, each run in one call or image, and so do point entities, as COGO points go (their
    // crosses, then their squares); anything else drawn ends them all.
    ShortLines shortLines;
    thread_local DotRun dots;
    thread_local LineRun marks;
    dots.dots.clear();
    marks.clear();
    auto endRuns = [&] {
        shortLines.draw(p);
        marks.draw(p, true, ed.windowWidth, ed.windowHeight);
        dots.draw(p, ed.windowWidth, ed.windowHeight, true);
    };
    for (int32_t index : found) {
        if (index < 0 || size_t(index) >= ed.doc.entities.size()) continue;
        const Entity& e = std::as_const(ed.doc.entities)[size_t(index)];
        if (!ed.doc.isVisible(e) || hiddenLayer(e.layer)) continue;
        if (textLeftOut(ed, e)) continue;
        const bool selected = ed.selection.count(e.id) != 0;
        Vec2 a, b;
        if (!selected && shortLine(ed, e, a, b)) {
            shortLines.add(aciColor(ed.doc.colorOf(e)), ed.entityPenWidth(e), a, b);
            continue;
        }
        double side = 0;
        if (!selected && entityDot(ed, e, a, side)) {
            dots.add(a.x, a.y, side, aciColor(ed.doc.colorOf(e)));
            continue;
        }
        if (!selected && pointInRun(ed, e, aciColor(ed.doc.colorOf(e)), dots, marks)) continue;
        endRuns();
        if (selected) drawEntity(ed, p, e, kSelectedUnderlay, 4.0);
        drawEntity(ed, p, e, aciColor(ed.doc.colorOf(e)), ed.entityPenWidth(e));
    }
    endRuns();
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

// Everything over the drawing in model space, in three parts that change at different paces: the
// marks on objects (grips, hover, the command's preview, the selection window), the cursor with
// its snap, tracking and dynamic-input aids, and the axis tripod with the view cube.
void drawObjectMarks(Editor& ed, Painter& screen, const Box& area) {
    screen.pushClip(area.xmin, area.ymin, area.xmax - area.xmin, area.ymax - area.ymin);
    if (!ed.view3dActive) ed.drawGrips(screen);
    drawHover(ed, screen);
    if (ed.activeCommand) ed.activeCommand->preview(ed, screen, ed.cursorPoint);
    drawSelectionWindow(ed, screen);
    drawBlockEditBanner(ed, screen, area);
    screen.popClip();
}

void drawCursorAids(Editor& ed, Painter& screen, Painter& overlay, const Box& area) {
    screen.pushClip(area.xmin, area.ymin, area.xmax - area.xmin, area.ymax - area.ymin);
    if (ed.dialogs.empty()) drawSnapFeedback(ed, overlay);
    drawDynamicInput(ed, overlay);
    screen.popClip();
}

void drawViewAids(Editor& ed, Painter& screen, const Box& area) {
    screen.pushClip(area.xmin, area.ymin, area.xmax - area.xmin, area.ymax - area.ymin);
    drawAxisTripod(ed, screen);
    ed.drawViewCube(screen);
    screen.popClip();
}

// The drawing in plan in model space, under its base map, cut to the drawing area.
void drawPlanView(Editor& ed, Painter& p, const Box& area) {
    const double w = std::max(0.0, area.xmax - area.xmin), h = std::max(0.0, area.ymax - area.ymin);
    p.pushClip(area.xmin, area.ymin, w, h);
    const double underlay0 = steadyMs();
    ed.drawBaseMap(p, area.xmin, area.ymin, w, h);
    screenMemo(ed).underlayMs = steadyMs() - underlay0;
    ed.drawGrid(p);
    ed.drawScene(p);
    drawEntities(ed, p);
    ed.drawSelectedObjects(p);
    p.popClip();
}

// The drawing in model space: from the stored image while its stamp (the frame's, taken before
// anything was drawn) holds, else drawn into it.
void drawView(Editor& ed, Painter& p, const Box& area, uint32_t background, uint64_t stamp) {
    const double w = std::max(0.0, area.xmax - area.xmin), h = std::max(0.0, area.ymax - area.ymin);
    if (w <= 0 || h <= 0) return;
    if (p.beginViewCache(stamp)) return;
    const double started = steadyMs();
    ScreenMemo& memo = screenMemo(ed);
    memo.underlayMs = 0;
    memo.viewDrawnWhole = true;
    p.clear(background);
    if (ed.paperSpace.currentSheet >= 0) paintShownSheet(ed, p);
    else if (ed.view3dActive) ed.draw3dMainView(p);
    else drawPlanView(ed, p, area);
    p.endViewCache();
    ed.frameState.lastMs = steadyMs() - started;
    if (ed.frameState.madeAnew) ed.frameState.lastMadeMs = ed.frameState.lastMs;
}

// Bytes of calls the plan view is recorded in at most; a larger view is drawn straight into its
// image (a recording of millions of short lines would cost more than it saves).
constexpr size_t kViewRecordBytes = size_t(16) << 20;

// What a recording of the view does not say: the window, the area, the background, the device
// scale and the engine the image was drawn with.
uint64_t viewCallsKey(Editor& ed, Painter& p, const Box& area, uint32_t background) {
    FnvWords h;
    for (double v : {ed.windowWidth, ed.windowHeight, area.xmin, area.ymin, area.xmax, area.ymax, p.scale()}) h.f64(v);
    h.u64(background);
    h.str(ed.frameState.engine);
    return h.value;
}

// The plan view brought up to date in the painter's kept image before the frame's rectangles
// are drawn, when its stamp moved. Its calls are recorded (kViewRecordBytes at most, past which
// it is drawn straight into the image) and compared with those the image was drawn from: the
// image is drawn again, from the recording, only inside the boxes of the calls that changed, each
// box cleared first and every call that reaches it replayed in order, which leaves there the
// pixels a drawing afresh leaves. An edit of one point then costs the pixels it changed. The
// memo says what was drawn (viewDrawnWhole, viewPatched); a sheet, the 3D view or a painter
// that keeps no image is drawn by drawView as before.
void updateView(Editor& ed, Painter& p, const Box& area, uint32_t background, uint64_t stamp) {
    ScreenMemo& memo = screenMemo(ed);
    // Unless brought up to date here, a view whose stamp moved is drawn whole by drawView.
    memo.viewDrawnWhole = true;
    memo.viewPatched.clear();
    const double w = std::max(0.0, area.xmax - area.xmin), h = std::max(0.0, area.ymax - area.ymin);
    if (w <= 0 || h <= 0 || (memo.valid && stamp == memo.viewStamp)) return;
    if (ed.paperSpace.currentSheet >= 0 || ed.view3dActive || !p.supportsCache()) {
        memo.viewCallsValid = false;
        return;
    }
    const double started = steadyMs();
    memo.underlayMs = 0;
    bool shown = false, opened = false;
    BoundedRecorder rec(
        p, kViewRecordBytes,
        [&]() -> Painter* {
            if (p.beginViewCache(stamp)) {
                shown = true; // the image holds this view already: nothing to draw
                return nullptr;
            }
            opened = true;
            p.clear(background);
            return &p;
        },
        &memo.viewImages);
    drawPlanView(ed, rec, area);
    const uint64_t key = viewCallsKey(ed, p, area, background);
    if (rec.spilled()) {
        if (opened) p.endViewCache();
        memo.viewCallsValid = false;
        memo.viewDrawnWhole = !shown;
        ed.frameState.lastMs = steadyMs() - started;
        return;
    }
    bool patched = false;
    const std::vector<RecPainter::Op>& ops = rec.recording().ops();
    std::vector<Box> boxes;
    recordedExtents(ops, p, boxes);
    DrawnCalls calls;
    drawnCalls(ops, boxes, 0, ops.size(), calls);
    std::vector<Box> changed;
    if (memo.viewCallsValid && memo.viewCallsKey == key && changedCalls(memo.viewCalls, calls, kMaxEdits, changed)) {
        DamageList rects(area);
        for (const Box& b : changed) rects.add(b);
        // No call changed: the image only takes the new stamp.
        const std::vector<Box> parts =
            rects.empty() ? std::vector<Box>{Box{area.xmin, area.ymin, area.xmin, area.ymin}} : rects.rects();
        patched = true;
        for (const Box& r : parts) {
            if (!p.beginViewPatch(memo.viewCallsStamp, stamp, r.xmin, r.ymin, r.xmax - r.xmin, r.ymax - r.ymin)) {
                patched = false;
                break;
            }
            if (!rects.empty()) {
                p.clear(background);
                replayWithin(ops, boxes, 0, ops.size(), r, p);
            }
            p.endViewCache();
        }
        if (patched) {
            memo.viewDrawnWhole = false;
            memo.viewPatched = rects.rects();
        }
    }
    if (!patched && !p.beginViewCache(stamp)) {
        p.clear(background);
        rec.recording().replay(p);
        p.endViewCache();
    }
    memo.viewCallsValid = true;
    memo.viewCallsStamp = stamp;
    memo.viewCallsKey = key;
    memo.viewCalls = std::move(calls);
    ed.frameState.lastMs = steadyMs() - started;
}

// The overlays of one frame as one recording, cut into parts that are compared one by one with
// the previous frame's.
struct Overlays {
    explicit Overlays(Painter& measure) : rec(measure) {}
    RecPainter rec;
    std::vector<size_t> starts; // first call of each part; one more entry ends the last
    std::vector<Box> boxes;     // of every call
    std::vector<DrawnCalls> parts;
    std::vector<uint64_t> stamps; // of each part
    void mark() { starts.push_back(rec.ops().size()); }
    // Boxes, drawing calls and stamps of the parts, once everything is recorded.
    void measure(Painter& measuring) {
        recordedExtents(rec.ops(), measuring, boxes);
        const size_t n = starts.empty() ? 0 : starts.size() - 1;
        parts.resize(n);
        stamps.resize(n);
        for (size_t k = 0; k < n; ++k) {
            drawnCalls(rec.ops(), boxes, starts[k], starts[k + 1], parts[k]);
            stamps[k] = callsStamp(parts[k]);
        }
    }
};

void recordOverlays(Editor& ed, Overlays& o, const Box& area) {
    const double w = std::max(0.0, area.xmax - area.xmin), h = std::max(0.0, area.ymax - area.ymin);
    DarkPainter chrome(o.rec, uiPalette().blackChrome);
    DarkPainter overlay(o.rec, false);
    const bool model = ed.paperSpace.currentSheet < 0 && w > 0 && h > 0;
    o.mark();
    if (model) drawObjectMarks(ed, o.rec, area);
    if (ed.paperSpace.currentSheet >= 0 && w > 0 && h > 0) drawSheetViewMarks(ed, o.rec);
    if (model && !ed.view3dActive) ed.drawVpMaxBar(chrome);
    // The stability alert floats over the drawing and the marks on its objects (a highlighted
    // object never crosses its text and buttons), under the status text and everything after it.
    o.mark();
    ed.drawNormAlertPanel(overlay);
    o.mark();
    ed.statusText(chrome);
    // The start screen covers the empty drawing: the view cube, which would peek out beside it
    // with its tooltips over the screen, waits until it is gone.
    o.mark();
    if (model && !ed.startScreenVisible()) drawViewAids(ed, o.rec, area);
    o.mark();
    if (model) ed.drawBaseMapCredits(o.rec);
    o.mark();
    if (model) drawCursorAids(ed, o.rec, overlay, area);
    o.mark();
    if (!ed.view3dActive && w > 0 && h > 0) ed.drawSpaceTabs(chrome);
    o.mark();
    if (!ed.viewer3dInOwnWindow()) ed.draw3dViewer(chrome);
    o.mark();
    if (ed.startScreenVisible()) drawStartScreen(ed, chrome);
    o.mark();
    ed.drawAutocomplete(chrome);
    o.mark();
    ed.drawCommandPalette(chrome);
    o.mark();
    if (!ed.dialogs.empty() && !ed.dialogInWindow()) ed.drawDialogs(chrome);
    if (ed.dialogInWindow()) ed.hitRegions.clear();
    // While the pointer is over the viewer's own window, nothing of the main window is hovered;
    // a tooltip of a button under that window would peek out beside it.
    ed.hoveredHit =
        ed.viewer3dInOwnWindow() && ed.viewer3d->mouseInWindow ? -1 : ed.hitAt(ed.cursorScreen.x, ed.cursorScreen.y);
    o.mark();
    drawTooltip(ed, chrome);
    o.mark();
}

// Calls changed between two frames of one panel or part: by the shortest edit when the old
// calls are known and few changed, else all old and new boxes.

void addChanges(const DrawnCalls* before, const DrawnCalls& after, DamageList& damage) {
    std::vector<Box> changed;
    if (before && changedCalls(*before, after, kMaxEdits, changed)) {
        for (const Box& b : changed) damage.add(b);
        return;
    }
    if (before)
        for (const Box& b : before->boxes) damage.add(b);
    for (const Box& b : after.boxes) damage.add(b);
}

// The rectangles to draw again: everything when the screen did not keep the last frame, else
// what the window system uncovered, the view when its stamp changed, and in each panel and each
// overlay part the boxes of the calls that changed. A panel whose image is kept is patched in
// those boxes at once; one that cannot be patched is drawn again whole.
void findDamage(Editor& ed, Painter& p, const Overlays& o, bool viewShown, uint64_t viewStamp, DamageList& damage) {
    ScreenMemo& memo = screenMemo(ed);
    const Box window{0, 0, ed.windowWidth, ed.windowHeight};
    Box must;
    const bool kept = p.keptFrame(must) && memo.valid && memo.width == ed.windowWidth &&
        memo.height == ed.windowHeight && memo.engine == ed.frameState.engine;
    memo.drewAll = !kept;
    memo.panelsDrawn = 0;
    if (!kept) {
        damage.add(window);
        return;
    }
    damage.add(must);
    // A view whose image was patched in rectangles (updateView) shows something new only there.
    if (viewShown != memo.viewShown) {
        damage.add(ed.drawingArea());
    } else if (viewShown && viewStamp != memo.viewStamp) {
        if (memo.viewDrawnWhole) damage.add(ed.drawingArea());
        else
            for (const Box& r : memo.viewPatched) damage.add(r);
    }
    for (size_t i = 0; i < 5; ++i) {
        if (memo.stamp[i] == memo.panelStamp[i] || !memo.panels[i]) continue;
        const Box& r = memo.rect[i];
        bool patched = r == memo.panelRect[i];
        DamageList changes(r);
        if (patched)
            patched = [&] {
                std::vector<Box> boxes;
                if (!changedCalls(memo.panelCalls[i], memo.calls[i], kMaxEdits, boxes)) return false;
                for (const Box& b : boxes) changes.add(b);
                return true;
            }();
        for (const Box& c : changes.rects()) {
            if (!patched) break;
            if (!p.beginSlotPatch(int(i), memo.stamp[i], c.xmin, c.ymin, c.xmax - c.xmin, c.ymax - c.ymin)) {
                patched = false;
                break;
            }
            // Only what reaches the patch: a clip alone still costs the engine each call.
            const std::vector<RecPainter::Op>& ops = memo.panels[i]->ops();
            replayWithin(ops, memo.boxes[i], 0, ops.size(), c, p);
            p.endSlotCache();
            memo.panelsDrawn |= 1u << i;
        }
        if (patched) {
            for (const Box& c : changes.rects()) damage.add(c);
        } else {
            damage.add(memo.panelRect[i]);
            damage.add(r);
        }
    }
    for (size_t k = 0; k < o.parts.size(); ++k) {
        if (k < memo.partStamp.size() && memo.partStamp[k] == o.stamps[k]) continue;
        addChanges(k < memo.partCalls.size() ? &memo.partCalls[k] : nullptr, o.parts[k], damage);
    }
}

void rememberFrame(Editor& ed, Overlays& o, bool viewShown, uint64_t viewStamp, const DamageList& damage) {
    ScreenMemo& memo = screenMemo(ed);
    memo.valid = true;
    memo.width = ed.windowWidth;
    memo.height = ed.windowHeight;
    memo.engine = ed.frameState.engine;
    memo.viewShown = viewShown;
    memo.viewStamp = viewStamp;
    for (size_t i = 0; i < 5; ++i) {
        memo.panelStamp[i] = memo.stamp[i];
        memo.panelRect[i] = memo.rect[i];
        std::swap(memo.panelCalls[i], memo.calls[i]);
        memo.panels[i].reset();
    }
    memo.partStamp = o.stamps;
    std::swap(memo.partCalls, o.parts);
    memo.drawnRects = damage.rects().size();
    memo.drawnArea = damage.area();
}

// One rectangle of the frame, complete: the background, the view and the panels from their
// images (drawn into them first when stale), then every overlay call that reaches it.
void drawRect(Editor& ed, Painter& p, const Overlays& o, const Box& r, const Box& area, uint32_t background,
              uint64_t viewStamp) {
    ScreenMemo& memo = screenMemo(ed);
    p.beginDamage(r.xmin, r.ymin, r.xmax - r.xmin, r.ymax - r.ymin);
    p.clear(background);
    if (area.intersects(r)) drawView(ed, p, area, background, viewStamp);
    const bool slots = p.supportsCache();
    if (!slots && p.beginCache2(ed.chromeStamp())) {
        // The whole interface image was drawn.
    } else {
        for (size_t i = 0; i < 5; ++i) {
            const Box& pr = memo.rect[i];
            if (!memo.panels[i] || !pr.intersects(r)) continue;
            if (!slots) {
                memo.panels[i]->replay(p);
                continue;
            }
            if (p.beginSlotCache(int(i), memo.stamp[i], pr.xmin, pr.ymin, pr.xmax - pr.xmin, pr.ymax - pr.ymin))
                continue;
            memo.panelsDrawn |= 1u << i;
            memo.panels[i]->replay(p);
            p.endSlotCache();
        }
        if (!slots) p.endCache2();
    }
    replayWithin(o.rec.ops(), o.boxes, 0, o.rec.ops().size(), r, p);
    p.endDamage();
}

} // namespace

void Editor::paint(Painter& p) {
    const double frameStartMs = steadyMs();
    ++frameState.counter;
    // Nothing this frame draws waits for what the background thread makes.
    struct Framing {
        PickIndex& pick;
        FrameWorker& worker;
        Framing(PickIndex& p, FrameWorker& w) : pick(p), worker(w) {
            ++pick.framesDrawing;
            worker.framePainting(true);
            processState().framesPainting.next();
        }
        ~Framing() {
            --pick.framesDrawing;
            worker.framePainting(false);
            processState().framesPainting.value.fetch_sub(1, std::memory_order_acq_rel);
        }
    } framing(*pickIndex, backgroundFrames->worker);
    reportHatchWork(*this);
    // A selection made outside a command shows its properties.
    if (!selection.empty() && frameState.selectionWasEmpty && !activeCommand && rightPanel) {
        markChanged(Change::Display);
        layout.rightPanelTab = 1;
    }
    frameState.selectionWasEmpty = selection.empty();
    // Surfaces made from points follow them before the frame shows them, and the profiles and
    // corridors drawn from them follow those; never from inside a step a command is still handling, whose changes
    // are not finished. The autosave copy then takes what they made.
    // Their sources are read only when the drawing told of a change since they were last found
    // current (or its counts or undo history moved without one).
    const bool followed = !(activeCommand && commandDepth > 0);
    if (followed) {
        const bool told = doc.changeStamp == 0 || doc.changeStamp != frameState.surfacesFollowAt ||
            docFingerprint() != frameState.paintedFingerprint;
        if (told) refreshSurfaces();
        // The profiles, sheets and corridors follow what they read, which only a change can have
        // changed.
        const int32_t redrawn = told ? refreshProfiles() + autoUpdateCorridors() : 0;
        // The drawings made once from other objects follow what just followed, or are marked.
        if (told || redrawn > 0) followDrawnSources(*this);
    }
    autosaveTick();
    // A change that came without a key or a click (a Lisp routine, a job the tick took over)
    // still reaches the panels.
    const uint64_t fingerprint = docFingerprint();
    if (fingerprint != frameState.paintedFingerprint) {
        frameState.paintedFingerprint = fingerprint;
        markChanged(Change::Shown);
    }
    if (followed) frameState.surfacesFollowAt = doc.changeStamp;
    const std::string engine = p.backendName();
    if (engine != frameState.engine) {
        frameState.engine = engine;
        if (!engine.empty()) print("Motor de desenho: " + engine + ".");
    }

    hitRegions.clear();
    hitClip = Box{};
    const uint32_t background = drawingBackground();
    const Box area = drawingArea();
    const double w = std::max(0.0, area.xmax - area.xmin), h = std::max(0.0, area.ymax - area.ymin);
    p.setCacheRect(area.xmin, area.ymin, w, h);

    // The chrome: the palette follows the settings, which may have changed since the last frame.
    if (uiPalette().visual != visual || uiPalette().accent != accentColorOf(accent)) applyUiTheme();
    MeasuringPainter measuring(p);
    layoutUi(measuring, area.xmin, area.ymin, w, h);
    Overlays overlays(measuring);
    recordOverlays(*this, overlays, area);
    overlays.measure(measuring);

    const bool viewShown = w > 0 && h > 0;
    const uint64_t stamp = viewShown ? viewHash() : 0;
    updateView(*this, p, area, background, stamp);
    DamageList damage(Box{0, 0, windowWidth, windowHeight});
    findDamage(*this, p, overlays, viewShown, stamp, damage);
    for (const Box& r : damage.rects()) drawRect(*this, p, overlays, r, area, background, stamp);
    rememberFrame(*this, overlays, viewShown, stamp, damage);
    // The first frame after an open ends here.
    OpenTimes& opened = *openTimes;
    if (opened.openedMs > 0 && opened.firstFrameEndMs == 0) {
        opened.firstFrameStartMs = frameStartMs;
        opened.firstFrameEndMs = steadyMs();
    }
}

} // namespace kz
