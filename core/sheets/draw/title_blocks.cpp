// The eight frame types' title blocks, laid out in paper millimetres from the frame's corners.
#include "core/sheets/draw/title_blocks.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/records/paper_size.h"
#include "core/document/text/number_text.h"
#include "core/sheets/draw/sheet_ink.h"
#include "core/sheets/space/sheet_geometry.h"

namespace kz {

namespace {

// "Simples": one line at the frame's bottom-right corner.
void simpleLine(const SheetInk& ink, const Sheet& s, const Box& f, const TitleTexts& t) {
    // The line is set flush right by its measured width, so a title of several lines must first be
    // joined into one.
    const std::string line =
        oneLine(t.title) + "   -   ESCALA " + t.scale + "   -   " + paperName(s.paperIndex);
    ink.text(f.xmax - ink.width(line, 2.5) - 3, f.ymax - 3, line, 2.5);
}

// Words appended with one blank; a line that would pass `width` is drawn and the word starts the
// next one. Stops below `lastY`.
void wrapped(const SheetInk& ink, double x, double& y, const std::string& paragraph, double size, double width,
             double step, double lastY) {
    // y is the caller's and moves on with each line, so the next paragraph continues below this
    // one. A paragraph without words moves nothing, so blank lines in the notes take no room.
    std::istringstream words(paragraph);
    std::string word, line;
    auto flush = [&] {
        // Past lastY the line is dropped but y still advances, so that later lines and paragraphs
        // stay undrawn too.
        if (y <= lastY) ink.text(x, y, line, size);
        y += step;
        line.clear();
    };
    while (words >> word) {
        std::string longer = line;
        if (!longer.empty()) longer += ' ';
        longer += word;
        // A word wider than `width` is not broken: the test for a non-empty line gives it a line
        // of its own and avoids flushing an empty one.
        if (!line.empty() && ink.width(longer, size) > width) {
            flush();
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) flush();
}

// "Carimbo lateral": nine cells stacked up the 65 mm strip at the right, notes above them.
void lateralStrip(const SheetInk& ink, const Sheet& s, const Box& f, double R, const TitleTexts& t) {
    ink.titleBox(R, f.ymin, f.xmax, f.ymax);
    ink.pen(0.5, 0.8);
    ink.line(R, f.ymin, R, f.ymax);
    ink.pen(0.25, 0.6);
    struct Cell {
        const char* caption;
        std::string value;
        double height, size;
    };
    // The heights add up to 99 mm, which fixes where the stack begins; changing one moves the top
    // cell and the room left for the notes.
    const Cell cells[] = {
        {"TITULO", t.title, 16, 3.6},
        {"PROJETO", s.project, 11, 3},
        {"CLIENTE / PROPRIETARIO", s.client.empty() ? s.owner : s.client, 11, 3},
        {"RESPONSAVEL TECNICO", s.technician, 11, 3},
        {"DATA", s.date, 10, 3},
        {"ESCALA", t.scale, 10, 3},
        {"FOLHA", s.sheetNumber, 10, 3},
        {"FORMATO", t.format, 10, 2.6},
        {"REVISAO", s.revision, 10, 3},
    };
    double top = f.ymax;
    // The cells end at the frame's bottom edge, so the heights are first taken off to find the
    // top, then the cells are drawn downward in the array's order.
    for (const Cell& c : cells) top -= c.height;
    const double firstTop = top;
    for (const Cell& c : cells) {
        ink.line(R, top, f.xmax, top);
        double size = c.size;
        // drawTitleCell does not shrink a one-line value, so it is done here: one 80 mm wide at
        // size 3 becomes 3 * 61 / 80 = 2.29, with 1.6 as the floor. Values of several lines are
        // fitted by drawTitleCell itself.
        if (c.value.find('\n') == std::string::npos) {
            const double w = ink.width(c.value, size);
            if (w > 61) size *= 61 / w;
            size = std::max(size, 1.6);
        }
        drawTitleCell(ink, R, top, c.caption, c.value, size, c.height, 65);
        top += c.height;
    }
    if (s.observations.empty()) return;
    ink.text(R + 1.5, f.ymin + 4, "OBSERVACOES", 1.8);
    double y = f.ymin + 8;
    std::string paragraph;
    // Each newline starts a new paragraph, and the last baseline allowed lies 4 mm above the first
    // cell.
    std::istringstream notes(s.observations);
    while (std::getline(notes, paragraph)) wrapped(ink, R + 1.5, y, paragraph, 2.2, 61, 3.2, firstTop - 4);
}

// Shoelace sum over the plan coordinates, with the modulo adding the closing edge. The absolute
// value makes the drawing direction irrelevant, and no vertices give 0.
double polygonArea(const Entity& e) {
    double sum = 0;
    const size_t n = e.vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = e.vertices[i];
        const Vec3& b = e.vertices[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2;
}

// The edge from the last vertex back to the first is counted even when the entity is not marked
// closed; heights are ignored. One vertex or none gives 0.
double closedPerimeter(const Entity& e) {
    double sum = 0;
    const size_t n = e.vertices.size();
    for (size_t i = 0; n > 1 && i < n; ++i) {
        const Vec3& a = e.vertices[i];
        const Vec3& b = e.vertices[(i + 1) % n];
        sum += std::hypot(b.x - a.x, b.y - a.y);
    }
    return sum;
}

// The table stands on the title block's top edge T and reads upward: the headings are in the
// bottom row and the revision in the row above, each row 5.5 mm high.
void revisionTable(const SheetInk& ink, const Sheet& s, double L, double T, double x1) {
    ink.titleBox(L, T - titleBlockExtra(s.frameTemplate), x1, T);
    ink.line(L + 14, T - 22, L + 14, T);
    ink.line(x1 - 26, T - 22, x1 - 26, T);
    for (int i = 1; i <= 3; ++i) ink.line(L, T - 22 + 5.5 * i, x1, T - 22 + 5.5 * i);
    ink.text(L + 2, T - 1.6, "REV.", 1.8);
    ink.text(L + 16, T - 1.6, "DESCRICAO", 1.8);
    ink.text(x1 - 24, T - 1.6, "DATA", 1.8);
    ink.text(L + 2, T - 7.1, oneLine(s.revision), 2.4);
    ink.text(L + 16, T - 7.1, s.observations.empty() ? "EMISSAO INICIAL" : oneLine(s.observations), 2.4);
    ink.text(x1 - 24, T - 7.1, oneLine(s.date), 2.4);
}

// NBR 13142 fold marks and the centre marks on the paper's edges.
void foldMarks(const SheetInk& ink, const Sheet& s, const Box& f) {
    const double W = paperWidthMm(s), H = paperHeightMm(s);
    ink.pen(0.18, 0.5);
    // The first fold lies 185 mm from the right edge and the others every 192 mm to its left,
    // while more than 30 mm remain: a width of 841 gives marks at 656, 464, 272 and 80.
    for (double x = W - 185; x > 30; x -= 192) {
        ink.line(x, 0, x, 5);
        ink.line(x, H, x, H - 5);
    }
    // y grows downward, so H - 297 is 297 mm above the bottom edge; a sheet no taller than that
    // needs no cross fold.
    if (H > 297) {
        ink.line(0, H - 297, 5, H - 297);
        ink.line(W, H - 297, W - 5, H - 297);
    }
    // The centre marks stop 1 mm short of the frame; the max keeps the top one from turning round
    // when the frame's margin is under 2 mm.
    ink.line(W / 2, 0, W / 2, std::max(f.ymin - 1, 1.0));
    ink.line(W / 2, f.ymax + 1, W / 2, H);
    ink.line(0, H / 2, f.xmin - 1, H / 2);
    ink.line(f.xmax + 1, H / 2, W, H / 2);
    ink.pen(0.25, 0.6);
}

void surveyBox(const SheetInk& ink, const Sheet& s, const Document& doc, double L, double T, double x1, double u) {
    ink.titleBox(L, T - titleBlockExtra(s.frameTemplate), x1, T);
    ink.text(L + 2, T - 22, "DADOS DO LEVANTAMENTO (NBR 13133)", 1.9, true);
    ink.line(L, T - 20, x1, T - 20);
    ink.line(L, T - 10, x1, T - 10);
    ink.line(L + 0.55 * u, T - 20, L + 0.55 * u, T);
    // The central meridian follows from the zone number: zone 23 gives 6 * 23 - 183 = -45. A zone
    // of 0 or less counts as not set and shows dashes.
    const std::string zone = doc.utmZone > 0
        ? std::to_string(doc.utmZone) + (doc.utmSouth ? " S" : " N") + "   MC " + std::to_string(6 * doc.utmZone - 183) +
            " WGr"
        : "-   MC -";
    drawTitleCell(ink, L, T - 20, "DATUM / PROJECAO", drawingSystemName(doc), 2.6, 10, 0.55 * u);
    drawTitleCell(ink, L + 0.55 * u, T - 20, "FUSO / MERIDIANO CENTRAL", zone, 2.6, 10, 0.45 * u);
    drawTitleCell(ink, L, T - 10, "EQUIPAMENTO", s.equipment, 2.6, 10, 0.55 * u);
    drawTitleCell(ink, L + 0.55 * u, T - 10, "METODO", s.surveyMethod, 2.6, 10, 0.45 * u);
}

void approvalBox(const SheetInk& ink, const Sheet& s, const Document& doc, double L, double T, double x1, double u) {
    ink.titleBox(L, T - titleBlockExtra(s.frameTemplate), x1, T);
    const double A = L + 0.4 * u;
    ink.line(A, T - 40, A, T);
    ink.text(L + 2, T - 36, "QUADRO DE AREAS", 1.9, true);
    ink.line(L, T - 34, A, T - 34);
    // The polygon may be unset (id 0) or no longer found; both give a null pointer and area 0.
    // `known` then also guards the dereference for the perimeter, so a polygon without area shows
    // dashes for both values.
    const Entity* polygon = s.perimeterId != 0 ? doc.findEntity(s.perimeterId) : nullptr;
    const double area = polygon ? polygonArea(*polygon) : 0;
    const bool known = area > 0;
    std::string areaText = "Area do terreno: ", perimeterText = "Perimetro: ";
    areaText += known ? formatComma(area, 2) : "-";
    areaText += " m2";
    perimeterText += known ? formatComma(closedPerimeter(*polygon), 2) : "-";
    perimeterText += " m";
    ink.text(L + 2, T - 28, areaText, 2.4);
    ink.text(L + 2, T - 23, perimeterText, 2.4);
    if (known) {
        std::string hectares(1, '(');
        // 10000 m2 make a hectare, so 12500 m2 is written as 1.25 ha with four decimals.
        hectares += formatComma(area / 10000, 4);
        hectares += " ha)";
        ink.text(L + 2, T - 18, hectares, 2.2);
    }
    // The areas take the left 0.4 of the width, so each of the three signature cells gets 0.2 * u.
    const double c = (x1 - A) / 3;
    const char* captions[] = {"PROPRIETARIO", "RESPONSAVEL TECNICO", "APROVACAO (PREFEITURA)"};
    const std::string names[] = {s.owner, s.technician, ""};
    for (int i = 0; i < 3; ++i) {
        const double xi = A + i * c;
        if (i > 0) ink.line(xi, T - 40, xi, T);
        ink.text(xi + 1.5, T - 36, captions[i], 1.7);
        ink.line(xi + 3, T - 9, xi + c - 3, T - 9);
        // A one-line name goes below the signature rule at T - 9. Several lines would not fit
        // there, so they fill the 25 mm from T - 35 to T - 10, just above the rule.
        if (names[i].find('\n') == std::string::npos) ink.text(xi + 1.5, T - 5, names[i], 2.2);
        else drawFittedLines(ink, xi + 1.5, T - 35, names[i], 2.2, 25, c - 3);
        ink.text(xi + 1.5, T - 1.5, "assinatura", 1.5);
    }
}

void standardBlock(const SheetInk& ink, const Sheet& s, const Document& doc, const Box& f, const TitleTexts& t) {
    const double x1 = f.xmax, y1 = f.ymax;
    // A frame narrower than the standard block narrows the block with it, which is why the columns
    // are fractions of u while the rows keep fixed millimetres.
    const double u = std::min(f.xmax - f.xmin, kTitleBlockWidth), L = x1 - u, T = y1 - kTitleBlockHeight;
    ink.titleBox(L, T, x1, y1);
    ink.line(L, T + 14, x1, T + 14);
    ink.line(L, T + 23.5, x1, T + 23.5);
    ink.line(L, T + 33, x1, T + 33);
    ink.line(L + 0.55 * u, T + 14, L + 0.55 * u, T + 33);
    ink.line(L + 0.36 * u, T + 33, L + 0.36 * u, y1);
    ink.line(L + 0.68 * u, T + 33, L + 0.68 * u, y1);
    ink.text(L + 2, T + 4, "TITULO", 1.8);
    if (t.title.find('\n') == std::string::npos) ink.text(L + 2, T + 11, t.title, 5, true);
    else drawFittedLines(ink, L + 2, T + 4.8, t.title, 5, 8.4, u - 4, true);
    drawTitleCell(ink, L, T + 14, "PROJETO", s.project, 3, 9.5, 0.55 * u);
    drawTitleCell(ink, L + 0.55 * u, T + 14, "CLIENTE", s.client, 3, 9.5, 0.45 * u);
    drawTitleCell(ink, L, T + 23.5, "RESPONSAVEL TECNICO", s.technician, 3, 9.5, 0.55 * u);
    drawTitleCell(ink, L + 0.55 * u, T + 23.5, "DATA", s.date, 3, 9.5, 0.45 * u);
    // A cell width of 0 means no width limit, so a scale of several lines is fitted by height
    // alone.
    drawTitleCell(ink, L, T + 33, "ESCALA", t.scale, 3, 9.5, 0);
    std::string number = s.sheetNumber;
    if (s.frameTemplate >= 3) number += "   REV. " + oneLine(s.revision);
    drawTitleCell(ink, L + 0.36 * u, T + 33, "FOLHA", number, 3, 9.5, 0.32 * u);
    drawTitleCell(ink, L + 0.68 * u, T + 33, "FORMATO", t.format, 3, 9.5, 0);
    // These boxes are built upward from T, on top of the block, and share its left and right
    // edges.
    if (s.frameTemplate == 3) {
        revisionTable(ink, s, L, T, x1);
        foldMarks(ink, s, f);
    } else if (s.frameTemplate == 4) {
        surveyBox(ink, s, doc, L, T, x1, u);
    } else if (s.frameTemplate == 6) {
        approvalBox(ink, s, doc, L, T, x1, u);
    }
}

} // namespace

void drawTitleBlock(const SheetInk& ink, const Sheet& s, const Document& doc, const Box& frame, double R,
                    const TitleTexts& texts) {
    // The clamp sends a negative type to the standard block and one above 7 to the type without a
    // title block. R matters to the lateral strip alone, as its left edge.
    switch (std::clamp(s.frameTemplate, 0, 7)) {
    case 7:
        return;
    case 2:
        simpleLine(ink, s, frame, texts);
        return;
    case 5:
        lateralStrip(ink, s, frame, R, texts);
        return;
    default:
        standardBlock(ink, s, doc, frame, texts);
    }
}

} // namespace kz
