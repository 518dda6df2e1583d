#pragma once
#include "core/paint/painter.h"
#include "core/pdf/pdf_page.h"

#include <memory>
#include <string>
#include <vector>

namespace kz::pdfw {

// Turns drawing calls into the operators of one page content stream. The page is measured in
// device pixels (96 per inch, y down); every length is multiplied by 0.75 into points and y is
// flipped: (x, y) -> (x * 0.75, (height - y) * 0.75). Alpha of vector and text colours is
// ignored. Texts use the page fonts /F1 Helvetica and /F2 Helvetica-Bold (WinAnsiEncoding).
// The creator sets the size, draws, then takes content and images (takePage) for the writer.
// Like the screen painters, it keeps what it writes to the page enlarged by kLineBand: lines
// and fills are cut there, texts anchored beyond kTextBand are left out and images are
// cropped, so no number in the page reaches the range readers refuse.
class PdfPainter : public Painter {
public:
    PdfPainter(double widthPx, double heightPx) : width(widthPx), height(heightPx) {}

    void clear(uint32_t) override {} // a page has no background fill
    void setPen(uint32_t color, double width, bool dashed) override;
    void line(double x1, double y1, double x2, double y2) override;
    void polyline(const std::vector<Vec2>& points, bool closed) override;
    void fillRect(double x, double y, double w, double h, uint32_t color) override;
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override;
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override;
    double textWidth(const std::string& text, double size) override;
    void setBold(bool on) override { bold_ = on; }
    void pushClip(double x, double y, double w, double h) override;
    void popClip() override;
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override;
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override;

    // Appends "R G B RG" (stroke) or "R G B rg" (fill), each component byte / 255.
    void colorOp(uint8_t r, uint8_t g, uint8_t b, bool stroke);
    // Writes the current pen: stroke colour, line width, dash pattern.
    void applyPen();

    // Moves content and images into a page of the painter's size in points.
    PdfPage takePage();

    bool bold() const { return bold_; }
    bool clipActive() const { return clipActive_; }

    std::vector<std::shared_ptr<PdfImage>> images;
    double width, height; // device pixels
    std::string content;

private:
    void point(double x, double y); // "X Y" of the mapped point
    void colorWord(uint32_t color, bool stroke);
    // "x y w h" of a rectangle given in pixels from the top, written in page points from the bottom.
    void appendRect(double x, double y, double w, double h);
    void path(const std::vector<Vec2>& points);
    bool insideBand(const std::vector<Vec2>& points) const;
    // The rectangle cut to the band (w, h made non-negative); false when nothing is left.
    bool bandRect(double& x, double& y, double& w, double& h) const;

    bool bold_ = false;
    uint32_t penColor_ = 0xFF000000u;
    double penWidth_ = 1.0;
    bool dashed_ = false;
    bool clipActive_ = false;
};

} // namespace kz::pdfw
