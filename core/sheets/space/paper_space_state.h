#pragma once
#include <cstdint>
#include <vector>

#include "core/document/records/sheet_view.h"
#include "core/geometry/base/vec.h"
#include "core/sheets/space/plot_findings.h"

namespace kz {

// What the Editor keeps of paper space: which sheet is shown, how its paper sits on the screen,
// which of its views is selected or active, and the switches that sheet drawing reads. Sheet
// indices are into Document::sheets; a view index is -1 for the main plan, 0 and above into the
// sheet's views, -2 none.
struct PaperSpaceState {
    int32_t currentSheet = -1; // -1 (any negative value) model space
    int32_t lastSheet = 0;     // the sheet shown last; survives the time spent in model space
    double paperZoom = 1;      // screen pixels per paper millimetre
    Vec2 paperCenter;          // paper point (mm from the top-left corner, y down) at the area's centre
    int32_t selectedView = -1; // view selected by a click; -1 none
    bool mainViewSelected = false;
    int32_t activeView = -2;      // view activated for framing
    double savedPlanRotation = 0; // model space's plan rotation, held aside while a sheet is shown
    SheetView viewAtPress;        // the sheet view being moved or resized, as it was at the press
    double viewChangeMs = 0;      // steadyMs of the last zoom or pan of the active view; 0 never
    int32_t plotStyleOverride = 1; // plot style index + 1 that output uses (below 1 counts as 1)
    bool sheetAsFigure = false;    // leave out the paper, its shadow and the frame
    // While a sheet is drawn for output (PDF pages, the plot preview, report figures): a text too
    // small for a screen still goes to the painter as the text, which a page keeps
    // (paint/small_text.h).
    bool plotOutput = false;
    // While set, the ids of the model entities a sheet's views draw are added to it: what a plot
    // holds, for the warning of a drawing marked out of date among them.
    std::vector<int32_t>* plottedIds = nullptr;
    // What the annotation sizes are multiplied by while a sheet view is drawn at its own
    // annotation scale; 1 elsewhere.
    double annotationFactor = 1.0;
    // While a sheet view is drawn on the screen: surfaces lay their elevation colours as one
    // image over viewImageArea (the part of the view's rectangle inside the drawing area, in
    // painter units; nothing when it is empty), as the model view does. Off, output gets them as
    // triangles.
    bool viewImages = false;
    Box viewImageArea;
    // A view of a sheet opened in model space (VPMAX): the sheet (-1 none), the view and the
    // model area it shows on paper, outlined while it is open.
    int32_t vpMaxSheet = -1;
    int32_t vpMaxView = -2;
    Box vpMaxFrame;
    // The view whose model area VISTAJANELA picks next, written by the view form (sheet, view;
    // -1 none). Only the drawing it was set in may use it: a drawing-tab switch and a cancelled
    // pick clear it.
    int32_t pendingWindowSheet = -1;
    int32_t pendingWindowView = -1;
    // The view VPGIRAR turns once its two points are picked in model space, written by VPGIRAR
    // started on a sheet (sheet, view; -1 none); cleared like the pending window.
    int32_t pendingRotationSheet = -1;
    int32_t pendingRotationView = -1;
    // What output drew of the sheets' tables and texts that does not print readable, and what it
    // placed over their drawing, since a plot last cleared it: the plot says so of each sheet.
    PlotFindings plotFindings;
};

} // namespace kz
