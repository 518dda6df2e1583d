/*
 * Puts the memorial into the drawing: a plan sheet with a small situation view, circles and names
 * at the vertices, and the coordinate and summary tables beside the polygon. storeMemorialSheet
 * builds a fresh sheet with memorialPlanSheet, which picks the scales and has placeSituationView
 * look for room, and then adds it or copies it into the sheet stored earlier. The vertex labels
 * and tables go on the MEMORIAL layer. Each placement is worked out against what the document
 * draws at that moment, so the order of the calls can change where things land.
 */
#include "core/survey/memorial/memorial_plan.h"

#include <algorithm>
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/record_names.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/document/view/drawn_boxes.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/base/geom2d.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/vertex_height.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

constexpr const char* kLayer = "MEMORIAL";
constexpr int32_t kLayerColour = 6;
// Both scale lists must stay in ascending order, since the searches take the first entry that is
// large enough.
constexpr int32_t kMainScales[] = {100,  200,  250,   500,   750,   1000,  1500,  2000,  2500,
                                   5000, 7500, 10000, 15000, 20000, 25000, 50000, 100000};
constexpr int32_t kSituationScales[] = {500,   1000,  2000,  2500,   5000,   10000,
                                        20000, 25000, 50000, 100000, 250000, 500000};
constexpr double kPlanWidth = 165.12, kPlanHeight = 214.14; // 0.86 of the plan region, mm
constexpr const char* kSituationTitle = "SITUACAO";

// Starts inverted so that the first vertex sets all four limits. With no vertices the width and
// height are hugely negative, which is why the callers deal with an empty list themselves.
struct Extent {
    double minE = 1e300, minN = 1e300, maxE = -1e300, maxN = -1e300;
    double width() const { return maxE - minE; }
    double height() const { return maxN - minN; }
};

Extent extentOf(const std::vector<MemorialVertex>& vertices) {
    Extent b;
    for (const MemorialVertex& v : vertices) {
        b.minE = std::min(b.minE, v.e);
        b.maxE = std::max(b.maxE, v.e);
        b.minN = std::min(b.minN, v.n);
        b.maxN = std::max(b.maxN, v.n);
    }
    return b;
}

std::string sheetName(const MemorialSettings& s) {
    return "Planta " + (s.propertyName.empty() ? std::string("imovel") : s.propertyName);
}

// A model box on the main plan's paper (mm from the top-left corner, y down).
Box paperOfModel(const Sheet& sheet, const Box& plan, const Box& model) {
    // f is paper millimetres per model metre: at 1:2000 it is 0.5, so a 20 m box is 10 mm wide.
    // Paper y runs down, so the model's ymax gives the paper's ymin. The floor of 1 keeps a zero
    // scale from dividing by zero.
    const double f = 1000.0 / std::max(sheet.scale, 1), cx = (plan.xmin + plan.xmax) / 2, cy = (plan.ymin + plan.ymax) / 2;
    return {cx + (model.xmin - sheet.mainCenter.x) * f, cy - (model.ymax - sheet.mainCenter.y) * f,
            cx + (model.xmax - sheet.mainCenter.x) * f, cy - (model.ymin - sheet.mainCenter.y) * f};
}

} // namespace

// Moves view to the first suitable place on the main plan and tells whether that place is free;
// without a main plan the view stays put. The sheet's scale and mainCenter must be set before the
// call. replaced is matched by address, so it has to point into sheet.views; it keeps a view that
// is being refreshed from blocking itself.
bool placeSituationView(Editor& editor, const Sheet& sheet, SheetView& view, const SheetView* replaced) {
    if (!sheet.mainPlan) return true;
    const Box plan = mainViewRect(sheet);
    const double w = view.width, h = view.height, m = 1000.0 / std::max(sheet.scale, 1);
    // What the main plan shows, as drawnBoxes knows it at the plan's text sizes, on paper; the
    // sheet's title block and its other views.
    DrawnQuery query;
    // Half the plan's paper size turned into model units: 400 mm at 1:2000 (m = 0.5) reaches 400 m
    // to each side of the centre.
    const Vec2 half{(plan.xmax - plan.xmin) / 2 / m, (plan.ymax - plan.ymin) / 2 / m};
    query.area = {sheet.mainCenter.x - half.x, sheet.mainCenter.y - half.y, sheet.mainCenter.x + half.x,
                  sheet.mainCenter.y + half.y};
    query.piece = 2 / m;
    // As drawSheetView draws the plan: a drawing never given an annotation scale (1) keeps its sizes.
    query.textFactor = editor.doc.annotationScale == 1
        ? 1
        : annotativeFactor(sheet.mainAnnotative, sheet.scale, editor.doc.annotationScale, 1);
    TakenBoxes taken;
    for (const Box& b : drawnBoxes(editor, query)) taken.add(paperOfModel(sheet, plan, b));
    const Box block = titleBlockRect(sheet);
    for (const SheetView& v : sheet.views)
        if (&v != replaced) taken.add({v.x, v.y, v.x + v.width, v.y + v.height});
    // Its usual place, then the plan's corners 5 mm in, the lower ones above the title block where
    // it stands under them.
    const double left = plan.xmin + 5, right = plan.xmax - 5 - w, top = plan.ymin + 5;
    // The top edge for a view at the plan's foot, 5 mm clear. With the plan ending at 287, the
    // title block starting at 250 and h = 70, this gives 175 over the block and 212 beside it.
    auto bottom = [&](double x) {
        const bool over = block.valid() && x < block.xmax && x + w > block.xmin;
        return (over ? std::min(block.ymin, plan.ymax) : plan.ymax) - 5 - h;
    };
    std::vector<Vec2> corners;
    std::vector<Box> boxes;
    // The usual place may stand on the title block's edge (the memorial's does); none goes into it.
    const TakenBoxes titleBlock(std::vector<Box>{block});
    // The order is the order of preference. corners and boxes grow together, so an index into one
    // holds for the other.
    for (Vec2 c : {Vec2{view.x, view.y}, Vec2{right, top}, Vec2{left, top}, Vec2{left, bottom(left)},
                   Vec2{right, bottom(right)}}) {
        const Box b{c.x, c.y, c.x + w, c.y + h};
        if (titleBlock.sharedArea(b) > 0) continue;
        corners.push_back(c);
        boxes.push_back(b);
    }
    bool free = true;
    const size_t chosen = firstFreePlace(taken, boxes, 2, &free);
    // When every candidate ran into the title block the lists are empty, no index is valid and the
    // view keeps its position.
    if (chosen < corners.size()) {
        view.x = corners[chosen].x;
        view.y = corners[chosen].y;
    }
    return free;
}

// Quotes the view's position on paper, so it has to be called after placeSituationView has settled
// it.
std::string situationOverText(const Sheet& sheet, const SheetView& view) {
    return "Aviso: a vista " + shownName(view.name) + " da folha \"" + sheet.name +
        "\" não tem lugar livre na planta: posta sobre o que a planta mostra (medido pelas caixas do que cada objeto "
        "desenha: linhas, textos, pontos, tabelas, superfícies e as outras vistas), a " + formatComma(view.x, 0) +
        " mm da esquerda e " + formatComma(view.y, 0) + " mm do topo do papel. Mova-a se precisar.";
}

// Builds the sheet without storing it. situationFree may be null; otherwise it receives whether
// the situation view found free room.
Sheet memorialPlanSheet(Editor& editor, int32_t polygonId, const std::vector<MemorialVertex>& vertices,
                        bool* situationFree) {
    const MemorialSettings& s = editor.doc.memorialSettings();
    Sheet sheet;
    sheet.name = sheetName(s);
    sheet.title = "PLANTA DO IMOVEL";
    if (!s.propertyName.empty()) sheet.title += " - " + s.propertyName;
    sheet.project = s.propertyName;
    sheet.client = s.owner;
    sheet.technician = s.technician + (s.councilNumber.empty() ? std::string() : " - " + s.councilNumber);
    sheet.date = s.placeAndDate;
    // Together with the name, this is how storeMemorialSheet finds the sheet again on a later run.
    sheet.perimeterId = polygonId;
    sheet.paperIndex = 3;
    sheet.landscape = true;
    sheet.frameTemplate = 0;

    const Extent b = extentOf(vertices);
    const double dE = vertices.empty() ? 0 : b.width(), dN = vertices.empty() ? 0 : b.height();
    const Vec2 c = vertices.empty() ? Vec2{} : Vec2{(b.minE + b.maxE) / 2, (b.minN + b.maxN) / 2};
    int32_t scale = 0;
    // The document's own scales come first, in their stored order, and the first that fits wins. A
    // polygon 300 m wide and 200 m high takes 300 mm at 1:1000, too wide, but 150 by 100 mm at
    // 1:2000, which fits.
    for (int32_t d : editor.doc.annotationScales)
        if (d > 0 && dE * 1000 / d <= kPlanWidth && dN * 1000 / d <= kPlanHeight) {
            scale = d;
            break;
        }
    if (scale == 0) {
        // The smallest denominator that fits both ways: 300 m across needs 300000 / 165.12, about
        // 1817, so 2000 is taken. Beyond the list the scale stays at 100000, even if the polygon
        // is larger than the plan.
        const double need = std::max(dN * 1000 / kPlanHeight, dE * 1000 / kPlanWidth);
        scale = 100000;
        for (int32_t d : kMainScales)
            if (d >= need) {
                scale = d;
                break;
            }
    }
    sheet.scale = scale;
    const double metresPerMm = scale / 1000.0;
    // Moving the centre 3 mm east and 1 mm south on paper shows the polygon 3 mm left of the
    // plan's middle and 1 mm above it. At 1:2000 that is 6 m and 2 m.
    sheet.mainCenter = {c.x + 3 * metresPerMm, c.y - metresPerMm};

    SheetView view;
    view.name = kSituationTitle;
    view.kind = 1;
    view.annotative = false;
    view.x = 318;
    view.y = 177.5;
    view.width = 95;
    view.height = 70;
    view.center = c;
    // Keeps the polygon's longer side within about 10.7 mm (1000 / 93.75), so that its
    // surroundings show. 300 m asks for 28125, takes 1:50000 and is drawn 6 mm long.
    const double situationNeed = 93.75 * std::max(dE, dN);
    view.scale = 500000;
    for (int32_t d : kSituationScales)
        if (d >= situationNeed) {
            view.scale = d;
            break;
        }
    // Placed before it joins sheet.views; once in the list, it would count as an obstacle to
    // itself.
    const bool free = placeSituationView(editor, sheet, view, nullptr);
    if (situationFree) *situationFree = free;
    sheet.views.push_back(view);
    return sheet;
}

std::vector<PlacedOver> labelMemorialVertices(Editor& editor, const std::vector<MemorialVertex>& vertices) {
    Document& doc = editor.doc;
    doc.ensureLayer(kLayer, kLayerColour);
    const double h = doc.labelTextHeight();
    // The mean of the vertices, not the centroid of the area; it only gives each name its outward
    // direction.
    double ge = 0, gn = 0;
    Box round;
    for (const MemorialVertex& v : vertices) {
        ge += v.e;
        gn += v.n;
        round.add(Vec2{v.e, v.n});
    }
    if (!vertices.empty()) {
        ge /= double(vertices.size());
        gn /= double(vertices.size());
    }
    // The names keep off everything drawn round the polygon (its own outline, a lot's side labels,
    // a profile's grid, a table, a turned title, the contours) and off one another: the place away
    // from the centroid first, then turned about the vertex in eighths, then twice as far out.
    DrawnQuery query;
    // Names are centred up to 2.4 h from their vertex, so the 6 h margin covers names up to 7.2 h
    // wide.
    query.area = grownBox(round, 6 * h);
    query.piece = h / 4;
    FreePlaces taken(drawnBoxes(editor, query));
    // The circles are not in the drawing yet when drawnBoxes runs, so their boxes are reserved
    // here, all of them before the first name is placed. Otherwise an early name could land on a
    // later vertex's circle. The 0.3 h must match the circle's radius.
    for (const MemorialVertex& v : vertices) taken.take({v.e - 0.3 * h, v.n - 0.3 * h, v.e + 0.3 * h, v.n + 0.3 * h});
    auto nameAt = [&](const MemorialVertex& v, double dx, double dy, double out) {
        Entity name = makeEntity(EntText, kLayer);
        name.text = v.name;
        name.height = h;
        // Steps back half the text's width and 0.4 h, so that the name is centred on the chosen
        // point instead of starting there.
        name.vertices = {{v.e + out * h * dx - textWidth(v.name, h) / 2, v.n + out * h * dy - 0.4 * h, 0}};
        return name;
    };
    for (const MemorialVertex& v : vertices) {
        Entity circle = makeEntity(EntCircle, kLayer);
        circle.vertices = {{v.e, v.n, isVertexHeight(v.z) ? v.z : 0}}; // a vertex without a height stands at 0
        circle.radius = 0.3 * h;
        doc.addEntity(std::move(circle));
        double dx = v.e - ge, dy = v.n - gn;
        const double length = std::hypot(dx, dy);
        // A vertex on the mean point, such as a single vertex, has no outward direction; east is
        // used, which also avoids dividing by zero.
        if (length > 1e-9) {
            dx /= length;
            dy /= length;
        } else {
            dx = 1;
            dy = 0;
        }
        std::vector<Entity> names;
        std::vector<Box> boxes;
        for (double out : {1.2, 2.4})
            for (int turn : {0, 1, -1, 2, -2, 3, -3, 4}) {
                // Rotates the outward direction by turn times 45 degrees: from east (1, 0), turn 2
                // gives north (0, 1). The two distances and eight turns make 16 candidates, best
                // first.
                const double a = turn * kPi / 4, c = std::cos(a), s = std::sin(a);
                names.push_back(nameAt(v, dx * c - dy * s, dx * s + dy * c, out));
                boxes.push_back(labelDrawnBox(names.back()));
            }
        const size_t chosen = taken.place(v.name, boxes, 0.2 * h);
        // The name is always added, falling back to the first candidate if the index is out of
        // range.
        doc.addEntity(chosen < names.size() ? names[chosen] : names.front());
    }
    editor.markChanged(Change::Drawing);
    return taken.over();
}

void insertMemorialTables(Editor& editor, const std::vector<MemorialVertex>& vertices, const MemorialData& data) {
    if (vertices.empty()) return;
    editor.doc.ensureLayer(kLayer, kLayerColour);
    const double h = editor.doc.labelTextHeight();
    const Extent b = extentOf(vertices);
    const double m = std::max(b.width(), b.height());
    // A tenth of the longer side plus four text heights east of the polygon: 200 m and h = 2 give
    // 20 + 8 = 28 m.
    const double x0 = b.maxE + 0.1 * m + 4 * h;
    const bool sigef = editor.doc.memorialSettings().model == 2;
    const std::vector<double> widths =
        sigef ? std::vector<double>{9, 13, 13, 8, 9, 8, 18} : std::vector<double>{6, 11, 12, 9, 8, 18};
    const double rows = double(data.rows.size());
    // The summary table starts below the room left for the main one: ten rows with h = 2 put it 13
    // * 4.4 + 6 = 63.2 m under the polygon's top.
    const Vec2 corner{x0, b.maxN}, below{x0, b.maxN - (rows + 3) * 2.2 * h - 3 * h};
    const std::vector<double> summaryWidths{18, 14};
    // Off what is drawn beside the perimeter (a profile, a traverse's tables, a former memorial's)
    // and off the property itself.
    const std::string title = (sigef ? "QUADRO DE VERTICES - " : "QUADRO DE COORDENADAS - ") + data.system;
    std::string area = memorialNumberText(data.area, 2) + " m2";
    // Square metres to hectares: 25000 gives "25.000,00 m2 (2,5000 ha)".
    if (editor.doc.memorialSettings().model == 1 || sigef) area += " (" + memorialNumberText(data.area / 10000, 4) + " ha)";
    const std::vector<std::string> summaryHeaders{"Area", "Perimetro"};
    const std::vector<std::vector<std::string>> summary{{area, memorialNumberText(data.perimeter, 2) + " m"}};
    Box block = insertedTableBox(corner, title, data.columns, data.rows, widths, h);
    block.add(insertedTableBox(below, "", summaryHeaders, summary, summaryWidths, h));
    // Both tables are measured as one block and moved by one shift, so the summary stays under the
    // main table. The shift is found before either is inserted, or the first would be an obstacle
    // to the second.
    const Vec2 shift = freeTableShift(editor, block, 3 * h, {{b.minE, b.minN, b.maxE, b.maxN}});
    insertTable(editor, corner + shift, title, data.columns, data.rows, widths, h, kLayer);
    insertTable(editor, below + shift, "", summaryHeaders, summary, summaryWidths, h, kLayer);
    editor.markChanged(Change::Drawing);
}

std::string storeMemorialSheet(Editor& editor, int32_t polygonId, const std::vector<MemorialVertex>& vertices) {
    bool free = true;
    const Sheet made = memorialPlanSheet(editor, polygonId, vertices, &free);
    std::vector<Sheet>& sheets = editor.doc.sheets;
    // Only the sheet this memorial made is refreshed, and only its own parts: a user's sheet that
    // also shows the polygon, and the views and paper-space entities added to ours, are kept.
    Sheet* ours = nullptr;
    for (Sheet& s : sheets)
        if (s.perimeterId == polygonId && s.name == made.name) ours = &s;
    if (!ours) {
        sheets.push_back(made);
        if (!free) editor.warn(situationOverText(made, made.views.front()));
    } else {
        Sheet& s = *ours;
        s.paperIndex = made.paperIndex;
        s.landscape = made.landscape;
        s.scale = made.scale;
        s.frameTemplate = made.frameTemplate;
        s.mainCenter = made.mainCenter;
        s.title = made.title;
        s.project = made.project;
        s.client = made.client;
        s.technician = made.technician;
        s.date = made.date;
        bool situation = false;
        for (SheetView& v : s.views)
            if (v.kind == 1 && v.name == kSituationTitle) {
                // The user's framing and image stay; the polygon may have moved or grown.
                const std::string image = v.orthophoto;
                // Overwrites the whole view, which is why the orthophoto is read out first and put
                // back after. The position that comes with it was chosen without the stored
                // sheet's other views, so the view is placed again below.
                v = made.views.front();
                v.orthophoto = image;
                if (!placeSituationView(editor, s, v, &v)) editor.warn(situationOverText(s, v));
                situation = true;
                break;
            }
        // A situation view that was deleted or renamed is added again, placed before it enters the
        // list.
        if (!situation) {
            SheetView v = made.views.front();
            if (!placeSituationView(editor, s, v, nullptr)) editor.warn(situationOverText(s, v));
            s.views.push_back(v);
        }
    }
    editor.markChanged(Change::Drawing);
    // A fragment to append to a longer message, such as: | folha "Planta Boa Vista" (1:2000).
    return " | folha \"" + made.name + "\" (1:" + std::to_string(made.scale) + ")";
}

} // namespace kz
