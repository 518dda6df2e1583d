/*
 * Handles presses and drags on a paper sheet, where a view can have its frame edited or, once a
 * double click has activated it, its model moved inside the frame. sheetClick decides which of the
 * two a press begins and notes it in ed.mouseDrag; the move handler then calls sheetModelDrag or
 * sheetFrameDrag. Both delay the undo step until something is really about to change, so a plain
 * click records nothing.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/mouse.h"
#include "core/sheets/paper/paper_view.h"

namespace kz {

namespace {

Sheet* currentSheet(Editor& ed) {
    // A negative index means that no sheet is open, and one past the end is treated the same way.
    if (ed.paperSpace.currentSheet < 0 || size_t(ed.paperSpace.currentSheet) >= ed.doc.sheets.size()) return nullptr;
    return &ed.doc.sheets[size_t(ed.paperSpace.currentSheet)];
}

bool holds(const SheetView& v, Vec2 p) {
    return p.x >= v.x && p.x <= v.x + v.width && p.y >= v.y && p.y <= v.y + v.height;
}

// What the selection and the active view look like is drawn over the sheet's stored image at
// every frame: changing them leaves the image alone. A view's own change marks the drawing.
void bothCounters(Editor& ed) { ed.markChanged(Change::Display); }

void selectView(Editor& ed, int32_t v) {
    // Any negative v clears the selected index, but only -1 marks the main view: -2 leaves both
    // unset.
    ed.paperSpace.selectedView = v >= 0 ? v : -1;
    ed.paperSpace.mainViewSelected = v == -1;
}

void doubleClick(Editor& ed, Vec2 screen, Vec2 paper) {
    ed.mouseDrag.lastClickPos = screen;
    // Clearing the time makes a third quick click count as a first one, not as another double
    // click.
    ed.mouseDrag.lastClickMs = 0;
    // The first click of the pair may have begun a frame edit; without this the next move would
    // drag the frame.
    ed.mouseDrag.viewFrame = 0;
    int32_t v = ed.sheetViewAt(paper);
    Box rect;
    Vec2 centre;
    int32_t scale = 0;
    if (v == -2) {
        if (ed.paperSpace.activeView != -2) ed.print("Vista desativada.");
        ed.paperSpace.activeView = -2;
    } else if (v == ed.paperSpace.activeView) {
        ed.print("Vista desativada.");
        ed.paperSpace.activeView = -2;
    } else if (ed.sheetViewLocked(v, 0)) {
        selectView(ed, v);
        ed.warn("Vista com a exibicao travada: so o retangulo pode ser editado (aba Vista > Destravar para liberar).");
    } else {
        ed.paperSpace.activeView = v;
        selectView(ed, v);
        // Called for the scale in the message; rect and centre are not used here.
        ed.sheetViewGeometry(v, rect, centre, scale);
        ed.print("Vista ativa (1:" + std::to_string(scale) +
                 "): roda = zoom, arrastar = mover o modelo, VPMAX abre no modelo; duplo clique fora sai.");
    }
    bothCounters(ed);
}

// A frame edit starts at the press; its undo step waits for the first move that changes the view.
void startFrameEdit(Editor& ed, const SheetView& v, Vec2 paper, int32_t mode) {
    ed.mouseDrag.undoPending = true;
    ed.mouseDrag.viewFrameStart = paper;
    ed.mouseDrag.viewFrame = mode;
    // The view as pressed is the base for the whole drag: sheetFrameDrag adds the full offset to
    // it at each move, so rounding does not build up.
    ed.paperSpace.viewAtPress = v;
}

// Centre of the part of a view that shows the model: without the 6 mm title strip at its
// y edge when the view shows its title.
Vec2 modelAreaCentre(const SheetView& v) {
    double strip = (v.decorated && v.titleVisible) ? 6.0 : 0.0;
    // A view lower than its strip counts as having no model area. With y = 10, height 50 and a
    // title, h is 44 and the centre lies at 10 + 6 + 22 = 38.
    double h = std::max(0.0, v.height - strip);
    return {v.x + v.width / 2, v.y + strip + h / 2};
}

bool sameFrame(const SheetView& a, const SheetView& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.center == b.center;
}

} // namespace

void sheetClick(Editor& ed, Vec2 screen) {
    Sheet* sheet = currentSheet(ed);
    if (!sheet) return;
    Vec2 P = ed.screenToPaper(screen);
    // The reach of a corner handle is 6 pixels in paper units: 2 at zoom 3. From zoom 0.05 down it
    // stays at 120, which also covers a zoom of zero.
    double H = ed.paperSpace.paperZoom > 0.05 ? 6 / ed.paperSpace.paperZoom : 120;
    double now = steadyMs();
    if (now - ed.mouseDrag.lastClickMs < 450 && distance(screen, ed.mouseDrag.lastClickPos) < 6) {
        doubleClick(ed, screen, P);
        return;
    }
    ed.mouseDrag.lastClickMs = now;
    ed.mouseDrag.lastClickPos = screen;

    Box rect;
    Vec2 centre;
    int32_t scale = 0;
    // The active view comes before the corners and frames, so a press inside it moves its model
    // even where another view overlaps.
    if (ed.paperSpace.activeView != -2 && ed.sheetViewGeometry(ed.paperSpace.activeView, rect, centre, scale) && rect.contains(P)) {
        // Nothing is recorded for a plain click: the undo step waits for a real drag.
        ed.mouseDrag.viewModel = true;
        ed.mouseDrag.undoPending = true;
        ed.mouseDrag.viewModelLast = P;
        return;
    }

    std::vector<SheetView>& views = sheet->views;
    int32_t sel = ed.paperSpace.selectedView;
    // Corners of the selected view are tried before the frames, since a handle reaches H beyond
    // its own frame and would otherwise lose to a neighbour.
    if (sel >= 0 && size_t(sel) < views.size() && !ed.sheetViewLocked(sel, 1)) {
        const SheetView& v = views[size_t(sel)];
        // The order matters: corner k becomes mode 2 + k, and sheetFrameDrag works out from that
        // number which two edges move.
        Vec2 corners[4] = {{v.x, v.y}, {v.x + v.width, v.y}, {v.x + v.width, v.y + v.height}, {v.x, v.y + v.height}};
        for (int32_t k = 0; k < 4; ++k) {
            if (std::fabs(corners[k].x - P.x) <= H && std::fabs(corners[k].y - P.y) <= H) {
                startFrameEdit(ed, v, P, 2 + k);
                return;
            }
        }
    }

    // Walks from the last view to the first, so that the later one wins where two overlap, as in
    // sheetViewAt.
    for (size_t i = views.size(); i-- > 0;) {
        const SheetView& v = views[i];
        if (!holds(v, P)) continue;
        ed.paperSpace.selectedView = int32_t(i);
        ed.paperSpace.mainViewSelected = false;
        // A locked frame can still be selected; it just starts no drag.
        if (v.frameLocked) {
            ed.warn("Vista \"" + v.name + "\" com o retangulo travado (aba Vista > Travar).");
            bothCounters(ed);
        } else {
            startFrameEdit(ed, v, P, 1);
            ed.print("Vista \"" + v.name +
                     "\": arraste para mover, alcas dos cantos redimensionam, Delete exclui, Enter edita.");
        }
        return;
    }
    ed.paperSpace.selectedView = -1;
    ed.paperSpace.mainViewSelected = ed.sheetViewAt(P) == -1;
}

void sheetModelDrag(Editor& ed, Vec2 screen) {
    Vec2 P = ed.screenToPaper(screen);
    Vec2 d = P - ed.mouseDrag.viewModelLast;
    ed.mouseDrag.viewModelLast = P;
    if (d.x == 0 && d.y == 0) return;
    if (ed.mouseDrag.undoPending) {
        // Returns with undoPending still set, so a locked view leaves no empty undo step.
        if (ed.sheetViewLocked(ed.paperSpace.activeView, 0)) return;
        ed.mouseDrag.undoPending = false;
        ed.pushUndo();
    }
    ed.panActiveView(d);
}

void sheetFrameDrag(Editor& ed, Vec2 screen) {
    Sheet* sheet = currentSheet(ed);
    if (!sheet || ed.paperSpace.selectedView < 0 || size_t(ed.paperSpace.selectedView) >= sheet->views.size()) return;
    bothCounters(ed);
    Vec2 D = ed.screenToPaper(screen) - ed.mouseDrag.viewFrameStart;
    const SheetView& was = ed.paperSpace.viewAtPress;
    // Starts from the live view so that fields other than the frame and centre keep their present
    // values.
    SheetView edited = sheet->views[size_t(ed.paperSpace.selectedView)];
    if (ed.mouseDrag.viewFrame == 1) {
        edited.x = std::round(was.x + D.x);
        edited.y = std::round(was.y + D.y);
        edited.center = was.center;
    } else {
        int32_t mode = ed.mouseDrag.viewFrame;
        double left = was.x, right = was.x + was.width, top = was.y, bottom = was.y + was.height;
        // Modes 2 and 5 hold the left edge, 3 and 4 the right, 2 and 3 the top, 4 and 5 the
        // bottom.
        if (mode == 2 || mode == 5) left = std::round(left + D.x);
        if (mode == 3 || mode == 4) right = std::round(right + D.x);
        if (mode == 2 || mode == 3) top = std::round(top + D.y);
        if (mode == 4 || mode == 5) bottom = std::round(bottom + D.y);
        // "top" is the edge at y and "bottom" the one at y + h; both spans stay 15 mm or more.
        edited.x = std::min(right - 15, left);
        // Dragging a top edge from 100 to 150 with the bottom at 160 stops it at 145, which leaves
        // a height of 15.
        edited.y = std::min(bottom - 15, top);
        edited.width = std::max(right - edited.x, 15.0);
        edited.height = std::max(bottom - edited.y, 15.0);
        // The model centre moves with the middle of the visible area, so the model keeps its place
        // on the paper while the frame changes around it. Widening by 20 on the right shifts it by
        // 10.
        Vec2 shift = modelAreaCentre(edited) - modelAreaCentre(was);
        edited.center = was.center + paperDeltaToModel(ed, ed.paperSpace.selectedView, shift, edited.scale);
    }
    SheetView& live = sheet->views[size_t(ed.paperSpace.selectedView)];
    // Rounding to whole units makes many moves end in the same frame; they leave before the undo
    // step is taken.
    if (sameFrame(live, edited)) return;
    if (ed.mouseDrag.undoPending) {
        ed.mouseDrag.undoPending = false;
        ed.pushUndo();
    }
    live = edited;
    ed.markChanged();
}

} // namespace kz
