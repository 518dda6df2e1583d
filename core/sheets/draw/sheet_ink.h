#pragma once
#include <string>
#include <vector>

#include "core/document/text/accents.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/vec.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"

namespace kz {

inline constexpr uint32_t kSheetInk = rgba(20, 20, 20);
inline constexpr uint32_t kSheetWhite = rgba(255, 255, 255);

// Draws in paper millimetres (top-left origin, y down) on a painter whose paper corner lies at
// origin and which has k device units per millimetre. Sizes are mm; a pen of w mm is
// max(k w, least) device units.
struct SheetInk {
    Painter& p;
    Vec2 origin;
    double k;

    Vec2 at(double x, double y) const { return {origin.x + k * x, origin.y + k * y}; }
    void pen(double mm, double least, uint32_t color = kSheetInk, bool dashed = false) const {
        p.setPen(color, std::max(k * mm, least), dashed);
    }
    void line(double x1, double y1, double x2, double y2) const {
        const Vec2 a = at(x1, y1), b = at(x2, y2);
        p.line(a.x, a.y, b.x, b.y);
    }
    void rect(double x0, double y0, double x1, double y1) const {
        p.polyline({at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)}, true);
    }
    void fill(double x0, double y0, double x1, double y1, uint32_t color) const {
        const Vec2 a = at(x0, y0);
        p.fillRect(a.x, a.y, k * (x1 - x0), k * (y1 - y0), color);
    }
    void polygon(const std::vector<Vec2>& mm, uint32_t color) const {
        std::vector<Vec2> d;
        d.reserve(mm.size());
        for (Vec2 q : mm) d.push_back(at(q.x, q.y));
        p.fillPolygon(d, color);
    }
    void outline(const std::vector<Vec2>& mm) const {
        std::vector<Vec2> d;
        d.reserve(mm.size());
        for (Vec2 q : mm) d.push_back(at(q.x, q.y));
        p.polyline(d, true);
    }
    // The left end of the baseline at (x, y). A sheet's texts are texts of the drawing: on the
    // screen as wide as on the page, where they were measured.
    void text(double x, double y, const std::string& t, double size, bool bold = false, uint32_t color = kSheetInk) const {
        if (bold) p.setBold(true);
        const Vec2 a = at(x, y);
        placedText(p, a.x, a.y, t, size * k, 0, color);
        if (bold) p.setBold(false);
    }
    double width(const std::string& t, double size, bool bold = false) const { return textAdvance(t, size, bold); }
    // Centred on x, baseline at y.
    void centred(double x, double y, const std::string& t, double size, bool bold = false,
                 uint32_t color = kSheetInk) const {
        text(x - width(t, size, bold) / 2, y, t, size, bold, color);
    }
    // A literal is the program's own caption: it is written in correct Portuguese (accents restored,
    // capitals too), while texts of the drawing (std::string) are written as the user typed them.
    void text(double x, double y, const char* t, double size, bool bold = false, uint32_t color = kSheetInk) const {
        text(x, y, accentuate(t), size, bold, color);
    }
    double width(const char* t, double size, bool bold = false) const { return width(accentuate(t), size, bold); }
    void centred(double x, double y, const char* t, double size, bool bold = false, uint32_t color = kSheetInk) const {
        centred(x, y, accentuate(t), size, bold, color);
    }
    // A white box outlined with pen 0.5 (least 0.8); the pen returns to 0.25 (least 0.6).
    void titleBox(double x0, double y0, double x1, double y1) const {
        fill(x0, y0, x1, y1, kSheetWhite);
        pen(0.5, 0.8);
        rect(x0, y0, x1, y1);
        pen(0.25, 0.6);
    }
};

// The lines of a text split at line breaks, each drawn at the size that fits them all into
// `height` mm (at most `size`), shrunk further where a line is wider than widthLimit (0 none),
// never below 1.2 mm; the first baseline one size below y, the next ones 1.25 sizes apart.
void drawFittedLines(const SheetInk& ink, double x, double y, const std::string& text, double size, double height,
                     double widthLimit, bool bold = false);
// A title-block cell with its top-left corner at (x, y): the caption small at the top, the value
// below it (fitted lines when it has line breaks).
void drawTitleCell(const SheetInk& ink, double x, double y, const std::string& caption, const std::string& value,
                   double size, double cellHeight, double cellWidth);
// Line breaks as blanks, for one-line places.
std::string oneLine(const std::string& text);

} // namespace kz
