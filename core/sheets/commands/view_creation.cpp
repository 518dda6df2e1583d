// Views made in the middle of the paper (VPNOVA and the toolbar's "Nova vista") and the layout
// presets, which place a whole set of views with scales that show the drawing.
#include "core/sheets/commands/view_creation.h"

#include <algorithm>
#include <cmath>

#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/records/paper_size.h"
#include "core/sheets/paper/paper_view.h"
#include "core/sheets/space/sheet_geometry.h"

namespace kz {

namespace {

// Must stay in ascending order, since layoutScale takes the first entry that is large enough.
constexpr int32_t kLayoutScales[] = {50,   100,  200,  250,   500,   750,   1000,   1500,   2000,   2500,  5000,
                                     7500, 10000, 15000, 20000, 25000, 50000, 100000, 250000, 500000, 1000000};

// The height in mm that applySheetLayout keeps free at the bottom of the frame. Template 5 gives 0
// here and loses 65 mm on the right instead.
double titleBlockHeight(int32_t frame) {
    switch (frame) {
    case 2:
    case 5:
        return 0;
    case 3:
        return 64.5;
    case 4:
        return 68.5;
    case 6:
        return 82.5;
    default:
        return 42.5;
    }
}

// The first scale that shows the box in a w x h view (less its title band) with 10 % to spare.
int32_t layoutScale(const Document& doc, const Box& box, double w, double h) {
    // Without a box, or with a view no taller than its 6 mm band, the divisions below would mean
    // nothing, so a fixed scale is returned.
    if (!box.valid() || w <= 0 || h - 6 <= 0) return 1000;
    // The factor 1000 turns metres of the drawing into mm of paper. A box of 100 x 50 in a 95 x 70
    // view needs 100000 / 85.5 = 1170 across and 50000 / 57.6 = 868 up; the larger one wins, and
    // kLayoutScales would answer 1500.
    const double need =
        std::max((box.ymax - box.ymin) * 1000 / ((h - 6) * 0.9), (box.xmax - box.xmin) * 1000 / (w * 0.9));
    // The document's own scales come first; the fixed table is reached only when none of them is
    // large enough.
    for (int32_t s : doc.annotationScales)
        if (s >= need) return s;
    for (int32_t s : kLayoutScales)
        if (s >= need) return s;
    return 1000000;
}

// One view a preset will add, in paper mm with y growing downwards. The factor resizes the shown
// extents about their centre: 6 takes in six times the width, 0.3 under a third of it.
struct PresetView {
    const char* name;
    double x, y, w, h;
    int32_t kind;
    double factor;
};

} // namespace

// The position in this list is the preset number that applySheetLayout switches on, so both must
// change together.
std::vector<std::string> layoutPresetNames() {
    return {"Em branco (montar do zero)", "So a planta principal",       "Planta + situacao",
            "Planta + 2 detalhes",        "Duas vistas lado a lado",     "Quatro vistas (2 x 2)",
            "Vista grande + 2 menores a direita"};
}

// Returns the new view's index, or -1 for a bad sheet. It neither pushes an undo step nor selects
// the view, which is left to the caller, and growing the list can invalidate pointers into it.
int32_t Editor::addSheetView(int32_t sheet, const SheetView& view) {
    if (sheet < 0 || size_t(sheet) >= doc.sheets.size()) return -1;
    std::vector<SheetView>& views = doc.sheets[size_t(sheet)].views;
    views.push_back(view);
    markChanged(Change::Drawing);
    return int32_t(views.size() - 1);
}

// Pushes no undo step of its own; applyLayoutDialog does so before calling.
void Editor::applySheetLayout(int32_t sheet, int32_t preset, bool replace) {
    if (sheet < 0 || size_t(sheet) >= doc.sheets.size()) return;
    Sheet& s = doc.sheets[size_t(sheet)];
    const Box f = frameRect(s);
    const double left = f.xmin + 4, top = f.ymin + 4, right = f.xmax - 4 - (s.frameTemplate == 5 ? 65 : 0);
    const double T = titleBlockHeight(s.frameTemplate);
    // The halves leave a 4 mm gap: with UW = 200, HW is 100 and FW 98, so the second view starts
    // at 102 and ends at 200.
    const double UW = right - left, UH = f.ymax - T - 4 - top, HW = UW / 2, FW = HW - 2, HH = UH / 2 - 2;
    const double YB = f.ymax - T - 70;
    Box extents = drawingExtents(doc);
    // A sheet with a perimeter is laid out around that polygon instead of the whole drawing; a
    // missing or empty polygon leaves the drawing's extents in force.
    if (const Entity* polygon = s.perimeterId != 0 ? std::as_const(doc).findEntity(s.perimeterId) : nullptr) {
        Box own;
        for (const Vec3& v : polygon->vertices) own.add(Vec2{v.x, v.y});
        if (own.valid()) extents = own;
    }
    const Vec2 c = extents.valid() ? Vec2{(extents.xmin + extents.xmax) / 2, (extents.ymin + extents.ymax) / 2}
                                   : s.mainCenter;
    if (replace) s.views.clear();
    std::vector<PresetView> add;
    const double arrowBand = s.northArrow ? 28 : 0;
    switch (preset) {
    case 0:
        s.mainPlan = false;
        break;
    case 1:
        s.mainPlan = true;
        break;
    case 2:
        s.mainPlan = true;
        add.push_back({"SITUACAO", f.xmax - 95, YB, 95, 70, 1, 6});
        break;
    case 3:
        s.mainPlan = true;
        add.push_back({"DETALHE 1", f.xmax - 95, f.ymin + arrowBand, 95, 70, 0, 0.3});
        add.push_back({"DETALHE 2", f.xmax - 95, YB, 95, 70, 0, 0.3});
        break;
    case 4:
        s.mainPlan = false;
        add.push_back({"VISTA 1", left, top, FW, UH, 0, 1});
        add.push_back({"VISTA 2", left + HW + 2, top, FW, UH, 0, 1});
        break;
    case 5:
        s.mainPlan = false;
        for (int i = 0; i < 4; ++i) {
            static const char* names[] = {"VISTA 1", "VISTA 2", "VISTA 3", "VISTA 4"};
            // The remainder picks the column and the quotient the row: i = 2 is the lower left
            // view, i = 3 the lower right.
            add.push_back({names[i], left + (i % 2) * (HW + 2), top + (i / 2) * (UH / 2 + 2), FW, HH, 0, 1});
        }
        break;
    case 6: {
        s.mainPlan = false;
        const double PW = 0.64 * UW;
        // When the plan's right edge stays more than 179 mm from the frame's, it runs down to 4 mm
        // above the frame's bottom; otherwise it stops above the title block like the other views.
        const double planH = f.xmax - 175 - 4 > PW + left ? f.ymax - 4 - top : UH;
        add.push_back({"PLANTA", left, top, PW, planH, 0, 1});
        add.push_back({"DETALHE", left + PW + 4, top, 0.36 * UW - 4, HH, 0, 0.35});
        add.push_back({"SITUACAO", left + PW + 4, top + UH / 2 + 2, 0.36 * UW - 4, HH, 1, 3});
        break;
    }
    default:
        break;
    }
    for (const PresetView& p : add) {
        SheetView v;
        v.name = p.name;
        v.kind = p.kind;
        // Rounded before the scale is chosen, so that the scale fits the size really stored.
        v.x = std::round(p.x);
        v.y = std::round(p.y);
        v.width = std::round(p.w);
        v.height = std::round(p.h);
        v.center = c;
        Box box = extents;
        if (box.valid() && p.factor != 1) {
            const Vec2 m{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
            const double hx = (box.xmax - box.xmin) / 2 * p.factor, hy = (box.ymax - box.ymin) / 2 * p.factor;
            box = {m.x - hx, m.y - hy, m.x + hx, m.y + hy};
        }
        v.scale = layoutScale(doc, box, v.width, v.height);
        s.views.push_back(v);
    }
    if (s.mainPlan && extents.valid() && preset > 0) s.mainCenter = c;
    // Selects the last view in the list, so no index from before a replacement survives.
    paperSpace.selectedView = s.views.empty() ? -1 : int32_t(s.views.size() - 1);
    markChanged(Change::Drawing);
}

bool newViewInTheMiddle(Editor& ed, const std::string& message) {
    const Sheet* s = shownSheet(ed);
    if (!s) return false;
    ed.pushUndo();
    SheetView v;
    v.name = "VISTA " + std::to_string(s->views.size() + 1);
    v.width = 100;
    v.height = 70;
    // Half of the 100 x 70 size is taken off the paper's middle: on paper 297 x 210 the corner
    // lands at 99, 70.
    v.x = std::round(paperWidthMm(*s) / 2 - 50);
    v.y = std::round(paperHeightMm(*s) / 2 - 35);
    v.scale = std::max(s->scale, 1);
    v.center = s->mainCenter;
    v.kind = 0;
    ed.paperSpace.selectedView = ed.addSheetView(ed.paperSpace.currentSheet, v);
    ed.print(v.name + message);
    return true;
}

std::unique_ptr<Command> cNewView() {
    return cOneShot([](Editor& ed) {
        if (!newViewInTheMiddle(ed, " criada no meio da folha.")) ed.print("Abra uma folha para criar uma vista.");
    });
}

} // namespace kz
