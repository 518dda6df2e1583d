#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/paint/painter.h"

namespace kz {

// The seven plot styles by index: "Colorido", "Monocromatico (preto)", "Tons de cinza", the two
// NBR 8403 pen sets, "Rascunho ..." and "Executivo ...". A sheet stores the index; the painter
// below works with the mode, index + 1.
std::vector<std::string> plotStyleNames();

// The colour rule of a mode 1..7 (alpha kept): black in modes 2, 4 and 7, mid grey in 6; in 1, 3
// and 5 a light, nearly neutral colour (spread < 70, 30R + 59G + 11B > 18599) turns near black so
// that it shows on white paper, mode 3 turns the rest grey, modes 1 and 5 darken a light colour
// (luma above 17099) to 70 percent.
uint32_t plotColor(int32_t mode, uint32_t color);

// The pen width in device units for a pen colour (before mapping) at k device units per mm: the
// NBR 8403 table by colour in modes 4, 5 and 7 (at least 0.35), 0.13 mm in mode 6 (at least
// 0.3), else `width` unchanged.
double plotPenWidth(int32_t mode, uint32_t color, double width, double k);

// The fill of a large area (a surface): very light grey in modes 6 and 7, light grey in 2 to 4,
// the colour itself in 1 and 5.
uint32_t plotSurfaceColor(int32_t mode, uint32_t color);

// Draws through another painter in a plot style: pens, texts and small fills (under 2.2 mm
// square, symbols and arrowheads) take the colour rule, large fills the surface rule. It never
// clears or caches, so what the wrapped painter holds stays as it is. Images (a surface's
// elevation colours) it places only when made for the screen, each pixel by the surface rule;
// otherwise it refuses them, and its callers draw their vector substitutes.
class ColorMapPainter : public Painter {
public:
    // target outlives the wrapper; k is the device units per paper millimetre; `images` passes
    // images and the target's device scale on, as the screen wants.
    ColorMapPainter(Painter& target, int32_t mode, double k, bool images = false);

    void clear(uint32_t) override {}
    void setPen(uint32_t color, double width, bool dashed) override;
    void line(double x1, double y1, double x2, double y2) override { target_.line(x1, y1, x2, y2); }
    void segments(const std::vector<Vec2>& ends) override { target_.segments(ends); }
    void polyline(const std::vector<Vec2>& points, bool closed) override { target_.polyline(points, closed); }
    void fillRect(double x, double y, double w, double h, uint32_t color) override;
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override;
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override;
    double textWidth(const std::string& text, double size) override { return target_.textWidth(text, size); }
    void setBold(bool bold) override { target_.setBold(bold); }
    void setPlacedTexts(bool on) override { target_.setPlacedTexts(on); }
    void pushClip(double x, double y, double w, double h) override { target_.pushClip(x, y, w, h); }
    void popClip() override { target_.popClip(); }
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override;
    void setAntialias(bool on) override { target_.setAntialias(on); }
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override;
    double scale() override { return images_ ? target_.scale() : 1.0; }

    int32_t mode() const { return mode_; }

private:
    uint32_t fillColor(double area, uint32_t color) const;

    Painter& target_;
    int32_t mode_;
    double smallFill_; // 2.2 mm in device units
    double k_;
    bool images_;
    std::vector<uint32_t> mapped_; // the last image in the plot style's colours
};

} // namespace kz
