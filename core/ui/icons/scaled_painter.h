#pragma once
#include "core/paint/painter.h"

namespace kz {

// Draws through another painter scaled by s about a fixed centre: p -> c + (p - c) * s. Pens grow
// by 80 % of the scale; text widths come back unscaled (in the caller's units). Clearing, clips,
// caches and images do not reach the inner painter. Lives on its caller's stack for one icon.
class ScaledPainter : public Painter {
public:
    ScaledPainter(Painter& inner, double scale, double cx, double cy) : inner_(inner), s_(scale), cx_(cx), cy_(cy) {}

    void clear(uint32_t) override {}
    void setPen(uint32_t color, double width, bool dashed) override { inner_.setPen(color, width * s_ * 0.8, dashed); }
    void line(double x1, double y1, double x2, double y2) override;
    void polyline(const std::vector<Vec2>& points, bool closed) override;
    void fillRect(double x, double y, double w, double h, uint32_t color) override;
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override;
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override;
    double textWidth(const std::string& text, double size) override { return inner_.textWidth(text, size); }
    void setBold(bool bold) override { inner_.setBold(bold); }
    void setPlacedTexts(bool on) override { inner_.setPlacedTexts(on); }

private:
    Vec2 map(Vec2 p) const { return {cx_ + (p.x - cx_) * s_, cy_ + (p.y - cy_) * s_}; }
    std::vector<Vec2> mapped(const std::vector<Vec2>& points) const;

    Painter& inner_;
    double s_, cx_, cy_;
};

} // namespace kz
