/*
 * Draws the coordinate table of the sheet's polygon and tells beforehand which paper box it will
 * take. Both functions get the vertices and the memorial text afresh and return an empty box for
 * fewer than three vertices or a memorial error. They share shownRows and frameHeightOf, so the
 * box announced and the box drawn agree for the same drawing and arguments. Layout is computed in
 * paper millimetres and turned into device units only when painting.
 */
#include "core/survey/memorial/coordinate_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/paint/painter.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/memorial_text.h"
#include "core/survey/memorial/memorial_vertices.h"

namespace kz {

namespace {

constexpr uint32_t kInk = 0xFF141414u, kPaper = 0xFFFFFFFFu, kBand = 0xFFE6E6E6u;
constexpr double kWidths[5] = {11, 21, 22, 18, 15};
// kWidth is the sum of the five column widths (11 + 21 + 22 + 18 + 15 = 87); changing one without
// the other would put the columns out of step with the frame.
constexpr double kWidth = 87, kTitleBand = 7, kRow = 4.2, kSummary = 10;

// Rows that fit; a height that is no number or would overflow an int still shows one.
size_t shownRows(size_t n, double maxHeight) {
    // With maxHeight 50 this is 32 / 4.2 = 7.6, so 7 rows.
    const double fit = std::floor((maxHeight - 18) / kRow);
    // The minimum is taken while still a double, so a huge or infinite fit becomes n before the
    // conversion. NaN fails the comparison and gives 1.
    return fit >= 1 ? std::min(n, size_t(std::min(fit, double(n)))) : 1;
}

// The extra row holds the column names: 10 vertices take 7 + 4.2 x 11 + 10 = 63.2 mm.
double frameHeightOf(size_t shown) { return kTitleBand + kRow * double(shown + 1) + kSummary; }

} // namespace

Box coordinateTableBox(const Editor& editor, const Sheet& sheet, double x, double y, double maxHeight) {
    const std::vector<MemorialVertex> vertices = memorialVertices(editor.doc, sheet.perimeterId);
    if (vertices.size() < 3) return {};
    if (!memorialText(editor.doc, vertices).error.empty()) return {};
    return {x, y, x + kWidth, y + frameHeightOf(shownRows(vertices.size(), maxHeight))};
}

Box drawCoordinateTable(Editor& editor, Painter& painter, const Sheet& sheet, Vec2 origin, double k, double x, double y,
                        double maxHeight) {
    const std::vector<MemorialVertex> vertices = memorialVertices(editor.doc, sheet.perimeterId);
    if (vertices.size() < 3) return {};
    const MemorialData data = memorialText(editor.doc, vertices);
    if (!data.error.empty()) return {}; // geodetic coordinates asked of a drawing without georeference
    const int model = editor.doc.memorialSettings().model;
    const size_t n = vertices.size();
    auto at = [&](double px, double py) { return Vec2{origin.x + k * px, origin.y + k * py}; };
    auto text = [&](double px, double py, const std::string& t, double size, bool bold) {
        // Bold is switched off again after each text, so no later text inherits it.
        painter.setBold(bold);
        const Vec2 p = at(px, py);
        placedText(painter, p.x, p.y, t, size * k, 0, kInk); // a text of the sheet, as wide as on the page
        painter.setBold(false);
    };
    auto rule = [&](double py) {
        // The width follows the scale but not below 0.4 device units: at k = 2, 0.15 x 2 = 0.3 is
        // raised to 0.4.
        painter.setPen(kInk, std::max(0.15 * k, 0.4), false);
        const Vec2 a = at(x, py), b = at(x + kWidth, py);
        painter.line(a.x, a.y, b.x, b.y);
    };

    const size_t shown = shownRows(n, maxHeight);
    const double frameHeight = frameHeightOf(shown);
    const Vec2 corner = at(x, y);
    // The paper fill goes first because it covers whatever lies under the table; frame, band and
    // texts are painted over it.
    painter.fillRect(corner.x, corner.y, kWidth * k, frameHeight * k, kPaper);
    painter.setPen(kInk, std::max(0.35 * k, 0.6), false);
    painter.polyline({at(x, y), at(x + kWidth, y), at(x + kWidth, y + frameHeight), at(x, y + frameHeight)}, true);
    text(x + 2, y + 4.8, "QUADRO DE COORDENADAS", 2.6, true);

    const Vec2 band = at(x, y + kTitleBand);
    painter.fillRect(band.x, band.y, kWidth * k, kRow * k, kBand);
    // The full table's columns shown: without the neighbour, and in the SIGEF model without h.
    const size_t columns[5] = {0, 1, 2, model == 2 ? 4u : 3u, model == 2 ? 5u : 4u};
    double left = x;
    for (size_t c = 0; c < 5; ++c) {
        // A column the memorial table lacks is left empty, while left still advances so that the
        // next ones keep their places.
        if (columns[c] < data.columns.size()) text(left + 1, y + 10.0, data.columns[columns[c]], 2.0, true);
        left += kWidths[c];
    }
    // 11.2 is the title band plus the row of names (7 + 4.2), where the first data row begins.
    double top = y + 11.2;
    for (size_t r = 0; r < shown && r < data.rows.size(); ++r) {
        left = x;
        for (size_t c = 0; c < 5; ++c) {
            const std::vector<std::string>& row = data.rows[r];
            const double size = model == 2 && (c == 1 || c == 2) ? 1.6 : 2.0;
            if (columns[c] < row.size()) text(left + 1, top + 3, row[columns[c]], size, false);
            left += kWidths[c];
        }
        rule(top);
        top += kRow;
    }
    // With 40 vertices and 7 rows shown, the note counts the other 33.
    if (shown < n) {
        text(x + 1, top + 3, accentuate("... +" + std::to_string(n - shown) + " vertices (ver memorial)"), 2.0, false);
        top += kRow;
    }
    rule(top);
    // The same words and unit as the memorial's text beside it ("Área", "m²").
    std::string area = accentuate("Area: ") + memorialNumberText(data.area, 2) + " m\xC2\xB2";
    // Hectares are added only for the two rural models: 25300 m² is 2.53 ha, written with four
    // decimals.
    if (model == 1 || model == 2) area += " (" + memorialNumberText(data.area / 10000, 4) + " ha)";
    text(x + 2, top + 3.5, area, 2.2, true);
    text(x + 2, top + 7.5, accentuate("Perimetro: ") + memorialNumberText(data.perimeter, 2) + " m   -   " + data.system,
         2.2, false);
    return {x, y, x + kWidth, y + frameHeight};
}

} // namespace kz
